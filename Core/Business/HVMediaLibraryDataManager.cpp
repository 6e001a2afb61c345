/*
 * Forwards reads of the media libraries to the store and wraps each write in
 * HVBuzTransaction::run(), whose result becomes the answer. The class has no state of its own, so
 * a temporary object is enough for a call.
 */
#include "Core/Business/HVMediaLibraryDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
// Asked for on each use and not kept, so a call works on the database that getInstance() returns
// at that moment.
HVMediaLibraryDatabase mediaLibraryStore() { return HVDatabaseManager::getInstance()->getMediaLibraryDatabase(); }
}  // namespace

HVMediaLibraryDataManager::Items HVMediaLibraryDataManager::getMoreLocalMedia(const Number& groupId,
                                                                             const Number& lastMsgId,
                                                                             const std::string& type) const {
    return mediaLibraryStore().getMoreLocalMedia(groupId, lastMsgId, type);
}

HVMediaLibraryDataManager::Media HVMediaLibraryDataManager::getMediaMsgByServerID(const Number& serverId) const {
    return mediaLibraryStore().getMediaMsgByServerID(serverId);
}

HVMediaLibraryDataManager::Media HVMediaLibraryDataManager::getMediaMessageByID(const Number& id) const {
    return mediaLibraryStore().getMediaMessageByID(id);
}

bool HVMediaLibraryDataManager::addMedias(const Items& medias, const std::string& type) const {
    // The whole batch shares one transaction, so its entries are kept or undone together. A null
    // entry is skipped and does not fail the others.
    return HVBuzTransaction::run([&] {
        const auto library = mediaLibraryStore();
        for (const auto& media : medias) {
            if (media) library.addMedia(*media, type);
        }
    });
}

bool HVMediaLibraryDataManager::removeMedia(const HVModelMessage& media) const {
    return HVBuzTransaction::run([&] { mediaLibraryStore().removeMedia(media); });
}

bool HVMediaLibraryDataManager::removeMediaByServerid(const Number& serverId) const {
    return HVBuzTransaction::run([&] { mediaLibraryStore().removeMediabyServerId(serverId); });
}

bool HVMediaLibraryDataManager::removeSomeMedia(const std::vector<int64_t>& serverIds) const {
    // One transaction covers all the ids, so a failed removal does not leave the list half
    // removed.
    return HVBuzTransaction::run([&] {
        const auto library = mediaLibraryStore();
        for (const int64_t serverId : serverIds) library.removeMediabyServerId(serverId);
    });
}

}  // namespace quenta
