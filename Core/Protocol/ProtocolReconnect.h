/*
 * Holds what a reconnect request needs beyond the inherited session identifier, which must be set
 * with setSessionID() before pack() if it is to be sent.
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

// Re-attaches the client to an existing session.
class ProtocolReconnect : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 3102;

    ProtocolReconnect();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    // The record is shared, not copied: changes made to it before pack() still reach the body.
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& random() const { return random_; }
    void setRandom(Text value) { random_ = std::move(value); }

    // {"clientInfo", "sessionId", "random"}, each when set.
    void pack() override;

private:
    // Starts as an empty record, so clientInfo() is non-null until a caller sets null.
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text random_;
};

}  // namespace quenta
