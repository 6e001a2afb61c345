/*
 * Passes each pushed event on to the part of the program that handles it and keeps no state of its
 * own here. Contacts, the own card, system messages and conferences go to services looked up at
 * each call, and the call does nothing when the service is not provided. Messages are first
 * filtered by ReceivedMessageCheck, then stored through the queue if single or directly if in a
 * batch. Group events go to a manager object made for that one call.
 */
#include "Core/Business/HVPushServices.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/SynchManager.h"

namespace quenta {

namespace {
// Looked up anew each time, so a service provided later is found by the next call; callers must
// test the result for null.
template <class Services>
std::shared_ptr<Services> provided() {
    return HVServiceInit::getInstance()->provided<Services>();
}
}  // namespace

void HVPushServices::updateContactWayRegTagWithMobileArray(const std::vector<std::string>& registeredMobiles) {
    if (const auto contacts = provided<ContactServices>()) contacts->updateContactWayRegTag(registeredMobiles);
}

void HVPushServices::syncContactReq() {
    if (const auto contacts = provided<ContactServices>()) contacts->syncContactReq();
}

void HVPushServices::syncUserMsgWithLastSyncTime(int64_t lastSyncTime) {
    SynchManager::getInstance().syncUserMsgWithLastSyncTime(lastSyncTime);
}

void HVPushServices::syncMySelfCardReq() {
    if (const auto ownCard = provided<OwnCardServices>()) ownCard->syncMySelfCardReq();
}

void HVPushServices::syncCardHeaderReq() {
    if (const auto ownCard = provided<OwnCardServices>()) ownCard->syncCardHeaderReq();
}

// Nothing here holds the request after this statement, so it outlives the call only if `startAsyn`
// keeps a reference.
void HVPushServices::syncConversationGroups() { std::make_shared<HVSyncConversationGroupReq>()->startAsyn(); }

// No service and a service without an ID both answer none, and the caller cannot tell them apart.
std::optional<int64_t> HVPushServices::getMaxSysMessageID() {
    const auto systemMessages = provided<SystemMessageServices>();
    return systemMessages ? systemMessages->getMaxSysMessageID() : std::nullopt;
}

void HVPushServices::queryNewSysMessages(std::optional<int64_t> maxID, int count,
                                         std::function<void(int unreadCount)> onResponse) {
    // Without the service `onResponse` is dropped uncalled, so a caller must not count on an
    // answer.
    if (const auto systemMessages = provided<SystemMessageServices>()) {
        systemMessages->queryNewSysMessages(maxID, count, std::move(onResponse));
    }
}

void HVPushServices::addMessage(const std::shared_ptr<HVModelMessage>& message, uint32_t mute) {
    addMessage(message, mute, {});
}

void HVPushServices::addMessage(const std::shared_ptr<HVModelMessage>& received, uint32_t mute,
                                PushedMessageQueue::Stored stored) {
    // The check may answer null; the message is then neither queued nor reported through `stored`.
    // What goes on is the message the check returned, not the one received.
    if (auto message = ReceivedMessageCheck::acceptable(received)) {
        PushedMessageQueue::shared().add(message, mute, std::move(stored));
    }
}

void HVPushServices::addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& messages) { addMessages(messages, {}); }

void HVPushServices::addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& received,
                                 const PushedMessageQueue::Stored& stored) {
    const auto messages = ReceivedMessageCheck::acceptable(received);
    // The order of the two tests matters: storing comes first and happens even when there is no
    // callback. If storing answers false, no message is reported.
    if (!HVUserMessageBuzManager().addMessages(messages) || !stored) return;
    for (const auto& message : messages) {
        // Reports run after the whole batch, one per accepted message and before this method
        // returns; a message without an ID is stored but not reported.
        if (message->msgID) stored(message);
    }
}

void HVPushServices::addMessageGroupWithGroup(const std::shared_ptr<HVModelMessageGroup>& group) {
    HVMessageGroupBuzManager().addMessageGroupWithGroup(group);
}

void HVPushServices::addMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members,
                                int64_t groupId) {
    HVMessageGroupBuzManager().addMembers(members, groupId);
}

void HVPushServices::notifyMembersExitGroup(int64_t groupId, const std::vector<std::string>& loginNames) {
    HVMessageGroupBuzManager().notifyMembersExitGroup(groupId, loginNames);
}

void HVPushServices::updateMessageGroup(const std::shared_ptr<HVModelMessageGroup>& group) {
    HVMessageGroupBuzManager().updateMessageGroup(group);
}

void HVPushServices::deleteMessageGroupWithID(int64_t groupId, int type) {
    HVMessageGroupBuzManager().deleteMessageGroupWithID(groupId, type);
}

void HVPushServices::updateMember(const std::shared_ptr<HVModelMessageGroupMember>& member) {
    HVMessageGroupBuzManager().updateMember(member);
}

void HVPushServices::updateMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members,
                                   int64_t groupId) {
    HVMessageGroupBuzManager().updateMembers(members, groupId);
}

void HVPushServices::notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) {
    // Without a conference service the packet is dropped here, not kept for later.
    if (const auto conferences = provided<ConferenceServices>()) conferences->notifyAudioConEvent(packet);
}

void HVPushServices::notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) {
    if (const auto conferences = provided<ConferenceServices>()) conferences->notifyAudioConMemberEvent(packet);
}

}  // namespace quenta
