#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 5109: counts a conversation's messages that carry an attachment of one kind.
class ProtocolCountQunMessageByDialogId : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5109;

    ProtocolCountQunMessageByDialogId();

    std::optional<std::string> dialogID;
    std::optional<int64_t> type;
    std::optional<std::string> attachmentType;  // "image" or "doc"
    // Reply: read when the state code is 0; 0 otherwise or when absent.
    int64_t count = 0;

    // {"sessionId", "dialogId", "type", "attachmentType"}, each when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
