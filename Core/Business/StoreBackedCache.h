#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "Platform/Foundation/ProcessState.h"

namespace quenta {

// A process-wide cache filled from the signed-in user's store: loaded by its first use, loaded
// again on demand (after a sync changed the store behind it), and unloaded by the test
// environment after each test, so the next use reads the store of whoever is signed in then
// instead of keeping the rows of the last one. The cache object itself lives as long as the
// process: references handed out stay valid across loads.
template <typename Cache>
class StoreBackedCache {
public:
    using Loader = std::function<void(Cache&)>;

    explicit StoreBackedCache(Loader load) : load_(std::move(load)) {
        ProcessState::addReset(this, [this] { unload(); });
    }
    ~StoreBackedCache() { ProcessState::removeReset(this); }
    StoreBackedCache(const StoreBackedCache&) = delete;
    StoreBackedCache& operator=(const StoreBackedCache&) = delete;

    // The cache, loaded first if nothing has loaded it since it was made or unloaded.
    Cache& get() {
        if (!loaded_.load(std::memory_order_acquire)) {
            std::lock_guard lock(loading_);
            if (!loaded_.load(std::memory_order_relaxed)) load();
        }
        return cache_;
    }

    // Reads the store again now. Not under the first-load lock: a loader guards the cache's own
    // contents, and a reload asked for while holding them must not wait for another load.
    void reload() { load(); }

    // The next use reads the store again; until then nothing is read.
    void unload() {
        std::lock_guard lock(loading_);
        loaded_.store(false, std::memory_order_release);
    }

private:
    void load() {
        load_(cache_);
        loaded_.store(true, std::memory_order_release);
    }

    Cache cache_;
    Loader load_;
    std::mutex loading_;
    std::atomic<bool> loaded_{false};
};

}  // namespace quenta
