#include "Core/Business/HVPushServices.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/SynchManager.h"

namespace quenta {

namespace {
HVServiceHooks hooks() { return HVServiceInit::getInstance()->hooks(); }
}  // namespace

void HVPushServices::updateContactWayRegTagWithMobileArray(const std::vector<std::string>& registeredMobiles) {
    callHook(hooks().updateContactWayRegTag, registeredMobiles);
}

void HVPushServices::syncContactReq() { callHook(hooks().syncContactReq); }

void HVPushServices::syncUserMsgWithLastSyncTime(int64_t lastSyncTime) {
    SynchManager::getInstance().syncUserMsgWithLastSyncTime(lastSyncTime);
}

void HVPushServices::syncMySelfCardReq() { callHook(hooks().syncMySelfCardReq); }

void HVPushServices::syncCardHeaderReq() { callHook(hooks().syncCardHeaderReq); }

void HVPushServices::syncConversationGroups() { std::make_shared<HVSyncConversationGroupReq>()->startAsyn(); }

std::optional<int64_t> HVPushServices::getMaxSysMessageID() {
    const auto hook = hooks().getMaxSysMessageID;
    return hook ? hook() : std::nullopt;
}

void HVPushServices::queryNewSysMessages(std::optional<int64_t> maxID, int count,
                                         std::function<void(int unreadCount)> onResponse) {
    callHook(hooks().queryNewSysMessages, maxID, count, std::move(onResponse));
}

void HVPushServices::addMessage(const std::shared_ptr<HVModelMessage>& message, uint32_t mute) {
    if (ReceivedMessageCheck::acceptable({message}).empty()) return;
    HVUserMessageBuzManager().addMessage(message, mute);
}

void HVPushServices::addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& messages) {
    HVUserMessageBuzManager().addMessages(ReceivedMessageCheck::acceptable(messages));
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
    callHook(hooks().notifyAudioConEvent, packet);
}

void HVPushServices::notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) {
    callHook(hooks().notifyAudioConMemberEvent, packet);
}

}  // namespace quenta
