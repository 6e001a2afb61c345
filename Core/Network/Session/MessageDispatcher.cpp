/*
 * Routes pushes from the service to the business operations. dispatchMessage() looks the command
 * code up in a fixed table and runs the handler on the caller's thread; the handler parses the
 * packet body into a typed push and passes its fields to PushServices. Some handlers first check
 * the status in the body and drop a failed push. System messages take a longer path: the push only
 * starts a query, and the query's answer later refreshes the screens through notifications.
 */
#include "Core/Network/Session/MessageDispatcher.h"

#include <cstdlib>

#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/PushServices.h"
#include "Core/Network/Session/SessionServices.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyCreate.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyMemberExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupUpdate.h"
#include "Core/Protocol/ProtocolConversationNotifyDismiss.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMembers.h"
#include "Core/Protocol/ProtocolNotifyBatchSync.h"
#include "Core/Protocol/ProtocolNotifyInstantMessage.h"
#include "Core/Protocol/ProtocolNotifyInstantMessages.h"
#include "Core/Protocol/ProtocolNotifyRegisterStatus.h"
#include "Core/Protocol/ProtocolNotifySetContactSynchFlag.h"
#include "Core/Protocol/ProtocolNotifySysMessage.h"
#include "Core/Protocol/ProtocolNotifyUserMessageBeenRead.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
// What 4201 asks to synchronise ("synchType").
enum SyncType : int32_t { kSyncContacts = 1, kSyncMessages = 3, kSyncOwnCard = 4, kSyncCardPhoto = 5, kSyncGroups = 6 };

// Parses without looking at a status, so a handler that uses this acts on a push even when its
// body reports a failure.
template <class Push>
std::unique_ptr<Push> read(const std::shared_ptr<ProtocolBase>& packet) {
    auto push = std::make_unique<Push>();
    push->parseBody(packet->body());
    return push;
}

// The push when its body's status ("stateCode", 0 when absent) is 0, else nothing. The push classes
// read only their own keys, so the status is read here with the common reading.
template <class Push>
std::unique_ptr<Push> readIfSucceeded(const std::shared_ptr<ProtocolBase>& packet) {
    auto push = std::make_unique<Push>();
    // The qualified call bypasses the push class's own parseBody(). The body is therefore read
    // twice: first for the status alone, then for the push's fields, and the second reading
    // happens only when the status is 0.
    push->ProtocolSessionBase::parseBody(packet->body());
    if (push->stateCode() != 0) return nullptr;
    push->parseBody(packet->body());
    return push;
}
}  // namespace

// `services` must not be null, since the handlers call it directly. A null `session` is accepted
// and makes dispatchMessage() drop every push.
MessageDispatcher::MessageDispatcher(std::shared_ptr<SessionServices> session, std::shared_ptr<PushServices> services)
    : session_(std::move(session)), services_(std::move(services)) {}

const std::map<int32_t, MessageDispatcher::Handler>& MessageDispatcher::handlers() {
    // Built once, on the first dispatch, and only read afterwards, so simultaneous pushes can
    // search it without a lock. Codes must be unique: std::map keeps the first entry of a repeated
    // code and ignores the later one.
    static const std::map<int32_t, Handler> table = {
        {ProtocolNotifyRegisterStatus::kCode, &MessageDispatcher::notifyRegisterStatus},
        {ProtocolNotifySetContactSynchFlag::kCode, &MessageDispatcher::notifySetContactSyncFlag},
        {ProtocolNotifyBatchSync::kCode, &MessageDispatcher::notifyBatchSynch},
        {ProtocolNotifyInstantMessage::kCode, &MessageDispatcher::notifyInstantMessage},
        {ProtocolNotifyInstantMessages::kCode, &MessageDispatcher::notifyInstantMessages},
        {ProtocolNotifyUserMessageBeenRead::kCode, &MessageDispatcher::notifyUserMsgBeenReaded},
        {ProtocolNotifySysMessage::kCode, &MessageDispatcher::notifySysMessages},
        {ProtocolConversationGroupNotifyCreate::kCode, &MessageDispatcher::notifyCreateConverGroup},
        {ProtocolConversationGroupNotifyAddMember::kCode, &MessageDispatcher::notifyAddMemberConverGroup},
        {ProtocolConversationGroupNotifyMemberExit::kCode, &MessageDispatcher::notifyExitConverGroup},
        {ProtocolConversationGroupNotifyRemoveMember::kCode, &MessageDispatcher::notifyRemoveMemberByConverGroup},
        {ProtocolConversationGroupNotifyUpdate::kCode, &MessageDispatcher::notifyUpdateConverGroup},
        {ProtocolConversationNotifyDismiss::kCode, &MessageDispatcher::notifyDismissConverGroup},
        {ProtocolConversationNotifyModifyQunMember::kCode, &MessageDispatcher::notifyUpdateConverGroupMember},
        {ProtocolConversationNotifyModifyQunMembers::kCode, &MessageDispatcher::notifyUpdateConverGroupMembers},
        {15201, &MessageDispatcher::notifyAudioConEvent},
        {15202, &MessageDispatcher::notifyAudioConMemberEvent},
    };
    return table;
}

