#pragma once

#include <string>
#include <vector>

#include "Core/DB/DAO-NEW/HVMediaLibraryDatabase.h"

namespace quenta {

// The groups' media libraries (image and file messages) as the business services read and write
// them. Writes run in a transaction of their own (joined when called inside another) and answer
// whether it was kept.
class HVMediaLibraryDataManager {
public:
    using Media = std::shared_ptr<HVModelMessage>;
    using Items = HVMediaLibraryDatabase::Items;

    // One page of the group's library of the type, below the server id `lastMsgId`, largest first.
    Items getMoreLocalMedia(const Number& groupId, const Number& lastMsgId, const std::string& type) const;
    Media getMediaMsgByServerID(const Number& serverId) const;
    Media getMediaMessageByID(const Number& id) const;

    bool addMedias(const Items& medias, const std::string& type) const;
    bool removeMedia(const HVModelMessage& media) const;
    bool removeMediaByServerid(const Number& serverId) const;
    bool removeSomeMedia(const std::vector<int64_t>& serverIds) const;
};

}  // namespace quenta
