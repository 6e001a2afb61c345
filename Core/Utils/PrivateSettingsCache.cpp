/*
 * Answers a setting from the held texts, then the cached ones, then the store. missMutex_ is taken
 * before mutex_ and kept through the store read, while mutex_ covers only short looks at the
 * members, so a hit, a reset or an invalidation does not wait for a slow store.
 */
#include "Core/Utils/PrivateSettingsCache.h"

namespace quenta {

void PrivateSettingsCache::reset() {
    std::lock_guard lock(mutex_);
    values_.emplace();
    ++generation_;
}

std::optional<std::string> PrivateSettingsCache::knownLocked(const std::string& key) const {
    if (const auto found = held_.find(key); found != held_.end()) return found->second.text;
    if (!values_) return std::nullopt;
    const auto found = values_->find(key);
    return found == values_->end() ? std::nullopt : std::optional(found->second);
}

std::string PrivateSettingsCache::get(const std::string& key, const StoreReader& readStore) {
    {
        std::lock_guard lock(mutex_);
        if (std::optional<std::string> text = knownLocked(key)) return *text;
    }
    std::lock_guard miss(missMutex_);
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        // Another thread may have read the key while this one waited.
        if (std::optional<std::string> text = knownLocked(key)) return *text;
        generation = generation_;
    }
    std::string text = readStore(key).value_or(std::string());
    std::lock_guard lock(mutex_);
    // A read begun at generation 5 that ends at 6 was overtaken by a reset or an invalidation: the
    // caller still gets its text, but the cache does not keep it.
    if (values_ && generation == generation_) values_->emplace(key, text);
    return text;
}

void PrivateSettingsCache::invalidate(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_) values_->erase(key);
    ++generation_;
}

uint64_t PrivateSettingsCache::hold(const std::string& key, std::string text) {
    std::lock_guard lock(mutex_);
    held_[key] = {std::move(text), ++holdings_};
    return holdings_;
}

void PrivateSettingsCache::letGo(const std::string& key, uint64_t holding) {
    std::lock_guard lock(mutex_);
    // After two holds of one key numbered 1 and 2, letting go of 1 changes nothing, since the
    // entry now carries 2; the newer write's text stays.
    if (const auto found = held_.find(key); found != held_.end() && found->second.holding == holding) held_.erase(found);
}

std::optional<std::string> PrivateSettingsCache::held(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    return found == held_.end() ? std::nullopt : std::optional(found->second.text);
}

}  // namespace quenta
