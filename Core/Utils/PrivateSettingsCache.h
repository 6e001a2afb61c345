#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace quenta {

// The memory cache of the signed-in user's private settings, safe to use from any thread.
// It does not exist until the first reset(); until then every read goes to the store and
// nothing is kept. A key is read from the store at most once between two resets: misses are
// read one at a time. A key dropped while its store read is under way (a write) keeps that
// read's older text out of the cache.
class PrivateSettingsCache {
public:
    using StoreReader = std::function<std::optional<std::string>(const std::string& key)>;

    // Creates the cache when there is none and empties it.
    void reset();
    // The cached text, else the store's text (the empty text when the store has none), cached
    // when the cache exists.
    std::string get(const std::string& key, const StoreReader& readStore);
    // Drops the key's cached text (before or after the store is written).
    void invalidate(const std::string& key);

private:
    std::optional<std::string> cached(const std::string& key) const;

    mutable std::mutex mutex_;  // guards values_ and generation_
    std::mutex missMutex_;      // one store read at a time
    std::optional<std::map<std::string, std::string>> values_;
    uint64_t generation_ = 0;   // moves on every reset and invalidation
};

}  // namespace quenta
