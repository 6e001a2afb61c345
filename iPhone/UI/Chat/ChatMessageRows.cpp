#include "iPhone/UI/Chat/ChatMessageRows.h"

#include <cstdint>
#include <unordered_map>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "iPhone/UI/Shared/HVChatData.h"

namespace quenta {

bool ChatMessageRows::hasSender(const HVModelMessage& message) { return message.address && !message.address->empty(); }

int64_t ChatMessageRows::identityOf(const Message& message) {
    if (message->msgID && *message->msgID > 0) return *message->msgID;
    return -static_cast<int64_t>(reinterpret_cast<intptr_t>(message.get()));
}

namespace {
// A model made before its message had a server id learns it, and the message's send state; a
// shown model is unchecked.
void readyModel(const HVModelMessage& message, HVChatData& model) {
    if (message.serverID.value_or(0) > 0 && model.serverID == 0) model.serverID = *message.serverID;
    if (message.state) model.sendState = message.sendState();
    model.isChecked = false;
}
}  // namespace

ChatMessageRows::Message ChatMessageRows::prepare(const Message& message) {
    // The record is shared with the threads that store it: the cache marks it read.
    Message shown = message->readed == 1 ? message : HVUserMessageBuzManager::defaultDialogMsgCache().markRead(message);
    if (shown->chatData) readyModel(*shown, *shown->chatData);
    return shown;
}

std::shared_ptr<HVChatData> ChatMessageRows::modelOf(const Message& message) {
    if (message->chatData) return message->chatData;
    auto model = HVChatData::ofOpenConversation(message);
    if (model) readyModel(*message, *model);
    return model;
}

std::shared_ptr<HVChatData> ChatMessageRows::madeModelOf(const Message& message) {
    if (message->chatData) return message->chatData;
    auto model = HVChatData::madeOfOpenConversation(message);
    if (model) readyModel(*message, *model);
    return model;
}

const ChatMessageRows::Row* ChatMessageRows::Shown::find(int64_t identity) {
    // Messages mostly come in the order they are shown, new ones after them: each is first looked
    // for at the row after the last one found, and all rows are indexed only when that misses.
    if (next_ < rows_.size() && identityOf(rows_[next_].message) == identity) return &rows_[next_++];
    if (next_ == rows_.size()) return nullptr;
    if (byIdentity_.empty()) {
        byIdentity_.reserve(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) byIdentity_.emplace(identityOf(rows_[i].message), i);
    }
    const auto found = byIdentity_.find(identity);
    if (found == byIdentity_.end()) return nullptr;
    next_ = found->second + 1;
    return &rows_[found->second];
}

ChatMessageRows::Row ChatMessageRows::rowOf(const Message& listed, const Row* before, const Row* previous) {
    const Message message = prepare(listed);
    const int64_t date = message->date.value_or(0);
    std::string day, time;
    if (before && before->date == date) {
        day = before->day;
        time = before->time;
    } else {
        day = message->dateStr();
        time = message->timeStr();
    }
    std::string dayText = previous && previous->day == day ? std::string() : day;
    return {message, std::move(dayText), std::move(day), std::move(time), date};
}

std::vector<ChatMessageRows::Row> ChatMessageRows::rowsOf(const std::vector<Message>& messages) const {
    Shown shown(rows_);
    std::vector<Row> rows;
    rows.reserve(messages.size());
    for (const auto& message : messages) {
        if (!message) continue;
        rows.push_back(rowOf(message, shown.find(identityOf(message)), rows.empty() ? nullptr : &rows.back()));
    }
    return rows;
}

std::optional<ChatMessageRows::Change> ChatMessageRows::append(const std::vector<Message>& messages) {
    // The shown rows must be the list's first messages, the same ones with the same send times:
    // then no shown row looks different (its day text, neighbours and model are what they were).
    auto next = messages.begin();
    for (const Row& row : rows_) {
        while (next != messages.end() && !*next) ++next;
        if (next == messages.end() || *next != row.message || (*next)->date.value_or(0) != row.date) return std::nullopt;
        // A row whose record the cache replaced by a read copy looks different.
        if (prepare(*next++) != row.message) return std::nullopt;
    }
    Change change;
    for (; next != messages.end(); ++next) {
        if (!*next) continue;
        change.inserted.push_back(size());
        rows_.push_back(rowOf(*next, nullptr, rows_.empty() ? nullptr : &rows_.back()));
    }
    return change;
}

ChatMessageRows::Look ChatMessageRows::lookOf(const std::vector<Row>& rows, size_t i) {
    const HVModelMessage& message = *rows[i].message;
    return {rows[i].dayText, message.chatData.get(), message.state.value_or(0), message.serverID.value_or(0), i == 0,
            i > 0 && hasSender(*rows[i - 1].message)};
}

ChatMessageRows::Change ChatMessageRows::take(const std::vector<Message>& messages) {
    if (auto appended = append(messages)) return std::move(*appended);
    return replaceWith(rowsOf(messages));
}

ChatMessageRows::Change ChatMessageRows::remove(const std::set<int64_t>& msgIds) {
    std::vector<Message> kept;
    for (const auto& row : rows_)
        if (!msgIds.contains(identityOf(row.message))) kept.push_back(row.message);
    return replaceWith(rowsOf(kept));
}

int ChatMessageRows::rowOf(int64_t msgId) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (identityOf(rows_[i].message) == msgId) return static_cast<int>(i);
    return -1;
}

ChatMessageRows::Change ChatMessageRows::replaceWith(std::vector<Row> rows) {
    Change change;
    // Rows only came, or only went: the shorter list must be the longer one with rows left out.
    const bool growing = rows.size() >= rows_.size();
    const auto& longer = growing ? rows : rows_;
    const auto& shorter = growing ? rows_ : rows;
    std::vector<int> extra;
    std::vector<std::pair<int, int>> kept;  // (row before, row after)
    kept.reserve(shorter.size());
    size_t s = 0;
    for (size_t l = 0; l < longer.size(); ++l) {
        if (s < shorter.size() && identityOf(longer[l].message) == identityOf(shorter[s].message)) {
            kept.emplace_back(growing ? static_cast<int>(s) : static_cast<int>(l),
                              growing ? static_cast<int>(l) : static_cast<int>(s));
            ++s;
        } else {
            extra.push_back(static_cast<int>(l));
        }
    }
    if (s != shorter.size()) {
        change.whole = true;
    } else {
        (growing ? change.inserted : change.deleted) = std::move(extra);
        for (const auto& [old, now] : kept)
            if (!(lookOf(rows_, static_cast<size_t>(old)) == lookOf(rows, static_cast<size_t>(now))))
                change.reloaded.push_back(now);
    }
    rows_ = std::move(rows);
    return change;
}

}  // namespace quenta
