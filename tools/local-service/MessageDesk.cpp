/*
 * Accepts chat messages, files a copy for each recipient and serves those copies back in pages. A
 * send request is checked against its session and handed to send, which stamps the message under
 * the mutex, files it by recipient, in sending order and by id, and pushes it once the lock is
 * released. A sync request reads only the copies filed by recipient, starting after the time the
 * client names. The stores, the id and time counters and the page limits all share that one mutex.
 */
#include "tools/local-service/MessageDesk.h"

#include <algorithm>
#include <set>

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr std::string_view kGroupPrefix = "Qun-";

using DeskReply::answer;

nlohmann::json stateBody(int64_t code, const char* text) { return {{"stateCode", code}, {"stateDesc", text}}; }

std::string textOf(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The group id of "Qun-<digits>"; none for any other dialog.
std::optional<int64_t> groupOf(const std::string& dialogId) {
    // The bare prefix is turned away here because all_of below accepts an empty string, and stoll
    // would then throw.
    if (!dialogId.starts_with(kGroupPrefix) || dialogId.size() == kGroupPrefix.size()) return std::nullopt;
    const std::string digits = dialogId.substr(kGroupPrefix.size());
    // Any number of 18 digits fits in int64_t, so stoll cannot overflow: "Qun-42" gives 42, while
    // "Qun-4a" or 19 digits give none.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 18) {
        return std::nullopt;
    }
    return std::stoll(digits);
}
}  // namespace

// The first id adds a thousand per clock millisecond to the lowest id: a clock at 5 ms starts 5000
// above it. Both handlers capture this, so the desk must outlive their use by the service.
MessageDesk::MessageDesk(LocalService& service, SessionDesk& sessions, GroupDesk& groups)
    : service_(service),
      sessions_(sessions),
      groups_(groups),
      nextId_(kLowestMessageId + Clock::current()->wallMillis() * kMessageIdsPerMillisecond) {
    service_.on(kSendMessage, [this](const ReceivedFrame& request) { return sendRequest(request); });
    service_.on(kSyncMessages, [this](const ReceivedFrame& request) { return sync(request); });
}

// Three messages sent while the clock stands at 5000 get 5000, 5001 and 5002. Equal times would
// lose messages in sync, which resumes strictly after the last time served and could skip the
// second of a pair split between two pages.
int64_t MessageDesk::nextTime() {
    lastTime_ = std::max(Clock::current()->wallMillis(), lastTime_ + 1);
    return lastTime_;
}

std::vector<ServiceReply> MessageDesk::sendRequest(const ReceivedFrame& request) {
    const auto& body = request.packet.body;
    if (!body.is_object()) return answer(stateBody(kStateBadMessage, kBadMessageText));
    const auto sender = sessions_.accountOf(request);
    if (!sender) return answer(stateBody(kStateNoSession, kNoSessionText));
    const auto message = body.find("userMessage");
    if (message == body.end() || !message->is_object()) return answer(stateBody(kStateBadMessage, kBadMessageText));
    return answer(send(*sender, *message));
}

nlohmann::json MessageDesk::send(const std::string& sender, const nlohmann::json& message) {
    const std::string dialogId = textOf(message, "dialogId");
    const auto group = groupOf(dialogId);
    std::vector<std::string> recipients;
    if (group) {
        recipients = groups_.memberLoginNames(*group);
        // Membership is tested before the sender is taken off the list, since afterwards a member
        // and a stranger would look alike.
        if (std::find(recipients.begin(), recipients.end(), sender) == recipients.end()) {
            return stateBody(kStateNotMember, kNotMemberText);
        }
        std::erase(recipients, sender);
    } else if (dialogId.empty() || dialogId.starts_with(kGroupPrefix)) {
        return stateBody(kStateBadMessage, kBadMessageText);
    } else {
        recipients.push_back(dialogId);
    }

    // The recipient's copy: from the sender, unread, delivered.
    nlohmann::json copy = message;
    copy["messageType"] = group ? 2 : 1;
    copy["dialogId"] = group ? dialogId : sender;
    copy["contactInfos"] = nlohmann::json::array({{{"value", sender}, {"sendResult", 0}}});
    copy["direction"] = 2;
    copy["selfInfo"] = sender;
    copy["beenRead"] = 0;
    copy["sendingState"] = 0;
    int64_t id = 0;
    int64_t time = 0;
    {
        // Id, time and filing belong to one locked step: it keeps every recipient's list sorted by
        // time, which the binary search in sync relies on.
        std::lock_guard lock(mutex_);
        id = nextId_++;
        time = nextTime();
        copy["id"] = id;
        copy["sendTime"] = time;
        // Measured after the id and time are set, so the size covers the text as kept, and sync
        // need not serialise the message again.
        const size_t textSize = copy.dump().size();
        for (const auto& recipient : recipients) kept_[recipient].push_back({time, copy, textSize});
        sent_.push_back(message);
        nlohmann::json asSent = message;
        asSent.update({{"id", id}, {"sendTime", time}, {"selfInfo", sender}});
        accepted_[id] = {std::move(asSent), copy, recipients};
    }
    // Called with the mutex released, so a keeper may use the desk's locking methods without
    // deadlock.
    if (group && groupMessageKeeper_) groupMessageKeeper_(*group, sender, copy);
    // A set, so that a connection carrying several sessions of the recipients gets the push once.
    std::set<uint64_t> connections;
    for (const auto& session : sessions_.sessions()) {
        const bool recipient = std::find(recipients.begin(), recipients.end(), session.mobile) != recipients.end();
        if (recipient && !session.signedOut) connections.insert(session.connection);
    }
    for (const uint64_t connection : connections) {
        service_.pushTo(connection, kNotifyMessage, {{"userMessage", copy}, {"mute", 0}});
    }
    return {{"stateCode", 0},
            {"stateDesc", ""},
            {"serverTime", time},
            {"userMessageId", id},
            {"contactInfos", nlohmann::json::array({{{"value", dialogId}, {"sendResult", 0}, {"userMessageId", id}}})}};
}

