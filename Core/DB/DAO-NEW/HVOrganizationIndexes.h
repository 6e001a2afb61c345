#pragma once

#include <span>
#include <string_view>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta::HVOrganizationIndexes {

// Indexes that the directory's queries need beyond those of the schema: the children of a node by
// kind in code order and their counts, subtrees by code range, a member's tree entries, members of
// an organisation and members in name order, and the visible display rows in code order. Without
// them each browse, count or search reads a whole table. They hold no data of their own, so they
// are created when the organisation file is opened (IF NOT EXISTS) and leave the tables and the
// schema version as they are.
std::span<const std::string_view> statements();

// Creates the display table of the directory screen (with its index and the triggers that keep it
// in step with the tree) when missing, the indexes above and the name grams of the member search,
// in one transaction; answers whether
// all of them exist afterwards. The directory works without them, only more slowly. The write
// connection also gets a page cache of 8 MiB, for the export of a download.
bool createIndexes(HVDatabaseQueue& queue);

}  // namespace quenta::HVOrganizationIndexes
