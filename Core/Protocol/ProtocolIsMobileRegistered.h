/*
 * Declares the request that carries a mobile and a client description, and the number its reply
 * yields. A caller sets the mobile, packs, and reads result() once parseBody() has run.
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

// Asks whether a mobile is registered: `result` 1 registered, 0 not.
class ProtocolIsMobileRegistered : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1104;

    ProtocolIsMobileRegistered();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    // Ownership is shared, so changes the caller makes to the object before pack() still reach the
    // body.
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& mobile() const { return mobile_; }
    void setMobile(Text value) { mobile_ = std::move(value); }
    uint32_t result() const { return result_; }  // 1 registered, 0 not
    void setResult(uint32_t value) { result_ = value; }

    // {"clientInfo", "mobile"}, each when set.
    void pack() override;
    // The status and "result".
    void parseBody(const nlohmann::json* body) override;

private:
    // Starts as a default description, so a caller that sets none still sends one.
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text mobile_;
    // Also 0 before a reply, so it cannot tell an unanswered request from an unregistered mobile.
    uint32_t result_ = 0;
};

}  // namespace quenta
