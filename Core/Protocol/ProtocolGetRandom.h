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

// Asks the service for a random number, which a password login and the random-number binding of the resource
// connection use. Packing starts with initData(), so the packet always carries a fresh default client
// description.
class ProtocolGetRandom : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 7101;

    ProtocolGetRandom();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& loginName() const { return loginName_; }
    void setLoginName(Text value) { loginName_ = std::move(value); }
    const Text& randomNumString() const { return randomNumString_; }  // "random" of the reply
    void setRandomNumString(Text value) { randomNumString_ = std::move(value); }

    // {"clientInfo", "loginName" (when set)}, after initData().
    void pack() override;
    // The status and "random".
    void parseBody(const nlohmann::json* body) override;

private:
    // msgAction 1 and a new default client description.
    void initData();

    std::shared_ptr<HVPTModelClientInfo> clientInfo_;
    Text loginName_;
    Text randomNumString_;
};

}  // namespace quenta
