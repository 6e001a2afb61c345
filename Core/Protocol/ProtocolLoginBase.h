#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// What the password login and the token login share: the request's client description, login name
// and push permission, and the reply, which both read the same way. Packing starts with initData(),
// so every packet carries "allowPush" 1 and a fresh default client description, whatever was set.
class ProtocolLoginBase : public ProtocolSessionBase {
public:
    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& loginName() const { return loginName_; }
    void setLoginName(Text value) { loginName_ = std::move(value); }
    uint32_t allowPush() const { return allowPush_; }
    void setAllowPush(uint32_t value) { allowPush_ = value; }
    int64_t userID() const { return userID_; }  // "userId" of the reply
    uint32_t contactSynchFlag() const { return contactSynchFlag_; }
    // Whether the reply gave its "stateCode" as a number; without one, stateCode() reads 0 but
    // the reply tells nothing.
    bool hasStateCode() const { return hasStateCode_; }

    // The status, then "userId", "sessionId" (into sessionID) and "contactSynchFlag".
    void parseBody(const nlohmann::json* body) override;

protected:
    // msgAction is set by initData().
    explicit ProtocolLoginBase(uint32_t code);
    // msgAction 1, "allowPush" 1 and a new default client description.
    void initData();

private:
    std::shared_ptr<HVPTModelClientInfo> clientInfo_;
    Text loginName_;
    uint32_t allowPush_ = 0;
    int64_t userID_ = 0;
    uint32_t contactSynchFlag_ = 0;
    bool hasStateCode_ = false;
};

}  // namespace quenta
