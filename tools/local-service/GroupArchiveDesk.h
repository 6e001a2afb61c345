#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The messages the service keeps of its groups and what members ask of them: welcome messages
// (pin 9113, unpin 9114, list 9115), deletions (group messages 5110, group documents 5111, a
// one-to-one conversation 5113), one member's message count (5107: of the type asked, every
// message for type 0) and earlier messages (5108), the SMS delivery states of a message (5112),
// and pages of earlier or newer messages (5104, 5105), of one attachment type when the request
// names one. Only a signed-in member of the group is
// answered. Messages are added by the test or the demo, and every message sent into a group is
// kept as it is sent. Handlers run on the service's run loop.
class GroupArchiveDesk {
public:
    static constexpr int64_t kStateNoMessage = 6;
    // The page of one member's earlier messages when the request leaves the size to the service.
    static constexpr int64_t kSenderPageSize = 20;
    static constexpr const char* kNoMessageText = "消息不存在";

    GroupArchiveDesk(LocalService& service, SessionDesk& sessions, GroupDesk& groups);

    // A message of the group sent by `sender`: its body as the service sends it ("id" its server id,
    // "messageType", "attachmentType" for media, ...). Newer messages have larger ids.
    void addMessage(int64_t groupId, const std::string& sender, nlohmann::json message);
    // A message a member sent into the group (the copy its members get), filed under the
    // attachment type its attachment has: "image" for a picture, "doc" for any other file but a
    // voice message, none without an attachment.
    void keepSent(int64_t groupId, const std::string& sender, nlohmann::json message);
    // The SMS delivery states of a message (answered by 5112).
    void setSmsStatus(int64_t messageId, std::vector<nlohmann::json> statusList);
    std::vector<int64_t> messageIds(int64_t groupId) const;
    // The kept message of that id in a group the account is a present member of, with its
    // "dialogId" and its sender as "selfInfo".
    std::optional<nlohmann::json> messageSeenBy(const std::string& account, int64_t id) const;
    std::set<int64_t> welcomeMessageIds(int64_t groupId) const;
    // The peers whose one-to-one conversation a user deleted.
    std::vector<std::string> deletedConversations() const;

private:
    struct Stored {
        std::string sender;
        nlohmann::json body;
    };
    struct Group {
        std::map<int64_t, Stored> messages;  // by server id
        std::set<int64_t> welcome;
    };
    // The group a dialog id "Qun-<id>" names.
    static int64_t groupOfDialog(const nlohmann::json& body);
    // The refusal for a request that is not a signed-in member's of `groupId`; empty when it is.
    std::vector<ServiceReply> refusalFor(const ReceivedFrame& request, int64_t groupId) const;

    std::vector<ServiceReply> pinWelcome(const ReceivedFrame& request, bool pin);
    std::vector<ServiceReply> listWelcome(const ReceivedFrame& request);
    std::vector<ServiceReply> deleteMessages(const ReceivedFrame& request, bool documentsOnly);
    std::vector<ServiceReply> deleteConversation(const ReceivedFrame& request);
    std::vector<ServiceReply> countBySender(const ReceivedFrame& request);
    std::vector<ServiceReply> earlierBySender(const ReceivedFrame& request);
    std::vector<ServiceReply> smsStatus(const ReceivedFrame& request);
    std::vector<ServiceReply> page(const ReceivedFrame& request, bool earlier);

    LocalService& service_;
    SessionDesk& sessions_;
    GroupDesk& groups_;
    mutable std::mutex mutex_;
    std::map<int64_t, Group> archive_;
    std::map<int64_t, std::vector<nlohmann::json>> smsStatus_;
    std::vector<std::string> deletedConversations_;
};

}  // namespace quenta::service
