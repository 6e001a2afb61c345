/*
 * Holds one list in memory together with the group and the media type it belongs to, all under one
 * mutex. Making another group current empties the list; setting the type does not, so a caller
 * that changes the type resets first. The Locked methods expect the mutex to be held already: it
 * is not recursive, and calling a public method from them would deadlock. Copied lists still share
 * their message objects with the cache.
 */
#include "Core/Business/HVMediaLibraryCache.h"

#include <algorithm>

namespace quenta {

HVMediaLibraryCache& HVMediaLibraryCache::defaultCache() {
    static HVMediaLibraryCache cache;
    return cache;
}

void HVMediaLibraryCache::reset() {
    std::lock_guard lock(mutex_);
    mediaMsgList_.clear();
    groupId_.reset();
    mediaType_.reset();
}

std::optional<std::string> HVMediaLibraryCache::mediaType() const {
    std::lock_guard lock(mutex_);
    return mediaType_;
}

void HVMediaLibraryCache::setMediaType(std::string mediaType) {
    std::lock_guard lock(mutex_);
    mediaType_ = std::move(mediaType);
}

void HVMediaLibraryCache::setGroupId(const Number& groupId) {
    std::lock_guard lock(mutex_);
    setGroupIdLocked(groupId);
}

void HVMediaLibraryCache::setGroupIdLocked(const Number& groupId) {
    if (!groupId || groupId == groupId_) return;
    groupId_ = groupId;
    mediaMsgList_.clear();
}

std::optional<HVMediaLibraryCache::Items> HVMediaLibraryCache::getMessageList(const Number& groupId) const {
    std::lock_guard lock(mutex_);
    // Two missing values compare equal, so the absent group is tested first; otherwise asking for
    // none on an empty cache would look like a hit with no entries.
    if (!groupId_ || groupId_ != groupId) return std::nullopt;
    return mediaMsgList_;
}

HVMediaLibraryCache::Items HVMediaLibraryCache::getCurrentMessageList() const {
    std::lock_guard lock(mutex_);
    return mediaMsgList_;
}

HVMediaLibraryCache::Media HVMediaLibraryCache::getMediaMsgByServerID(const Number& serverId) const {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(mediaMsgList_.begin(), mediaMsgList_.end(),
                                    [&](const Media& media) { return serverId && media->serverID == serverId; });
    return found == mediaMsgList_.end() ? nullptr : *found;
}

void HVMediaLibraryCache::addMedia(const Items& medias, bool inFront) {
    std::lock_guard lock(mutex_);
    // With no current group there is nothing to compare against, and entries without a group would
    // otherwise match.
    if (!groupId_) return;
    Items ofGroup;
    std::copy_if(medias.begin(), medias.end(), std::back_inserter(ofGroup),
                 [&](const Media& media) { return media && media->groupID == groupId_; });
    insertLocked(ofGroup, inFront);
}

void HVMediaLibraryCache::addMedia(const Items& medias, const Number& groupId, bool inFront) {
    std::lock_guard lock(mutex_);
    // Checked before setGroupIdLocked(), which would switch to the new group and empty the list of
    // the cached one.
    if (groupId_ && groupId_ != groupId) return;
    setGroupIdLocked(groupId);
    Items present;
    // Nulls are dropped here because the searches and removals dereference the entries unchecked.
    std::copy_if(medias.begin(), medias.end(), std::back_inserter(present), [](const Media& media) { return media; });
    insertLocked(present, inFront);
}

void HVMediaLibraryCache::insertLocked(const Items& medias, bool inFront) {
    // The batch keeps its own order at either end: 9, 8 put in front of 7, 6 gives 9, 8, 7, 6.
    // Nothing is sorted or compared with what is already there.
    mediaMsgList_.insert(inFront ? mediaMsgList_.begin() : mediaMsgList_.end(), medias.begin(), medias.end());
}

bool HVMediaLibraryCache::removeMedia(const HVModelMessage& media) {
    std::lock_guard lock(mutex_);
    if (!groupId_ || media.groupID != groupId_) return false;
    return std::erase_if(mediaMsgList_, [&](const Media& cached) { return cached->isEqual(media); }) > 0;
}

bool HVMediaLibraryCache::removeMediaWithServerIdList(const std::vector<int64_t>& serverIds) {
    std::lock_guard lock(mutex_);
    bool removed = false;
    // The removal stands left of the "or" so that it runs for each id; the other way round it
    // would stop after the first hit.
    for (const int64_t serverId : serverIds) removed = removeByServerIdLocked(serverId) || removed;
    return removed;
}

bool HVMediaLibraryCache::removeByServerIdLocked(int64_t serverId) {
    // An entry without a server id matches no number and stays.
    const auto found = std::find_if(mediaMsgList_.begin(), mediaMsgList_.end(),
                                    [&](const Media& media) { return media->serverID == serverId; });
    if (found == mediaMsgList_.end()) return false;
    mediaMsgList_.erase(found);
    return true;
}

}  // namespace quenta
