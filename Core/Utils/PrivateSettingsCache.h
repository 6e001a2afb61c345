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
// read's older text out of the cache. A value held for a write under way answers every get() of
// its key, before the cache and the store, until the write ends.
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
    // Holds the text for the key's write under way; answers the number that lets it go.
    uint64_t hold(const std::string& key, std::string text);
    // Lets the held text go once its write has ended, unless a later one replaced it.
    void letGo(const std::string& key, uint64_t holding);
    // The text held for the key, none when no write is under way.
    std::optional<std::string> held(const std::string& key) const;

private:
    // The held text, else the cached one; none for a miss. Called under mutex_.
    std::optional<std::string> knownLocked(const std::string& key) const;

    struct Held {
        std::string text;
        uint64_t holding = 0;
    };

    mutable std::mutex mutex_;  // guards values_, generation_, held_ and holdings_
    std::mutex missMutex_;      // one store read at a time
    std::optional<std::map<std::string, std::string>> values_;
    uint64_t generation_ = 0;   // moves on every reset and invalidation
    std::map<std::string, Held> held_;
    uint64_t holdings_ = 0;
};

}  // namespace quenta
