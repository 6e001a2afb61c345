#include "Core/Business/HVMediaLibraryDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
HVMediaLibraryDatabase store() { return HVDatabaseManager::getInstance()->getMediaLibraryDatabase(); }
}  // namespace

HVMediaLibraryDataManager::Items HVMediaLibraryDataManager::getMoreLocalMedia(const Number& groupId,
                                                                             const Number& lastMsgId,
                                                                             const std::string& type) const {
    return store().getMoreLocalMedia(groupId, lastMsgId, type);
}

HVMediaLibraryDataManager::Media HVMediaLibraryDataManager::getMediaMsgByServerID(const Number& serverId) const {
    return store().getMediaMsgByServerID(serverId);
}

HVMediaLibraryDataManager::Media HVMediaLibraryDataManager::getMediaMessageByID(const Number& id) const {
    return store().getMediaMessageByID(id);
}

bool HVMediaLibraryDataManager::addMedias(const Items& medias, const std::string& type) const {
    return HVBuzTransaction::run([&] {
        const auto library = store();
        for (const auto& media : medias) {
            if (media) library.addMedia(*media, type);
        }
    });
}

bool HVMediaLibraryDataManager::removeMedia(const HVModelMessage& media) const {
    return HVBuzTransaction::run([&] { store().removeMedia(media); });
}

bool HVMediaLibraryDataManager::removeMediaByServerid(const Number& serverId) const {
    return HVBuzTransaction::run([&] { store().removeMediabyServerId(serverId); });
}

bool HVMediaLibraryDataManager::removeSomeMedia(const std::vector<int64_t>& serverIds) const {
    return HVBuzTransaction::run([&] {
        const auto library = store();
        for (const int64_t serverId : serverIds) library.removeMediabyServerId(serverId);
    });
}

}  // namespace quenta
