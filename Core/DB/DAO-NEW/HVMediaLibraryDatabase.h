#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelMessage.h"

namespace quenta {

// The media libraries of the groups, table `media` of the main file: image and file messages of
// a group, each kept under the attach type of its library ("image" for the album, "doc" for the
// group files) and found again by the service's message id. Failed writes throw
// NamedException("HVMediaLibraryDatabase exception").
class HVMediaLibraryDatabase : public HVRecordDatabase {
public:
    static constexpr int kPageSize = 24;
    using Items = std::vector<std::shared_ptr<HVModelMessage>>;

    using HVRecordDatabase::HVRecordDatabase;

    static std::shared_ptr<HVModelMessage> getMediaMsgWithResultSet(const SQLiteResultSet& row);

    // One page of a group's library of one attach type, highest server id first. Without a cursor
    // (absent or 0) the first page, over the whole 64-bit range of server ids; with the server id
    // of the last item of the previous page, the 24 below it. Items without a server id are in no
    // page.
    Items getMoreLocalMedia(const Number& groupId, const Number& lastMsgId, const std::string& type) const;
    // None for an absent or 0 id.
    std::shared_ptr<HVModelMessage> getMediaMessageByID(const Number& id) const;
    std::shared_ptr<HVModelMessage> getMediaMsgByServerID(const Number& serverId) const;

    // Stores the item in the library `type` (a missing date becomes now, on the record too). An
    // item with the same non-zero server id is updated instead (server id, date, read mark, send
    // state and category; its library stays). Answers the item's local id, which the record takes
    // as `msgID`.
    int64_t addMedia(HVModelMessage& message, const std::string& type) const;
    // Writes server id, date, read mark, send state and category to the row of `msgID`.
    void updateMedia(HVModelMessage& message) const;
    // Nothing without `msgID`.
    void removeMedia(const HVModelMessage& message) const;
    // Removes every item with that server id; nothing for an absent id.
    void removeMediabyServerId(const Number& serverId) const;
};

}  // namespace quenta
