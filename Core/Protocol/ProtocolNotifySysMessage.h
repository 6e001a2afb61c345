#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSysMessagesBase.h"

namespace quenta {

// Push: new system messages.
class ProtocolNotifySysMessage : public ProtocolSysMessagesBase {
public:
    static constexpr uint32_t kCode = 6201;

    ProtocolNotifySysMessage();

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // The messages of "sysMessages" (empty when absent).
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
