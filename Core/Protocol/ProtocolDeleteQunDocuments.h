#pragma once

#include "Core/Protocol/ProtocolDeleteQunMessages.h"

namespace quenta {

// 5111: deletes group documents (messages carrying a file) on the service; otherwise as 5110.
class ProtocolDeleteQunDocuments : public ProtocolDeleteQunMessages {
public:
    static constexpr uint32_t kCode = 5111;

    ProtocolDeleteQunDocuments() : ProtocolDeleteQunMessages(kCode) {}
};

}  // namespace quenta
