#pragma once

#include <cstdint>

#include "Core/Protocol/ProtocolSysMessagesQuery.h"

namespace quenta {

// Pages to the system messages older than `sysMessageId`.
class ProtocolQueryPreSysMessages : public ProtocolSysMessagesQuery {
public:
    static constexpr uint32_t kCode = 6103;

    ProtocolQueryPreSysMessages() : ProtocolSysMessagesQuery(kCode) {}
};

}  // namespace quenta
