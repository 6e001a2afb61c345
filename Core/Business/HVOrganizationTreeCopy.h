#pragma once

#include "Platform/SQLite/SQLiteDatabase.h"

namespace quenta::HVOrganizationTreeCopy {

// Copies the downloaded tree rows (`organizationTree_tmp`, in table order) into `organizationTree`,
// each row written once with the code, level and path that the store derives (see
// HVOrganizaionManager), instead of inserted bare and then updated row by row. Parents are looked
// up among the downloaded branches (read once), then the other downloaded rows, then the live
// tree; a missing parent, or a parent met again on the way up, gives codes that begin with "-".
// Runs inside the caller's transaction; answers false as soon as a row cannot be written.
bool copyDownloadedTree(SQLiteDatabase& db);

}  // namespace quenta::HVOrganizationTreeCopy
