/*
 * Keeps responses in a list ordered by last use, with a map from URL to list node, so that lookup,
 * refresh and eviction need no search. The list, the map and the byte count change together under
 * one mutex, and each method that changes them must keep all three in step. The shared instance
 * has a mutex of its own.
 */
#include "Platform/Foundation/URLCache.h"

namespace quenta {

namespace {
std::mutex sharedMutex;
std::shared_ptr<URLCache>& shared() {
    static std::shared_ptr<URLCache> cache = std::make_shared<URLCache>(URLCache::kDefaultMemoryCapacity);
    return cache;
}
}  // namespace

URLCache::URLCache(size_t memoryCapacity) : capacity_(memoryCapacity) {}

std::shared_ptr<const CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(request.url);
    if (found == entries_.end()) return nullptr;
    // Moves the node to the front without copying it; splice keeps list iterators valid, so the
    // map needs no update.
    recency_.splice(recency_.begin(), recency_, found->second);
    return found->second->second;
}

void URLCache::storeCachedResponse(std::shared_ptr<const CachedURLResponse> response, const URLRequest& request) {
    if (!response) return;
    std::lock_guard lock(mutex_);
    removeLocked(request.url);  // the newest answer replaces the older one, even when it is not kept
    if (forbidsStorage(request, *response)) return;
    Entry entry{request.url, std::move(response)};
    const size_t size = cost(entry);
    // Must come before the eviction loop: a response that fits an empty cache ensures the loop
    // ends before the list runs out. With capacity 100, usage 90 and size 30, entries go until
    // usage is at most 70.
    if (size > capacity_) return;
    while (usage_ + size > capacity_) removeLocked(recency_.back().first);
    recency_.push_front(std::move(entry));
    entries_[request.url] = recency_.begin();
    usage_ += size;
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    removeLocked(request.url);
}

void URLCache::removeAllCachedResponses() {
    std::lock_guard lock(mutex_);
    recency_.clear();
    entries_.clear();
    usage_ = 0;
}

size_t URLCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return usage_;
}

void URLCache::removeLocked(const std::string& url) {
    const auto found = entries_.find(url);
    if (found == entries_.end()) return;
    usage_ -= cost(*found->second);
    recency_.erase(found->second);
    // Erased by iterator, not by key: during eviction `url` refers to the text inside the list
    // node just freed.
    entries_.erase(found);
}

std::shared_ptr<URLCache> URLCache::sharedURLCache() {
    std::lock_guard lock(sharedMutex);
    return shared();
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache) {
    if (!cache) cache = std::make_shared<URLCache>(kDefaultMemoryCapacity);
    std::lock_guard lock(sharedMutex);
    shared().swap(cache);  // the previous cache is released after the lock
}

bool URLCache::forbidsStorage(const URLRequest& request, const CachedURLResponse& response) {
    return request.headers.cacheControlHas("no-store") || response.response.headers.cacheControlHas("no-store");
}

}  // namespace quenta