void MessageDispatcher::dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) {
    // The sign-in check comes before the lookup, so no handler touches the user's data before the
    // after-sign-in work has run. A push dropped here is not kept for later.
    if (!packet || !session_ || !session_->hasAfterLogin()) return;
    const auto found = handlers().find(packet->getProtocolType());
    if (found == handlers().end()) return;
    (this->*found->second)(packet);
}

void MessageDispatcher::notifyRegisterStatus(const std::shared_ptr<ProtocolBase>& packet) {
    const auto push = read<ProtocolNotifyRegisterStatus>(packet);
    // Only a push that names nobody is ignored. One with deregistered numbers alone still passes
    // an empty registered list on and starts the contact sync.
    if (push->registeredMobiles().empty() && push->deregisteredMobiles().empty()) return;
    services_->updateContactWayRegTagWithMobileArray(push->registeredMobiles());
    services_->syncContactReq();
}

void MessageDispatcher::notifySetContactSyncFlag(const std::shared_ptr<ProtocolBase>& packet) {
    // The parsed push is not used: the arrival of this command is itself the request for a full
    // synchronisation.
    read<ProtocolNotifySetContactSynchFlag>(packet);
    try {
        // Stored before the contact sync is started, so the flag is already set when that request
        // is made. A failure to store it must not prevent the sync, hence the catch around this
        // line alone.
        HVSettings::getInstance()->setPrivateSettings(kSyncIsAllKey, 1);
    } catch (const NamedException&) {
        // Without the user's settings storage the full synchronisation is not remembered.
    }
    services_->syncContactReq();
}

void MessageDispatcher::notifyBatchSynch(const std::shared_ptr<ProtocolBase>& packet) {
    // One push asks for one kind of synchronisation. For example, type 6 starts
    // syncConversationGroups() and nothing else, while an unlisted type such as 2 does nothing.
    switch (read<ProtocolNotifyBatchSync>(packet)->syncType()) {
        case kSyncContacts:
            services_->syncContactReq();
            break;
        case kSyncMessages:
            // The stored time is text. strtoll gives 0 when it does not start with a number, so
            // the sync then asks for messages since time 0.
            services_->syncUserMsgWithLastSyncTime(
                std::strtoll(HVSettings::getInstance()->getPrivateSettings(kSyncMsgTimeKey).c_str(), nullptr, 10));
            break;
        case kSyncOwnCard:
            services_->syncMySelfCardReq();
            break;
        case kSyncCardPhoto:
            services_->syncCardHeaderReq();
            break;
        case kSyncGroups:
            services_->syncConversationGroups();
            break;
        default:
            break;
    }
}

void MessageDispatcher::notifyInstantMessage(const std::shared_ptr<ProtocolBase>& packet) {
    const auto push = read<ProtocolNotifyInstantMessage>(packet);
    services_->addMessage(push->userMessage, push->mute);
}

void MessageDispatcher::notifyInstantMessages(const std::shared_ptr<ProtocolBase>& packet) {
    // Unlike the single-message push, a batch carries no mute flag to the services.
    services_->addMessages(read<ProtocolNotifyInstantMessages>(packet)->userMessageList);
}

void MessageDispatcher::notifyUserMsgBeenReaded(const std::shared_ptr<ProtocolBase>& packet) {
    // Nothing shows that a sent message was read.
    read<ProtocolNotifyUserMessageBeenRead>(packet);
}

