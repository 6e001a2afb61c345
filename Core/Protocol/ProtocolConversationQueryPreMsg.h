#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 5104: pages the history of a conversation backwards from a known message.
class ProtocolConversationQueryPreMsg : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5104;

    ProtocolConversationQueryPreMsg();

    std::optional<std::string> converGroupDialogID;  // "dialogId"
    int64_t userMsgID = 0;                           // "userMessageId": where paging starts; 0 none
    int32_t msgType = 0;                             // "type": 0 any, 1 media, 3 microblog posts
    int32_t msgCount = 0;                            // "count": page size
    std::optional<std::string> attachmentType;       // "image" or "doc"
    // Reply, read only when the state code is 0 ("userMessages").
    std::optional<std::vector<std::shared_ptr<HVModelMessage>>> userMsgList;

    // "count" and "type" always; "userMessageId" when not 0; the texts when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;

protected:
    explicit ProtocolConversationQueryPreMsg(uint32_t code);
};

}  // namespace quenta
