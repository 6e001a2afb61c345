/*
 * Collects the values of a password reset. The caller sets them and then calls pack(), which
 * writes them under the service's key names. With no parseBody() of its own, the class reports the
 * result through the inherited status.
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

// Sets a new password with the check code sent to the login mobile.
class ProtocolResetPasswordWithCheckCode : public ProtocolSessionBase {
public:
    // Reaches the packet header through the base constructor, which runs before any setter can.
    static constexpr uint32_t kCode = 1109;

    ProtocolResetPasswordWithCheckCode();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    // Keeps a share of the caller's record; what it holds when pack() runs is what is sent.
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& loginMobile() const { return loginMobile_; }  // "loginName"
    void setLoginMobile(Text value) { loginMobile_ = std::move(value); }
    const Text& reNewPass() const { return reNewPass_; }  // "newPassword"
    void setReNewPass(Text value) { reNewPass_ = std::move(value); }
    const Text& reCheckCode() const { return reCheckCode_; }  // "checkCode"
    void setReCheckCode(Text value) { reCheckCode_ = std::move(value); }

    // {"clientInfo", "loginName", "checkCode", "newPassword"}, each when set.
    void pack() override;

private:
    // Made up front, so the getter's record can be filled directly; it is null only after a setter
    // passes null.
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text loginMobile_;
    Text reNewPass_;
    Text reCheckCode_;
};

}  // namespace quenta
