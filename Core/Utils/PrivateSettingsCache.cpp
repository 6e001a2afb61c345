#include "Core/Utils/PrivateSettingsCache.h"

namespace quenta {

void PrivateSettingsCache::reset() {
    std::lock_guard lock(mutex_);
    values_.emplace();
    ++generation_;
}

std::optional<std::string> PrivateSettingsCache::cached(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (!values_) return std::nullopt;
    const auto it = values_->find(key);
    if (it == values_->end()) return std::nullopt;
    return it->second;
}

std::string PrivateSettingsCache::get(const std::string& key, const StoreReader& readStore) {
    if (std::optional<std::string> text = cached(key)) return *text;
    std::lock_guard miss(missMutex_);
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (values_) {
            // Another thread may have read the key while this one waited.
            if (const auto it = values_->find(key); it != values_->end()) return it->second;
        }
        generation = generation_;
    }
    std::string text = readStore(key).value_or(std::string());
    std::lock_guard lock(mutex_);
    if (values_ && generation == generation_) values_->emplace(key, text);
    return text;
}

void PrivateSettingsCache::invalidate(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_) values_->erase(key);
    ++generation_;
}

}  // namespace quenta
