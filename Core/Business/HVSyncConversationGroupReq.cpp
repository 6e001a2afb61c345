#include "Core/Business/HVSyncConversationGroupReq.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolSyncConversationGroup.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

void HVSyncConversationGroupReq::startAsyn() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolSyncConversationGroup>();
    message->setSessionID(sessionId);
    message->setLastSyncTime(std::strtoll(
        HVSettings::getInstance()->getPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey).c_str(), nullptr,
        10));
    if (message->packRequest()) return;
    auto delegate = std::make_shared<MessageManagerDelegate>(
        shared_from_this(), MessageManagerDelegate::ErrorHandler(),
        [self = shared_from_this()](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            self->requestCallBack(packet);
        },
        std::any());
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(message), ResendTables::kDefault,
                                                                    std::move(delegate));
}

void HVSyncConversationGroupReq::requestCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(ProtocolSyncConversationGroup::kCode)) return;
    // Without an object there is no answer, not an answer without changes: the time stays.
    if (!packet->body() || !packet->body()->is_object()) return;
    ProtocolSyncConversationGroup reply;
    reply.parseBody(packet->body());
    if (reply.stateCode() != 0) return;
    HVMessageGroupBuzManager().processSyncMsgGroupCmds(reply.syncConverGroupCmdResArray(), reply.serverSyncTime());
}

}  // namespace quenta
