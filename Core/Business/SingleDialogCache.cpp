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

void SingleDialogCache::store(const Message& message) {
    if (!message || !message->msgID) return;
    msgDict_[*message->msgID] = message;
    sortedMsgList_.reset();
}

SingleDialogCache::MessageList SingleDialogCache::getMessageList(const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) {
        currentDialogId_ = dialogId;
        msgDict_.clear();
        sortedMsgList_ = std::make_shared<const std::vector<Message>>();
        return sortedMsgList_;
    }
    if (!sortedMsgList_) {
        std::vector<Message> sorted;
        sorted.reserve(msgDict_.size());
        for (const auto& [id, message] : msgDict_) sorted.push_back(message);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Message& a, const Message& b) { return a->date.value_or(0) < b->date.value_or(0); });
        sortedMsgList_ = std::make_shared<const std::vector<Message>>(std::move(sorted));
    }
    return sortedMsgList_;
}

bool SingleDialogCache::addMessage(const Message& message, const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return false;
    store(message);
    return true;
}

void SingleDialogCache::addMessages(const std::vector<Message>& messages) {
    std::lock_guard lock(mutex_);
    for (const auto& message : messages) {
        if (message && isCurrent(message->dialogId)) store(message);
    }
}

void SingleDialogCache::addMessages(const std::vector<Message>& messages, const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    for (const auto& message : messages) store(message);
}

void SingleDialogCache::updateMessage(const Message& message) {
    std::lock_guard lock(mutex_);
    if (message && isCurrent(message->dialogId)) store(message);
}

void SingleDialogCache::removeMessage(int64_t msgId, const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    msgDict_.erase(msgId);
    sortedMsgList_.reset();
}

void SingleDialogCache::removeAllMessage(const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    msgDict_.clear();
    sortedMsgList_.reset();
}

void SingleDialogCache::reset() {
    std::lock_guard lock(mutex_);
    currentDialogId_.reset();
    msgDict_.clear();
    sortedMsgList_.reset();
}

std::optional<std::string> SingleDialogCache::currentDialogId() const {
    std::lock_guard lock(mutex_);
    return currentDialogId_;
}

}  // namespace quenta
