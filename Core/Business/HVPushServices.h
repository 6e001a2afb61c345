#pragma once

#include "Core/Business/PushedMessageQueue.h"
#include "Core/Network/Session/PushServices.h"

namespace quenta {

// The business operations that the service's pushes start: messages through the user-message
// manager and its synchronisation, conversation groups through the group manager, the group
// synchronisation through its request, the rest through the later services the start-up object
// has registered.
class HVPushServices : public PushServices {
public:
    void updateContactWayRegTagWithMobileArray(const std::vector<std::string>& registeredMobiles) override;
    void syncContactReq() override;
    void syncUserMsgWithLastSyncTime(int64_t lastSyncTime) override;
    void syncMySelfCardReq() override;
    void syncCardHeaderReq() override;
    void syncConversationGroups() override;

    std::optional<int64_t> getMaxSysMessageID() override;
    void queryNewSysMessages(std::optional<int64_t> maxID, int count,
                             std::function<void(int unreadCount)> onResponse) override;

    void addMessage(const std::shared_ptr<HVModelMessage>& message, uint32_t mute) override;
    void addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& messages) override;

    void addMessageGroupWithGroup(const std::shared_ptr<HVModelMessageGroup>& group) override;
    void addMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members, int64_t groupId) override;
    void notifyMembersExitGroup(int64_t groupId, const std::vector<std::string>& loginNames) override;
    void updateMessageGroup(const std::shared_ptr<HVModelMessageGroup>& group) override;
    void deleteMessageGroupWithID(int64_t groupId, int type) override;
    void updateMember(const std::shared_ptr<HVModelMessageGroupMember>& member) override;
    void updateMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members,
                       int64_t groupId) override;

    void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) override;
    void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) override;

protected:
    // Queues what is stored of the pushed message (ReceivedMessageCheck::acceptable) to be stored
    // (PushedMessageQueue); `stored` runs with it once it was.
    void addMessage(const std::shared_ptr<HVModelMessage>& received, uint32_t mute, PushedMessageQueue::Stored stored);
    // Stores what is stored of the pushed messages, then hands each one stored to `stored`.
    void addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& received, const PushedMessageQueue::Stored& stored);
};

}  // namespace quenta
