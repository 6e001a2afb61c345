/*
 * Collects the values of a registration. The caller fills them through the setters and then calls
 * pack(), which reads them all at that moment. The class adds no reply fields, so the outcome is
 * the inherited stateCode() and stateDesc().
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Registers a user with the check code sent to the mobile.
class ProtocolRegisterWithCheckCode : public ProtocolSessionBase {
public:
    // The constructor passes this to the base, which stores it as the packet header's
    // ptclModelType.
    static constexpr uint32_t kCode = 1103;

    ProtocolRegisterWithCheckCode();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    // Ownership is shared with the caller, so later edits to the record show up in the next
    // pack().
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& mobile() const { return mobile_; }  // "loginName"
    void setMobile(Text value) { mobile_ = std::move(value); }
    const Text& pwd() const { return pwd_; }  // "password"
    void setPwd(Text value) { pwd_ = std::move(value); }
    const Text& code() const { return code_; }  // "checkCode"
    void setCode(Text value) { code_ = std::move(value); }
    const Text& name() const { return name_; }
    void setName(Text value) { name_ = std::move(value); }
    const Text& imsi() const { return imsi_; }
    void setImsi(Text value) { imsi_ = std::move(value); }

    // {"clientInfo", "loginName", "password", "checkCode", "name", "imsi"}, each when set.
    void pack() override;

private:
    // Created with the request, so a caller can fill it through clientInfo() without setting one
    // first.
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text mobile_;
    Text pwd_;
    Text code_;
    Text name_;
    Text imsi_;
};

}  // namespace quenta
