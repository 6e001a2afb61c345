#include "Core/Business/SingleDialogCache.h"

#include <algorithm>

#include "Platform/Foundation/ProcessState.h"

namespace quenta {

SingleDialogCache& SingleDialogCache::defaultDialogMsgCache() {
    static SingleDialogCache& cache = []() -> SingleDialogCache& {
        static SingleDialogCache instance;
        ProcessState::addReset(&instance, [] { instance.reset(); });
        return instance;
    }();
    return cache;
}

bool SingleDialogCache::isCurrent(const std::optional<std::string>& dialogId) const {
    return currentDialogId_ && dialogId && *currentDialogId_ == *dialogId;
}

namespace {
// The list's order: by date, messages of equal dates by id.
bool sortsBefore(const HVModelMessage& a, const HVModelMessage& b) {
    return std::pair(a.date.value_or(0), *a.msgID) < std::pair(b.date.value_or(0), *b.msgID);
}
}  // namespace

void SingleDialogCache::store(const Message& message, bool replace) {
    if (!message || !message->msgID) return;
    const auto [entry, added] = msgDict_.try_emplace(*message->msgID, message);
    if (!added && !replace) return;
    entry->second = message;
    if (!added || !sortedMsgList_) return forgetOrder();
    const Message* last = !arrivedAfter_.empty() ? &arrivedAfter_.back() : sortedMsgList_->empty() ? nullptr : &sortedMsgList_->back();
    if (last && !sortsBefore(**last, *message)) return forgetOrder();
    arrivedAfter_.push_back(message);
}

void SingleDialogCache::dropBeingStored(const Message& record) {
    std::erase_if(beingStored_, [&](const BeingStored& each) { return each.record == record; });
}

void SingleDialogCache::forgetOrder() {
    sortedMsgList_.reset();
    arrivedAfter_.clear();
}

SingleDialogCache::MessageList SingleDialogCache::getMessageList(const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) {
        currentDialogId_ = dialogId;
        msgDict_.clear();
        beingStored_.clear();
        forgetOrder();
        sortedMsgList_ = std::make_shared<const std::vector<Message>>();
        return sortedMsgList_;
    }
    if (!sortedMsgList_) {
        std::vector<Message> sorted;
        sorted.reserve(msgDict_.size());
        for (const auto& [id, message] : msgDict_) sorted.push_back(message);
        std::sort(sorted.begin(), sorted.end(), [](const Message& a, const Message& b) { return sortsBefore(*a, *b); });
        sortedMsgList_ = std::make_shared<const std::vector<Message>>(std::move(sorted));
    } else if (!arrivedAfter_.empty()) {
        std::vector<Message> extended;
        extended.reserve(sortedMsgList_->size() + arrivedAfter_.size());
        extended.insert(extended.end(), sortedMsgList_->begin(), sortedMsgList_->end());
        extended.insert(extended.end(), arrivedAfter_.begin(), arrivedAfter_.end());
        sortedMsgList_ = std::make_shared<const std::vector<Message>>(std::move(extended));
        arrivedAfter_.clear();
    }
    if (beingStored_.empty()) return sortedMsgList_;
    std::vector<Message> withOwn(sortedMsgList_->begin(), sortedMsgList_->end());
    for (const auto& each : beingStored_) withOwn.push_back(each.shown);
    return std::make_shared<const std::vector<Message>>(std::move(withOwn));
}

void SingleDialogCache::makeModels(const std::vector<Message>& messages, const std::optional<std::string>& dialogId) const {
    ModelMaker maker;
    std::vector<Message> arriving;
    {
        std::lock_guard lock(mutex_);
        maker = modelMaker_;
        if (!maker || !currentDialogId_) return;
        for (const auto& message : messages) {
            if (!message || message->chatData || !message->msgID || msgDict_.contains(*message->msgID)) continue;
            if ((dialogId ? *dialogId : message->dialogId.value_or("")) == *currentDialogId_) arriving.push_back(message);
        }
    }
    for (const auto& message : arriving) maker(message);
}

void SingleDialogCache::setModelMaker(ModelMaker maker) {
    std::lock_guard lock(mutex_);
    modelMaker_ = std::move(maker);
}

bool SingleDialogCache::addMessage(const Message& message, const std::string& dialogId) {
    makeModels({message}, dialogId);
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return false;
    dropBeingStored(message);
    store(message, false);
    return true;
}

void SingleDialogCache::addBeingStored(const Message& record) {
    if (!record) return;
    auto shown = std::make_shared<HVModelMessage>(*record);
    std::lock_guard lock(mutex_);
    if (isCurrent(record->dialogId)) beingStored_.push_back({record, std::move(shown)});
}

void SingleDialogCache::forgetBeingStored(const Message& record) {
    std::lock_guard lock(mutex_);
    dropBeingStored(record);
}

void SingleDialogCache::addMessages(const std::vector<Message>& messages) {
    makeModels(messages, std::nullopt);
    std::lock_guard lock(mutex_);
    for (const auto& message : messages) {
        if (message && isCurrent(message->dialogId)) store(message, false);
    }
}

void SingleDialogCache::addMessages(const std::vector<Message>& messages, const std::string& dialogId) {
    makeModels(messages, dialogId);
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    for (const auto& message : messages) store(message, false);
}

void SingleDialogCache::updateMessage(const Message& message) {
    std::lock_guard lock(mutex_);
    if (message && isCurrent(message->dialogId)) store(message, true);
}

void SingleDialogCache::removeMessage(int64_t msgId, const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    msgDict_.erase(msgId);
    forgetOrder();
}

void SingleDialogCache::removeAllMessage(const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    msgDict_.clear();
    beingStored_.clear();
    forgetOrder();
}

void SingleDialogCache::reset() {
    std::lock_guard lock(mutex_);
    currentDialogId_.reset();
    msgDict_.clear();
    beingStored_.clear();
    forgetOrder();
}

std::optional<std::string> SingleDialogCache::currentDialogId() const {
    std::lock_guard lock(mutex_);
    return currentDialogId_;
}

}  // namespace quenta
