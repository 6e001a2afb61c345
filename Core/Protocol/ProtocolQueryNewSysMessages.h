#pragma once

#include <cstdint>

#include "Core/Protocol/ProtocolSysMessagesQuery.h"

namespace quenta {

// Pages to the system messages newer than `sysMessageId`.
class ProtocolQueryNewSysMessages : public ProtocolSysMessagesQuery {
public:
    static constexpr uint32_t kCode = 6102;

    ProtocolQueryNewSysMessages() : ProtocolSysMessagesQuery(kCode) {}
};

}  // namespace quenta
