/*
 * Keeps each group's messages in a map ordered by server id and answers the requests members make
 * on them. Messages come in through addMessage or keepSent; a request is first checked against the
 * session, and mostly against group membership, then reads or changes the archive under `mutex_`.
 * The welcome set holds ids only, and each must have its message in the same group, so pinning
 * checks for the message and deleting drops both. Some methods ask GroupDesk about membership
 * while holding `mutex_`, so the lock order is this desk first, then GroupDesk.
 */
#include "tools/local-service/GroupArchiveDesk.h"

#include <algorithm>

#include "tools/local-service/BodyValue.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {

// Entries that are not integers are dropped silently, so one bad id does not fail the whole
// request.
std::vector<int64_t> idsOf(const nlohmann::json& body, const char* key) {
    std::vector<int64_t> ids;
    for (const auto& id : bodyValue(body, key, nlohmann::json::array())) {
        if (id.is_number_integer()) ids.push_back(id.get<int64_t>());
    }
    return ids;
}

// groupOfDialog cuts off four characters for this prefix, and GroupDesk::bodyOf writes the same
// text into a group's "dialogId", so the three have to change together.
constexpr const char* kDialogPrefix = "Qun-";
constexpr const char* kVoiceMimeType = "voice";

// The resource id decides whether there is an attachment at all; the MIME type only sorts it. With
// a resource id, "image/png" gives "image", "voice" gives an empty string, and "application/pdf"
// or a missing type gives "doc".
std::string attachmentTypeOf(const nlohmann::json& message) {
    if (bodyValue(message, "attachmentResId", std::string()).empty()) return {};
    const std::string mimeType = bodyValue(message, "mimeType", std::string());
    if (mimeType.starts_with("image/")) return "image";
    return mimeType == kVoiceMimeType ? std::string() : "doc";
}

}  // namespace

// The handlers capture `this`, so the desk has to outlive the service's calls to them. Commands
// that differ in one respect share a method and are told apart by its flag.
GroupArchiveDesk::GroupArchiveDesk(LocalService& service, SessionDesk& sessions, GroupDesk& groups)
    : service_(service), sessions_(sessions), groups_(groups) {
    service_.on(9113, [this](const ReceivedFrame& request) { return pinWelcome(request, true); });
    service_.on(9114, [this](const ReceivedFrame& request) { return pinWelcome(request, false); });
    service_.on(9115, [this](const ReceivedFrame& request) { return listWelcome(request); });
    service_.on(5110, [this](const ReceivedFrame& request) { return deleteMessages(request, false); });
    service_.on(5111, [this](const ReceivedFrame& request) { return deleteMessages(request, true); });
    service_.on(5113, [this](const ReceivedFrame& request) { return deleteConversation(request); });
    service_.on(5107, [this](const ReceivedFrame& request) { return countBySender(request); });
    service_.on(5108, [this](const ReceivedFrame& request) { return earlierBySender(request); });
    service_.on(5112, [this](const ReceivedFrame& request) { return smsStatus(request); });
    service_.on(5104, [this](const ReceivedFrame& request) { return page(request, true); });
    service_.on(5105, [this](const ReceivedFrame& request) { return page(request, false); });
    // How many of the group's messages carry an attachment of the type asked for.
    service_.on(5109, [this](const ReceivedFrame& request) {
        const nlohmann::json& body = request.packet.body;
        const int64_t groupId = groupOfDialog(body);
        if (auto refusal = refusalFor(request, groupId); !refusal.empty()) return refusal;
        // A request that names no type compares with the empty string, and so counts the messages
        // stored without an attachment type.
        const std::string attachmentType = bodyValue(body, "attachmentType", std::string());
        int64_t count = 0;
        std::lock_guard lock(mutex_);
        // The lookup creates an empty entry for a group with no messages yet, which then counts 0.
        for (const auto& [id, stored] : archive_[groupId].messages)
            count += bodyValue(stored.body, "attachmentType", std::string()) == attachmentType;
        return DeskReply::success({{"count", count}});
    });
}

