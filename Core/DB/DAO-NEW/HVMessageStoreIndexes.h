#pragma once

#include <span>
#include <string_view>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta::HVMessageStoreIndexes {

// Indexes that the message and media stores' queries need beyond those of the schema: the
// de-duplication by server id, the pages of a conversation or a media library and the unread
// counts would otherwise read every row of a table or of a group. They hold no data of their own,
// so they are created when the main file is opened (CREATE INDEX IF NOT EXISTS) and leave the
// tables and the schema version as they are.
std::span<const std::string_view> statements();

// Creates the missing indexes and drops those of earlier versions that they replace, in one
// transaction; answers whether they all exist afterwards. The stores work without them, only more
// slowly.
bool createIndexes(HVDatabaseQueue& queue);

}  // namespace quenta::HVMessageStoreIndexes
