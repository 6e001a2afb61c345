/*
 * Keeps conversation records in a map by mobile and changes one by swapping in an altered copy.
 * Each change to the map also drops the shared list, which `all` rebuilds when next asked. `make`
 * and `change` run while the mutex is held, so neither may call back into the cache.
 */
#include "Core/Business/HVPersonalMsgGroupCache.h"

namespace quenta {

namespace {

// A made record, with its contact looked up before anyone else sees it.
HVPersonalMsgGroupCache::Conversation madeBy(const HVPersonalMsgGroupCache::Make& make) {
    // `make` must answer a record, as it is used at once.
    auto made = make();
    made->getContact();
    return made;
}

}  // namespace

HVPersonalMsgGroupCache::Conversation HVPersonalMsgGroupCache::get(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    const auto found = conversations_.find(mobile);
    return found == conversations_.end() ? nullptr : found->second;
}

HVPersonalMsgGroupCache::Conversation HVPersonalMsgGroupCache::getOrMake(const std::string& mobile, const Make& make) {
    std::lock_guard lock(mutex_);
    auto& slot = conversations_[mobile];
    if (!slot) {
        slot = madeBy(make);
        // Only an added record outdates the list; a hit leaves it shared.
        list_.reset();
    }
    return slot;
}

void HVPersonalMsgGroupCache::modify(const std::string& mobile, const Make& make, const Change& change) {
    std::lock_guard lock(mutex_);
    auto& slot = conversations_[mobile];
    if (!slot) {
        slot = madeBy(make);
        list_.reset();
    }
    auto copy = std::make_shared<HVModelPersonalMsgGroup>(*slot);
    // On false the copy is discarded, but a record just made above stays cached.
    if (change(*copy)) {
        slot = std::move(copy);
        list_.reset();
    }
}

void HVPersonalMsgGroupCache::modifyCached(const std::string& mobile, const Change& change) {
    std::lock_guard lock(mutex_);
    // `find` rather than `[]`, so that an unknown mobile gains no entry.
    const auto found = conversations_.find(mobile);
    if (found == conversations_.end()) return;
    auto copy = std::make_shared<HVModelPersonalMsgGroup>(*found->second);
    if (change(*copy)) {
        found->second = std::move(copy);
        list_.reset();
    }
}

void HVPersonalMsgGroupCache::remove(const std::string& mobile) {
    std::lock_guard lock(mutex_);
    if (conversations_.erase(mobile) > 0) list_.reset();
}

HVPersonalMsgGroupCache::ConversationList HVPersonalMsgGroupCache::all() const {
    std::lock_guard lock(mutex_);
    if (!list_) {
        auto list = std::make_shared<std::vector<Conversation>>();
        list->reserve(conversations_.size());
        for (const auto& [mobile, conversation] : conversations_) list->push_back(conversation);
        // Resetting `list_` later frees only the cache's hold; readers keep their list.
        list_ = std::move(list);
    }
    return list_;
}

void HVPersonalMsgGroupCache::replaceAll(Conversations conversations) {
    // Done before locking, while the map belongs to this call alone, so readers do not wait for
    // the lookups.
    for (const auto& [mobile, conversation] : conversations) conversation->getContact();
    std::lock_guard lock(mutex_);
    conversations_ = std::move(conversations);
    list_.reset();
}

}  // namespace quenta