std::vector<ServiceReply> MessageDesk::sync(const ReceivedFrame& request) {
    const auto& body = request.packet.body;
    const auto mobile = sessions_.accountOf(request);
    if (!mobile) return answer(stateBody(kStateNoSession, kNoSessionText));
    const auto since = body.find("lastSynchTime");
    // A missing or non-integer time counts as 0, which serves the account's copies from the
    // beginning.
    const int64_t last = since != body.end() && since->is_number_integer() ? since->get<int64_t>() : 0;
    nlohmann::json commands = nlohmann::json::array();
    // With nothing newer to serve, the client gets its own time back and its position does not
    // move.
    int64_t serverTime = last;
    bool more = false;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = kept_.find(*mobile); found != kept_.end()) {
            // Kept in the order of their times, which only grow.
            const auto& kept = found->second;
            // Finds the first copy strictly later than the client's time: with copies at 100, 101
            // and 102 and a last time of 101, only 102 is served.
            auto next = std::upper_bound(kept.begin(), kept.end(), last,
                                         [](int64_t time, const Kept& k) { return time < k.time; });
            size_t pageBytes = 0;
            for (; next != kept.end() && commands.size() < syncPageSize_; ++next) {
                // The first message skips the size test, so each page makes progress. With a limit
                // of 10 bytes and sizes 6 and 5, the page ends after the first, as 11 exceeds 10.
                if (!commands.empty() && pageBytes + next->textSize > syncPageBytes_) break;
                pageBytes += next->textSize;
                commands.push_back({{"action", 0}, {"serverRecId", next->message["id"]}, {"userMessage", next->message}});
                serverTime = next->time;
            }
            more = next != kept.end();
        }
    }
    // The order has to follow the answer, because the client needs the new serverSynchTime to ask
    // for the next page.
    if (more) service_.pushAfterAnswers(request.connection, kOrderSync, {{"synchType", kSyncTypeMessages}});
    return answer({{"stateCode", 0},
                   {"stateDesc", ""},
                   {"serverSynchTime", serverTime},
                   {"synchUserMessageCmds", std::move(commands)}});
}

std::vector<nlohmann::json> MessageDesk::keptFor(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> messages;
    if (const auto found = kept_.find(mobile); found != kept_.end()) {
        for (const auto& kept : found->second) messages.push_back(kept.message);
    }
    return messages;
}

std::vector<nlohmann::json> MessageDesk::sentMessages() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::optional<nlohmann::json> MessageDesk::messageSeenBy(const std::string& account, int64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = accepted_.find(id);
    if (found == accepted_.end()) return std::nullopt;
    const Accepted& accepted = found->second;
    // The sender is checked first, so someone who wrote to their own account sees the message as
    // sent, not the copy.
    if (accepted.asSent["selfInfo"] == account) return accepted.asSent;
    if (std::find(accepted.recipients.begin(), accepted.recipients.end(), account) != accepted.recipients.end()) {
        return accepted.copy;
    }
    return std::nullopt;
}

void MessageDesk::setSyncPageBytes(size_t bytes) {
    std::lock_guard lock(mutex_);
    syncPageBytes_ = bytes;
}

void MessageDesk::setSyncPageSize(size_t messages) {
    std::lock_guard lock(mutex_);
    // A page of zero messages would serve nothing yet still order another synchronisation, without
    // end.
    syncPageSize_ = std::max<size_t>(messages, 1);
}

}  // namespace quenta::service
