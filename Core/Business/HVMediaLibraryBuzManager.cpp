/*
 * Puts the one-library cache in front of the stored media. Reads try the cache and fill it from
 * the store; writes go to the store first and reach the cache and the listeners only when the
 * store kept them. Paging relies on the cached list running from newest to oldest, because its
 * last entry is the cursor for the next page.
 */
#include "Core/Business/HVMediaLibraryBuzManager.h"

#include "Core/Business/HVMediaLibraryDataManager.h"
#include "Core/Utils/HVNotificationCenter.h"

namespace quenta {

HVMediaLibraryBuzManager& HVMediaLibraryBuzManager::getInstance() {
    static HVMediaLibraryBuzManager manager(HVMediaLibraryCache::defaultCache());
    return manager;
}

void HVMediaLibraryBuzManager::resetCache() { cache_.reset(); }

void HVMediaLibraryBuzManager::switchType(const std::string& type) {
    if (cache_.mediaType() == type) return;
    // reset() forgets the type as well as the group and the entries, so the new type is set after
    // it; the other order would wipe the type again.
    cache_.reset();
    cache_.setMediaType(type);
}

HVMediaLibraryBuzManager::Items HVMediaLibraryBuzManager::getMediaListWithGroupId(const Number& groupId,
                                                                                 const std::string& type) {
    switchType(type);
    // An empty list of the current group is a hit too, so a group known to have no media is not
    // read again.
    if (auto cached = cache_.getMessageList(groupId)) return *cached;
    // The group must become current before the page is added: with group 7 cached and 9 asked for,
    // addMedia() would ignore the page of 9.
    cache_.setGroupId(groupId);
    // No cursor: the newest page over the whole range of the service's 64-bit ids.
    Items page = HVMediaLibraryDataManager().getMoreLocalMedia(groupId, std::nullopt, type);
    cache_.addMedia(page, groupId, false);
    return page;
}

HVMediaLibraryBuzManager::Items HVMediaLibraryBuzManager::getMoreHistoryMediaFromDBwithGroupId(
    const Number& groupId, const std::string& type) {
    switchType(type);
    const auto cached = cache_.getMessageList(groupId);
    // The last entry has the smallest id: with 90, 80 and 70 cached, the next page starts below
    // 70.
    const Number cursor = cached && !cached->empty() ? cached->back()->serverID : std::nullopt;
    Items page = HVMediaLibraryDataManager().getMoreLocalMedia(groupId, cursor, type);
    // An empty page is not announced; the caller learns from the return value that nothing older
    // is stored.
    if (!page.empty()) {
        cache_.addMedia(page, groupId, false);
        announceAdded(page, groupId, false);
    }
    return page;
}

HVMediaLibraryBuzManager::Items HVMediaLibraryBuzManager::getCurrentMediaList() const {
    return cache_.getCurrentMessageList();
}

HVMediaLibraryCache::Media HVMediaLibraryBuzManager::getMediaMsgByServerID(const Number& serverId) const {
    if (auto cached = cache_.getMediaMsgByServerID(serverId)) return cached;
    // An entry outside the cached library is read from the store and handed out without being
    // cached.
    return HVMediaLibraryDataManager().getMediaMsgByServerID(serverId);
}

bool HVMediaLibraryBuzManager::addMedia(const Items& medias, const std::string& type, bool inFront) {
    return storeAndCache(medias, std::nullopt, type, inFront);
}

bool HVMediaLibraryBuzManager::addMedia(const Items& medias, const Number& groupId, const std::string& type,
                                        bool inFront) {
    return storeAndCache(medias, groupId, type, inFront);
}

bool HVMediaLibraryBuzManager::storeAndCache(const Items& medias, const Number& groupId, const std::string& type,
                                             bool inFront) {
    // An empty batch counts as kept, with no transaction and no notification.
    if (medias.empty()) return true;
    if (!HVMediaLibraryDataManager().addMedias(medias, type)) return false;
    // Entries of another type than the cached one are stored but neither cached nor announced.
    // After a reset no type is set, so this returns as well.
    if (cache_.mediaType() != type) return true;
    if (groupId) {
        cache_.addMedia(medias, groupId, inFront);
    } else {
        cache_.addMedia(medias, inFront);
    }
    announceAdded(medias, groupId, inFront);
    return true;
}

bool HVMediaLibraryBuzManager::removeMedia(const HVModelMessage& media) {
    if (!HVMediaLibraryDataManager().removeMedia(media)) return false;
    // The answer follows the store; the cache only decides whether listeners hear of it. An entry
    // that was not cached is removed without a notification.
    if (cache_.removeMedia(media)) {
        announceRemoved(media.serverID ? std::vector{*media.serverID} : std::vector<int64_t>{});
    }
    return true;
}

bool HVMediaLibraryBuzManager::removeSomeMedia(const std::vector<int64_t>& serverIds) {
    if (!HVMediaLibraryDataManager().removeSomeMedia(serverIds)) return false;
    // One cached id is enough to announce the whole list: of 5 and 6 with only 5 cached, both are
    // named.
    if (cache_.removeMediaWithServerIdList(serverIds)) announceRemoved(serverIds);
    return true;
}

bool HVMediaLibraryBuzManager::removeMessageByServerId(int64_t serverId) {
    if (!HVMediaLibraryDataManager().removeMediaByServerid(serverId)) return false;
    if (cache_.removeMediaWithServerIdList({serverId})) announceRemoved({serverId});
    return true;
}

void HVMediaLibraryBuzManager::announceAdded(const Items& medias, const Number& groupId, bool inFront) {
    Dictionary userInfo{{"mediaArray", medias}};
    // Listeners find no "groupId" key when the entries came without a group.
    if (groupId) userInfo["groupId"] = *groupId;
    HVNotificationCenter::postNotificationName(inFront ? kMediaNew : kMediaHistory, this, std::move(userInfo));
}

void HVMediaLibraryBuzManager::announceRemoved(std::vector<int64_t> serverIds) {
    HVNotificationCenter::postNotificationName(kDocumentDelete, this, Dictionary{{"msgIdList", std::move(serverIds)}});
}

}  // namespace quenta
