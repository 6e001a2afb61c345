#include "Core/Business/HVPersonalMsgGroupCache.h"

namespace quenta {

HVPersonalMsgGroupCache::Conversation HVPersonalMsgGroupCache::get(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    const auto found = conversations_.find(mobile);
    return found == conversations_.end() ? nullptr : found->second;
}

HVPersonalMsgGroupCache::Conversation HVPersonalMsgGroupCache::getOrMake(const std::string& mobile, const Make& make) {
    std::lock_guard lock(mutex_);
    auto& slot = conversations_[mobile];
    if (!slot) slot = make();
    return slot;
}

void HVPersonalMsgGroupCache::modify(const std::string& mobile, const Make& make, const Change& change) {
    std::lock_guard lock(mutex_);
    auto& slot = conversations_[mobile];
    if (!slot) slot = make();
    auto copy = std::make_shared<HVModelPersonalMsgGroup>(*slot);
    if (change(*copy)) slot = std::move(copy);
}

void HVPersonalMsgGroupCache::modifyCached(const std::string& mobile, const Change& change) {
    std::lock_guard lock(mutex_);
    const auto found = conversations_.find(mobile);
    if (found == conversations_.end()) return;
    auto copy = std::make_shared<HVModelPersonalMsgGroup>(*found->second);
    if (change(*copy)) found->second = std::move(copy);
}

void HVPersonalMsgGroupCache::remove(const std::string& mobile) {
    std::lock_guard lock(mutex_);
    conversations_.erase(mobile);
}

std::vector<HVPersonalMsgGroupCache::Conversation> HVPersonalMsgGroupCache::all() const {
    std::lock_guard lock(mutex_);
    std::vector<Conversation> list;
    list.reserve(conversations_.size());
    for (const auto& [mobile, conversation] : conversations_) list.push_back(conversation);
    return list;
}

void HVPersonalMsgGroupCache::replaceAll(Conversations conversations) {
    std::lock_guard lock(mutex_);
    conversations_ = std::move(conversations);
}

}  // namespace quenta
