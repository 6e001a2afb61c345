#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"

namespace quenta {

// The media library of one group and one media type as the album and file screens show it:
// newest first, older pages appended, newer entries put in front. Every operation is locked and
// lists are handed out as copies.
class HVMediaLibraryCache {
public:
    using Media = std::shared_ptr<HVModelMessage>;
    using Items = std::vector<Media>;

    static HVMediaLibraryCache& defaultCache();

    // Empties the list and forgets the group and the type.
    void reset();
    std::optional<std::string> mediaType() const;
    void setMediaType(std::string mediaType);
    // Makes the group current and empties the list; nothing for none or the current group.
    void setGroupId(const Number& groupId);
    // The group's entries; none when another group or no group is cached.
    std::optional<Items> getMessageList(const Number& groupId) const;
    Items getCurrentMessageList() const;
    Media getMediaMsgByServerID(const Number& serverId) const;
    // Adds those of the entries that belong to the current group.
    void addMedia(const Items& medias, bool inFront);
    // Adds the entries for the group, which becomes current; nothing when another group is cached.
    void addMedia(const Items& medias, const Number& groupId, bool inFront);
    // Removes every cached entry equal to the given one of the current group; true when one was.
    bool removeMedia(const HVModelMessage& media);
    // Removes the first entry with each server id; true when at least one was removed.
    bool removeMediaWithServerIdList(const std::vector<int64_t>& serverIds);

private:
    void setGroupIdLocked(const Number& groupId);
    void insertLocked(const Items& medias, bool inFront);
    bool removeByServerIdLocked(int64_t serverId);

    mutable std::mutex mutex_;
    std::optional<std::string> mediaType_;
    Number groupId_;
    Items mediaMsgList_;
};

}  // namespace quenta