void MessageDispatcher::notifySysMessages(const std::shared_ptr<ProtocolBase>& packet) {
    // One query per push: two pushes handled at once do not share a request.
    auto onResponse = [weak = weak_from_this()](int unreadCount) {
        if (const auto self = weak.lock()) self->sysMsgRequestOnResponse(unreadCount);
    };
    const auto maxID = services_->getMaxSysMessageID();
    // With stored messages the push only signals that there is news, and its body is not read. A
    // largest identifier of 500 leads to a query for up to 100 messages after 500.
    if (maxID && *maxID != 0) {
        services_->queryNewSysMessages(maxID, kSysMessagePage, std::move(onResponse));
        return;
    }
    // With nothing stored, or an identifier of 0, there is no point to continue from, so the push
    // itself sets the amount: one listing 3 messages leads to a query for 3.
    const auto push = read<ProtocolNotifySysMessage>(packet);
    services_->queryNewSysMessages(maxID, static_cast<int>(push->sysMsgArray().size()), std::move(onResponse));
}

void MessageDispatcher::sysMsgRequestOnResponse(int unreadCount) {
    // Both lists are refreshed even when the count is 0, because the query may have stored
    // messages that are not unread. Only the new-message mark depends on the count.
    HVNotificationCenter::postNotificationName(kSystemMessageRefresh);
    HVNotificationCenter::postNotificationName(kMessageGroupList);
    if (unreadCount != 0) HVSettings::getInstance()->notifyNewMsg(true);
}

void MessageDispatcher::notifyCreateConverGroup(const std::shared_ptr<ProtocolBase>& packet) {
    services_->addMessageGroupWithGroup(read<ProtocolConversationGroupNotifyCreate>(packet)->converGroup);
}

void MessageDispatcher::notifyAddMemberConverGroup(const std::shared_ptr<ProtocolBase>& packet) {
    // A failed push gives null here and ends the handler, so members are added only for a change
    // the service reports as successful.
    if (const auto push = readIfSucceeded<ProtocolConversationGroupNotifyAddMember>(packet))
        services_->addMembers(push->groupMemberList, push->converGroupID);
}

void MessageDispatcher::notifyExitConverGroup(const std::shared_ptr<ProtocolBase>& packet) {
    if (const auto push = readIfSucceeded<ProtocolConversationGroupNotifyMemberExit>(packet))
        services_->notifyMembersExitGroup(push->converGroupID, push->loginNames);
}

// Removal and leaving end in the same operation; this push names the members by its removed
// mobiles, the one above by login names.
void MessageDispatcher::notifyRemoveMemberByConverGroup(const std::shared_ptr<ProtocolBase>& packet) {
    if (const auto push = readIfSucceeded<ProtocolConversationGroupNotifyRemoveMember>(packet))
        services_->notifyMembersExitGroup(push->converGroupID, push->removedMobiles);
}

void MessageDispatcher::notifyUpdateConverGroup(const std::shared_ptr<ProtocolBase>& packet) {
    // Read like the reply of the group-update request, whatever its status.
    services_->updateMessageGroup(read<ProtocolConversationGroupUpdate>(packet)->converGroup);
}

void MessageDispatcher::notifyDismissConverGroup(const std::shared_ptr<ProtocolBase>& packet) {
    // The deletion type lets the services tell a dismissed group from one deleted for another
    // reason.
    if (const auto push = readIfSucceeded<ProtocolConversationNotifyDismiss>(packet))
        services_->deleteMessageGroupWithID(push->converGroupID, kGroupDismissed);
}

void MessageDispatcher::notifyUpdateConverGroupMember(const std::shared_ptr<ProtocolBase>& packet) {
    services_->updateMember(read<ProtocolConversationNotifyModifyQunMember>(packet)->converGroupMember);
}

void MessageDispatcher::notifyUpdateConverGroupMembers(const std::shared_ptr<ProtocolBase>& packet) {
    // The group identifier is passed along with the list, whereas the single-member push above
    // hands over only the member.
    if (const auto push = readIfSucceeded<ProtocolConversationNotifyModifyQunMembers>(packet))
        services_->updateMembers(push->converGroupMembers, push->converGroupID);
}

void MessageDispatcher::notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) {
    // The packet goes on unparsed, which is why the two conference codes have no push class in the
    // table.
    services_->notifyAudioConEvent(packet);
}

void MessageDispatcher::notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) {
    services_->notifyAudioConMemberEvent(packet);
}

}  // namespace quenta
