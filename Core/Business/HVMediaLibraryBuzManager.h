#pragma once

#include <string>
#include <vector>

#include "Core/Business/HVMediaLibraryCache.h"

namespace quenta {

// The groups' media libraries for the album and file screens: pages read from the store, entries
// the service sends stored, entries removed, and one group's library of one media type kept in
// the media cache. Announces added and removed entries. Callable from any thread.
class HVMediaLibraryBuzManager {
public:
    using Items = HVMediaLibraryCache::Items;

    static constexpr const char* kMediaNew = "HVNOTIFY_MEDIA_NEW";
    static constexpr const char* kMediaHistory = "HVNOTIFY_MEDIA_HISTORY";
    static constexpr const char* kDocumentDelete = "HVNOTIFY_MSGGROUP_DOCUMENT_DELETE";

    static HVMediaLibraryBuzManager& getInstance();

    void resetCache();
    // The cached entries when the group's library of that type is cached; otherwise the group's
    // newest page from the store, which the cache then holds.
    Items getMediaListWithGroupId(const Number& groupId, const std::string& type);
    // The page below the oldest cached entry of the group (the newest page when none is cached),
    // appended to the cache and announced when not empty.
    Items getMoreHistoryMediaFromDBwithGroupId(const Number& groupId, const std::string& type);
    Items getCurrentMediaList() const;
    HVMediaLibraryCache::Media getMediaMsgByServerID(const Number& serverId) const;

    // Store the service's entries in one transaction; when they are of the cached type they are
    // cached and announced. False when the store undid them.
    bool addMedia(const Items& medias, const std::string& type, bool inFront);
    bool addMedia(const Items& medias, const Number& groupId, const std::string& type, bool inFront);
    // Remove entries from the store and then from the cache, announcing what the cache lost. False
    // when the store undid the removal.
    bool removeMedia(const HVModelMessage& media);
    bool removeSomeMedia(const std::vector<int64_t>& serverIds);
    bool removeMessageByServerId(int64_t serverId);

private:
    explicit HVMediaLibraryBuzManager(HVMediaLibraryCache& cache) : cache_(cache) {}
    // Asking for another media type than the cached one starts the cache afresh.
    void switchType(const std::string& type);
    // Without a group the entries of the cached group are cached; with one, all of them when it
    // is the cached group or none is cached.
    bool storeAndCache(const Items& medias, const Number& groupId, const std::string& type, bool inFront);
    void announceAdded(const Items& medias, const Number& groupId, bool inFront);
    void announceRemoved(std::vector<int64_t> serverIds);

    HVMediaLibraryCache& cache_;
};

}  // namespace quenta
