#pragma once

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta::test {

// Fills the store's file as a full disk would: the file may not grow, and rows of a filler table
// take its free pages, so the next write that needs a page fails with SQLITE_FULL. Unfilled, the
// filler goes and the file may grow again.
void fillStore(HVDatabaseQueue& store, bool full);

}  // namespace quenta::test
