#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 5113: deletes a one-to-one conversation on the service. The reply is the state only.
class ProtocolDeleteMessageSession : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 5113;

    ProtocolDeleteMessageSession();

    std::optional<std::string> dialogId;  // the peer's mobile

    // {"sessionId", "dialogId"}, each when set.
    void pack() override;
};

}  // namespace quenta
