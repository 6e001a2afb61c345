#pragma once

#include "Core/Business/LaterServices.h"

namespace quenta {

// The stored messages for the business services: the user-message manager's own operations.
class UserMessageServices : public MessageServices {
public:
    std::shared_ptr<HVModelMessage> getMessageByServerID(int64_t serverId, MessageKind kind) override;
    bool removeMessage(const std::shared_ptr<HVModelMessage>& message) override;
    bool updateMessage(const std::shared_ptr<HVModelMessage>& message) override;
    bool deletePersonalMsgGroupByMobile(const std::string& mobile) override;
};

}  // namespace quenta