// Overwrites any "dialogId" the message brought, so it matches the group it is filed under. A
// message with an id already kept in the group replaces the old one, and a pin on that id stays.
void GroupArchiveDesk::addMessage(int64_t groupId, const std::string& sender, nlohmann::json message) {
    message["dialogId"] = kDialogPrefix + std::to_string(groupId);
    std::lock_guard lock(mutex_);
    // Read before the body is moved into the map on the next line.
    const int64_t id = bodyValue(message, "id", int64_t{0});
    archive_[groupId].messages[id] = {sender, std::move(message)};
}

// The type is written into the body because page and the count of 5109 filter on that stored
// field, not on the MIME type. When none is derived, the message is left as it came.
void GroupArchiveDesk::keepSent(int64_t groupId, const std::string& sender, nlohmann::json message) {
    if (const std::string type = attachmentTypeOf(message); !type.empty()) message["attachmentType"] = type;
    addMessage(groupId, sender, std::move(message));
}

// Looks through the groups in id order and passes over those the account is not in, since the same
// id could also be filed under a group it does belong to.
std::optional<nlohmann::json> GroupArchiveDesk::messageSeenBy(const std::string& account, int64_t id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [groupId, group] : archive_) {
        const auto found = group.messages.find(id);
        if (found == group.messages.end() || !groups_.isMember(groupId, account)) continue;
        nlohmann::json message = found->second.body;
        // Set on the copy only; the stored body stays without it, as the sender is kept beside it.
        message["selfInfo"] = found->second.sender;
        return message;
    }
    return std::nullopt;
}

// Replaces the whole earlier list. The message itself need not be in the archive.
void GroupArchiveDesk::setSmsStatus(int64_t messageId, std::vector<nlohmann::json> statusList) {
    std::lock_guard lock(mutex_);
    smsStatus_[messageId] = std::move(statusList);
}

// Ids come in ascending order, oldest message first. An unknown group gives an empty list and,
// unlike a lookup with `[]`, leaves no entry behind.
std::vector<int64_t> GroupArchiveDesk::messageIds(int64_t groupId) const {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> ids;
    if (const auto found = archive_.find(groupId); found != archive_.end()) {
        for (const auto& [id, stored] : found->second.messages) ids.push_back(id);
    }
    return ids;
}

// Returns a copy made under the lock, so the caller can walk it while handlers go on pinning.
std::set<int64_t> GroupArchiveDesk::welcomeMessageIds(int64_t groupId) const {
    std::lock_guard lock(mutex_);
    const auto found = archive_.find(groupId);
    return found == archive_.end() ? std::set<int64_t>() : found->second.welcome;
}

// In the order the requests came; a conversation deleted twice is listed twice.
std::vector<std::string> GroupArchiveDesk::deletedConversations() const {
    std::lock_guard lock(mutex_);
    return deletedConversations_;
}

// "Qun-42" gives 42. Another prefix, text that is no number, or a number too large for stoll gives
// 0, which callers hand on to refusalFor like any other id.
int64_t GroupArchiveDesk::groupOfDialog(const nlohmann::json& body) {
    const std::string dialog = bodyValue(body, "dialogId", std::string());
    if (dialog.rfind(kDialogPrefix, 0) != 0) return 0;
    try {
        return std::stoll(dialog.substr(4));
    } catch (const std::exception&) {
        return 0;
    }
}

// Callers go on only when the result is empty. An unknown or dismissed group is refused as "not a
// member", because isMember is false for both.
std::vector<ServiceReply> GroupArchiveDesk::refusalFor(const ReceivedFrame& request, int64_t groupId) const {
    const auto mobile = sessions_.accountOf(request);
    if (!mobile) return DeskReply::refusal(GroupDesk::kStateNoSession, GroupDesk::kNoSessionText);
    if (!groups_.isMember(groupId, *mobile)) {
        return DeskReply::refusal(GroupDesk::kStateNotMember, GroupDesk::kNotMemberText);
    }
    return {};
}

