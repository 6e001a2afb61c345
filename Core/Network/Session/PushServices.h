#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenta {

class HVModelMessage;
class HVModelMessageGroup;
class HVModelMessageGroupMember;
class ProtocolBase;

// The business operations that the service's pushes start. Implemented by the business services;
// called on the high-priority global queue, possibly for two pushes at once.
class PushServices {
public:
    virtual ~PushServices() = default;

    // Contacts: registration tags of contact ways (no synchronisation time), and a contact sync.
    virtual void updateContactWayRegTagWithMobileArray(const std::vector<std::string>& registeredMobiles) = 0;
    virtual void syncContactReq() = 0;
    // Messages since the given synchronisation time, without commands of the client.
    virtual void syncUserMsgWithLastSyncTime(int64_t lastSyncTime) = 0;
    virtual void syncMySelfCardReq() = 0;
    virtual void syncCardHeaderReq() = 0;
    virtual void syncConversationGroups() = 0;

    // System messages: the largest stored identifier, and a query of up to `count` newer ones,
    // whose `onResponse` gets the number of unread messages received once they are stored.
    virtual std::optional<int64_t> getMaxSysMessageID() = 0;
    virtual void queryNewSysMessages(std::optional<int64_t> maxID, int count,
                                     std::function<void(int unreadCount)> onResponse) = 0;

    // Instant messages: one new message with its mute flag (0 plays the new-message alert), or a batch.
    virtual void addMessage(const std::shared_ptr<HVModelMessage>& message, uint32_t mute) = 0;
    virtual void addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& messages) = 0;

    // Conversation groups; every group identifier is the whole 64-bit value. Type 1 of a deletion
    // says the group was dismissed.
    virtual void addMessageGroupWithGroup(const std::shared_ptr<HVModelMessageGroup>& group) = 0;
    virtual void addMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members,
                            int64_t groupId) = 0;
    virtual void notifyMembersExitGroup(int64_t groupId, const std::vector<std::string>& loginNames) = 0;
    virtual void updateMessageGroup(const std::shared_ptr<HVModelMessageGroup>& group) = 0;
    virtual void deleteMessageGroupWithID(int64_t groupId, int type) = 0;
    virtual void updateMember(const std::shared_ptr<HVModelMessageGroupMember>& member) = 0;
    virtual void updateMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members,
                               int64_t groupId) = 0;

    // Telephone conferences read the whole packet themselves.
    virtual void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) = 0;
    virtual void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) = 0;
};

}  // namespace quenta
