#include "Core/Business/SynchManager.h"

#include <nlohmann/json.hpp>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ProtocolRequests.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolSyncUserMessage.h"

namespace quenta {

SynchManager& SynchManager::getInstance() {
    static SynchManager instance;
    return instance;
}

void SynchManager::syncUserMsgWithLastSyncTime(int64_t lastSyncTime) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    auto request = std::make_shared<ProtocolSyncUserMessage>();
    request->setSessionID(sessionId);
    request->setLastSyncTime(lastSyncTime);
    if (request->packRequest()) return;
    ProtocolRequests::send(std::move(request), [](const std::shared_ptr<ProtocolBase>& packet) {
        getInstance().syncUserMsgCallBack(packet);
    });
}

void SynchManager::syncUserMsgCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    if (!ProtocolRequests::isAnswerOf(packet, ProtocolSyncUserMessage::kCode)) return;
    // Without an object there is no answer, not an answer without messages: the time stays.
    if (!packet->body() || !packet->body()->is_object()) return;
    ProtocolSyncUserMessage reply;
    reply.parseBody(packet->body());
    if (reply.stateCode() != 0) return;
    HVUserMessageBuzManager().processSyncUserMessages(reply.syncUserMsgCmdResArray(), reply.serverSyncTime());
}

}  // namespace quenta