std::vector<ServiceReply> GroupArchiveDesk::pinWelcome(const ReceivedFrame& request, bool pin) {
    const int64_t groupId = bodyValue(request.packet.body, "qunId", int64_t{0});
    if (auto refusal = refusalFor(request, groupId); !refusal.empty()) return refusal;
    const int64_t messageId = bodyValue(request.packet.body, "messageId", int64_t{0});
    std::lock_guard lock(mutex_);
    Group& group = archive_[groupId];
    // Keeps the rule that every welcome id has its message in this group, which listWelcome relies
    // on.
    if (!group.messages.count(messageId)) return DeskReply::refusal(kStateNoMessage, kNoMessageText);
    // Working on a set, pinning twice or unpinning a message that was not pinned still succeeds.
    if (pin) {
        group.welcome.insert(messageId);
    } else {
        group.welcome.erase(messageId);
    }
    return DeskReply::success();
}

std::vector<ServiceReply> GroupArchiveDesk::listWelcome(const ReceivedFrame& request) {
    const int64_t groupId = bodyValue(request.packet.body, "qunId", int64_t{0});
    if (auto refusal = refusalFor(request, groupId); !refusal.empty()) return refusal;
    nlohmann::json list = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    Group& group = archive_[groupId];
    // `at` throws for an id without a message, so whatever removes a message must also remove its
    // welcome id. The list runs from the lowest id up.
    for (const int64_t id : group.welcome) list.push_back(group.messages.at(id).body);
    return DeskReply::success({{"userMessageList", std::move(list)}});
}

// The request names no group, so each id is looked up in every group the account is a present
// member of. Ids found nowhere, or only in other groups, are skipped and the answer is still
// success.
std::vector<ServiceReply> GroupArchiveDesk::deleteMessages(const ReceivedFrame& request, bool documentsOnly) {
    const auto mobile = sessions_.accountOf(request);
    if (!mobile) return DeskReply::refusal(GroupDesk::kStateNoSession, GroupDesk::kNoSessionText);
    const std::vector<int64_t> ids = idsOf(request.packet.body, "userMessageIdList");
    std::lock_guard lock(mutex_);
    for (auto& [groupId, group] : archive_) {
        if (!groups_.isMember(groupId, *mobile)) continue;
        for (const int64_t id : ids) {
            const auto found = group.messages.find(id);
            if (found == group.messages.end()) continue;
            // For documents the message stays and loses only its attachment fields. Without
            // "attachmentType" it no longer turns up in pages or counts of that type.
            if (documentsOnly) {
                for (const char* key : {"attachmentResId", "attachmentName", "mimeType", "attachmentType"}) {
                    found->second.body.erase(key);
                }
                found->second.body["contentType"] = 0;
            } else {
                group.messages.erase(found);
                // Without this, a deleted welcome message would make listWelcome throw.
                group.welcome.erase(id);
            }
        }
    }
    return DeskReply::success();
}

// Only notes the dialog id; nothing is taken out of the archive, and no group membership is asked
// for.
std::vector<ServiceReply> GroupArchiveDesk::deleteConversation(const ReceivedFrame& request) {
    if (!sessions_.accountOf(request)) {
        return DeskReply::refusal(GroupDesk::kStateNoSession, GroupDesk::kNoSessionText);
    }
    std::lock_guard lock(mutex_);
    deletedConversations_.push_back(bodyValue(request.packet.body, "dialogId", std::string()));
    return DeskReply::success();
}

std::vector<ServiceReply> GroupArchiveDesk::countBySender(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const int64_t groupId = groupOfDialog(body);
    if (auto refusal = refusalFor(request, groupId); !refusal.empty()) return refusal;
    const std::string sender = bodyValue(body, "loginName", std::string());
    const int64_t type = bodyValue(body, "type", int64_t{0});
    int64_t count = 0;
    std::lock_guard lock(mutex_);
    for (const auto& [id, stored] : archive_[groupId].messages) {
        // Type 0 asks for every message of the member.
        count += stored.sender == sender && (type == 0 || bodyValue(stored.body, "messageType", int64_t{0}) == type);
    }
    return DeskReply::success({{"count", count}});
}

