#include "Core/Business/QunManager.h"

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"

namespace quenta {

void QunManager::queryConverGroupMsg(const std::string& dialogId, int32_t count, int64_t lastMsgId) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    auto request = std::make_shared<ProtocolConversationQueryPreMsg>();
    request->setSessionID(sessionId);
    request->converGroupDialogID = dialogId;
    request->msgType = kQueryAnyMessage;
    request->msgCount = count;
    request->userMsgID = lastMsgId;
    request->pack();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        nullptr, MessageManagerDelegate::ErrorHandler(),
        [](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            if (packet->getProtocolType() != static_cast<int32_t>(ProtocolConversationQueryPreMsg::kCode)) return;
            ProtocolConversationQueryPreMsg reply;
            reply.parseBody(packet->body());
            if (reply.stateCode() == 0 && reply.userMsgList) HVUserMessageBuzManager().addHistoryMessages(*reply.userMsgList);
        },
        std::any());
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(request), std::move(delegate));
}

}  // namespace quenta
