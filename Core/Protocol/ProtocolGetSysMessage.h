#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSysMessagesBase.h"

namespace quenta {

// Fetches all pending system messages.
class ProtocolGetSysMessage : public ProtocolSysMessagesBase {
public:
    static constexpr uint32_t kCode = 6101;

    ProtocolGetSysMessage();

    // {"sessionId"} when set.
    void pack() override;
    // The status and the messages of "sysMessages", whatever the status (empty when absent).
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
