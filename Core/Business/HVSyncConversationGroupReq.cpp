/*
 * Fetches the conversation-group changes since the last stored time and has the group manager
 * apply them. run sends the question with the session and that time, and requestCallBack checks
 * the answer before anything is stored. Both report trouble by throwing NamedException, and
 * onFailure turns a failed request into the kFailed notification.
 */
#include "Core/Business/HVSyncConversationGroupReq.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolSyncConversationGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

void HVSyncConversationGroupReq::run(const CallBack& callBack) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolSyncConversationGroup>();
    message->setSessionID(sessionId);
    // A time never stored, or text that is no number, is sent as 0.
    message->setLastSyncTime(std::strtoll(
        HVSettings::getInstance()->getPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey).c_str(), nullptr,
        10));
    // Thrown before sending, with the message's own domain and description instead of kErrorName.
    if (auto error = message->packFailure()) throw NamedException(error->domain, error->description);
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(message), ResendTables::kDefault, callBack);
}

void HVSyncConversationGroupReq::requestCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    // Without an object there is no answer, not an answer without changes: the time stays.
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(ProtocolSyncConversationGroup::kCode) ||
        !packet->body() || !packet->body()->is_object()) {
        throw NamedException(kErrorName, kUnknownError);
    }
    // The packet is only known by its base type, so its body is parsed into a reply of the
    // concrete type.
    ProtocolSyncConversationGroup reply;
    reply.parseBody(packet->body());
    // A refusal ends here, before the group manager sees any command. Its text may be empty:
    // kUnknownError is not used for it.
    if (reply.stateCode() != 0) throw NamedException(kErrorName, reply.stateDesc().value_or(""));
    // Commands the store could not keep fail the synchronisation: its time stays for the next one.
    if (!HVMessageGroupBuzManager().processSyncMsgGroupCmds(reply.syncConverGroupCmdResArray(), reply.serverSyncTime())) {
        throw NamedException(kErrorName, kUnknownError);
    }
}

// The text is dropped; listeners learn only that the synchronisation failed.
void HVSyncConversationGroupReq::onFailure(const std::string&) { HVNotificationCenter::postNotificationName(kFailed); }

}  // namespace quenta
