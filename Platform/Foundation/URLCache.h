#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Platform/Foundation/CachedURLResponse.h"
#include "Platform/Foundation/URLRequest.h"

namespace quenta {

// The process's cache of URL responses, keyed by the request's URL text. This base keeps
// responses in memory up to a byte capacity (bodies and URLs counted), dropping the least recently
// used first; it keeps nothing that the request or the response marks "Cache-Control: no-store".
// A stored response replaces the URL's older one, also when the new one is not kept.
// One cache is installed as the shared cache that HTTP clients read through; subclasses add
// storage of their own. Safe to use from any thread.
class URLCache {
public:
    static constexpr size_t kDefaultMemoryCapacity = 512 * 1024;

    explicit URLCache(size_t memoryCapacity);
    virtual ~URLCache() = default;
    URLCache(const URLCache&) = delete;
    URLCache& operator=(const URLCache&) = delete;

    virtual std::shared_ptr<const CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
    virtual void storeCachedResponse(std::shared_ptr<const CachedURLResponse> response, const URLRequest& request);
    virtual void removeCachedResponseForRequest(const URLRequest& request);
    virtual void removeAllCachedResponses();

    size_t memoryCapacity() const { return capacity_; }
    size_t currentMemoryUsage() const;

    // The installed cache (a URLCache of the default capacity until another is installed);
    // installing nullptr puts a new default one in place.
    static std::shared_ptr<URLCache> sharedURLCache();
    static void setSharedURLCache(std::shared_ptr<URLCache> cache);

    // True when the request or the response says the response must not be kept.
    static bool forbidsStorage(const URLRequest& request, const CachedURLResponse& response);

private:
    using Entry = std::pair<std::string, std::shared_ptr<const CachedURLResponse>>;
    static size_t cost(const Entry& entry) { return entry.first.size() + entry.second->data.size(); }
    void removeLocked(const std::string& url);

    const size_t capacity_;
    mutable std::mutex mutex_;
    size_t usage_ = 0;
    std::list<Entry> recency_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
};

}  // namespace quenta
