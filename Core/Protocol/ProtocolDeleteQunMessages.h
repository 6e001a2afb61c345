#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 5110: deletes group messages on the service. The reply is the state only.
class ProtocolDeleteQunMessages : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 5110;

    ProtocolDeleteQunMessages();

    // The service's identifiers of the messages.
    std::optional<std::vector<int64_t>> userMessageIdList;

    // {"sessionId", "userMessageIdList"}, each when set.
    void pack() override;

protected:
    explicit ProtocolDeleteQunMessages(uint32_t code);
};

}  // namespace quenta
