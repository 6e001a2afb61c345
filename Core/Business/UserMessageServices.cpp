/*
 * Passes the stored-message calls of the MessageServices interface on to a temporary
 * HVUserMessageBuzManager made for each call, so the class keeps no state of its own.
 */
#include "Core/Business/UserMessageServices.h"

#include "Core/Business/HVUserMessageBuzManager.h"

namespace quenta {

std::shared_ptr<HVModelMessage> UserMessageServices::getMessageByServerID(int64_t serverId, MessageKind kind) {
    return HVUserMessageBuzManager().getMessageByServerID(serverId, kind);
}

bool UserMessageServices::removeMessage(const std::shared_ptr<HVModelMessage>& message) {
    return HVUserMessageBuzManager().removeMessage(message);
}

bool UserMessageServices::updateMessage(const std::shared_ptr<HVModelMessage>& message) {
    HVUserMessageBuzManager().updateMessage(message);
    // The interface wants a result; true says no more than that the call above returned without
    // throwing.
    return true;
}

bool UserMessageServices::deletePersonalMsgGroupByMobile(const std::string& mobile) {
    return HVUserMessageBuzManager().deletePersonalMsgGroupByMobile(mobile);
}

}  // namespace quenta