// Walks from the newest message down and stops once the page is full. If the member wrote 3, 5 and
// 8, asking for 1 before 8 returns 5; a `before` of 0 starts at the newest.
std::vector<ServiceReply> GroupArchiveDesk::earlierBySender(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const int64_t groupId = groupOfDialog(body);
    if (auto refusal = refusalFor(request, groupId); !refusal.empty()) return refusal;
    const std::string sender = bodyValue(body, "loginName", std::string());
    const int64_t before = bodyValue(body, "userMessageId", int64_t{0});
    const int64_t asked = bodyValue(body, "count", int64_t{0});
    // A missing, zero or negative count takes the default size before the cast, as a negative
    // value would become a huge size_t.
    const auto count = static_cast<size_t>(asked > 0 ? asked : kSenderPageSize);
    nlohmann::json list = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    const auto& messages = archive_[groupId].messages;
    for (auto it = messages.rbegin(); it != messages.rend() && list.size() < count; ++it) {
        if (it->second.sender == sender && (before == 0 || it->first < before)) list.push_back(it->second.body);
    }
    return DeskReply::success({{"userMessages", std::move(list)}});
}

// Needs only a signed-in account. A message whose states were set to an empty list is answered
// with that list; one never set is refused.
std::vector<ServiceReply> GroupArchiveDesk::smsStatus(const ReceivedFrame& request) {
    if (!sessions_.accountOf(request)) {
        return DeskReply::refusal(GroupDesk::kStateNoSession, GroupDesk::kNoSessionText);
    }
    const int64_t id = bodyValue(request.packet.body, "userMessageId", int64_t{0});
    std::lock_guard lock(mutex_);
    const auto found = smsStatus_.find(id);
    if (found == smsStatus_.end()) return DeskReply::refusal(kStateNoMessage, kNoMessageText);
    return DeskReply::success({{"simpleSmsSendStatusList", found->second}});
}

std::vector<ServiceReply> GroupArchiveDesk::page(const ReceivedFrame& request, bool earlier) {
    const nlohmann::json& body = request.packet.body;
    const int64_t groupId = groupOfDialog(body);
    if (auto refusal = refusalFor(request, groupId); !refusal.empty()) return refusal;
    const int64_t from = bodyValue(body, "userMessageId", int64_t{0});
    const int64_t count = bodyValue(body, "count", int64_t{0});
    const std::string attachmentType = bodyValue(body, "attachmentType", std::string());
    // An empty type lets every message through.
    auto wanted = [&](const Stored& stored) {
        return attachmentType.empty() || bodyValue(stored.body, "attachmentType", std::string()) == attachmentType;
    };
    nlohmann::json list = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    const auto& messages = archive_[groupId].messages;
    // A `count` of 0 gives an empty page in this direction, while for newer messages it means no
    // limit.
    if (earlier) {
        // Newest first, below `from` (from the newest when 0), at most `count`.
        for (auto it = messages.rbegin(); it != messages.rend() && static_cast<int64_t>(list.size()) < count; ++it) {
            if ((from == 0 || it->first < from) && wanted(it->second)) list.push_back(it->second.body);
        }
    } else {
        // Every newer one (`count` 0), or at most `count`, newest first.
        for (auto it = messages.rbegin(); it != messages.rend() && it->first > from; ++it) {
            if (wanted(it->second)) list.push_back(it->second.body);
        }
        // Cut after filtering, so `count` applies to wanted messages only. With 6 to 9 stored,
        // `from` 5 and `count` 2, the list is 9, 8, 7, 6 and becomes 9, 8.
        if (count > 0 && static_cast<int64_t>(list.size()) > count) list.erase(list.begin() + count, list.end());
    }
    return DeskReply::success({{"userMessages", std::move(list)}});
}

}  // namespace quenta::service
