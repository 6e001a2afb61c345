#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The chat messages of the service's accounts. A message sent (5101) by a signed-in session goes
// to the peer named by its dialog id, or to every other present member of the group "Qun-<id>";
// the sender gets the message's server id and time. Each recipient's copy is addressed from the
// recipient's side (the dialog is the sender's mobile for one-to-one messages), kept, and pushed
// (5201) to the recipient's signed-in sessions; the message synchronisation (4102) of a session
// serves the copies kept for its account since the request's "lastSynchTime", oldest first and at
// most a page of them (a count, and a size of their JSON text that keeps the answer under the
// client's body bound; a single message larger than that goes alone), with the time of the newest
// one served as "serverSynchTime"; while more remain, the answer is followed by the order to
// synchronise again (4201, "synchType" 3). Attachments travel through the resource store by their id.
// Message ids lie above 2^53, where a double would lose them, and begin where the clock says (a
// thousand a millisecond since 1970), so a service started again later gives ids above those it
// gave before and a client that kept them takes the new ones for new messages. Handlers run on the
// service's run loop; the reading operations may be called from any thread.
class MessageDesk {
public:
    static constexpr int64_t kLowestMessageId = (int64_t{1} << 53) + 1;
    static constexpr int64_t kMessageIdsPerMillisecond = 1000;
    static constexpr uint32_t kSendMessage = 5101;
    static constexpr uint32_t kSyncMessages = 4102;
    static constexpr uint32_t kNotifyMessage = 5201;
    static constexpr uint32_t kOrderSync = 4201;
    static constexpr int kSyncTypeMessages = 3;
    static constexpr size_t kSyncPageSize = 1000;
    static constexpr size_t kSyncPageBytes = 12 * 1024 * 1024;
    static constexpr int64_t kStateNoSession = 3;
    static constexpr int64_t kStateBadMessage = 4;
    static constexpr int64_t kStateNotMember = 5;
    static constexpr const char* kNoSessionText = "会话无效";
    static constexpr const char* kBadMessageText = "消息无效";
    static constexpr const char* kNotMemberText = "不是群成员";

    MessageDesk(LocalService& service, SessionDesk& sessions, GroupDesk& groups);

    // Sends `message` (a 5101 "userMessage" body) as `sender` does; answers the 5101 answer body.
    nlohmann::json send(const std::string& sender, const nlohmann::json& message);
    // The copies kept for an account, oldest first.
    std::vector<nlohmann::json> keptFor(const std::string& mobile) const;
    // Every message accepted, as its sender sent it.
    std::vector<nlohmann::json> sentMessages() const;
    // The accepted message of that id as the account sees it, when it is its sender or a recipient:
    // the sender's as sent (its "dialogId" the peer or the group), a recipient's copy otherwise;
    // both with the server's "id", "sendTime" and the sender as "selfInfo".
    std::optional<nlohmann::json> messageSeenBy(const std::string& account, int64_t id) const;
    // The most messages one synchronisation answer serves (kSyncPageSize until set).
    void setSyncPageSize(size_t messages);
    // The most bytes of message JSON one synchronisation answer serves (kSyncPageBytes until set).
    void setSyncPageBytes(size_t bytes);
    // Told of every message accepted into a group: the group, its sender and the members' copy.
    using GroupMessageKeeper = std::function<void(int64_t groupId, const std::string& sender, const nlohmann::json& copy)>;
    void setGroupMessageKeeper(GroupMessageKeeper keeper) { groupMessageKeeper_ = std::move(keeper); }

private:
    struct Kept {
        int64_t time = 0;
        nlohmann::json message;
        size_t textSize = 0;  // of the message as JSON text
    };
    struct Accepted {
        nlohmann::json asSent;
        nlohmann::json copy;
        std::vector<std::string> recipients;
    };

    std::vector<ServiceReply> sendRequest(const ReceivedFrame& request);
    std::vector<ServiceReply> sync(const ReceivedFrame& request);
    // Under the lock: a time after every time given before.
    int64_t nextTime();

    LocalService& service_;
    SessionDesk& sessions_;
    GroupDesk& groups_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Kept>> kept_;
    std::vector<nlohmann::json> sent_;
    std::map<int64_t, Accepted> accepted_;  // by server id
    int64_t nextId_;
    int64_t lastTime_ = 0;
    size_t syncPageSize_ = kSyncPageSize;
    size_t syncPageBytes_ = kSyncPageBytes;
    GroupMessageKeeper groupMessageKeeper_;
};

}  // namespace quenta::service
