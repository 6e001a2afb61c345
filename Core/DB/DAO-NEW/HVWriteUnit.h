#pragma once

#include <functional>
#include <memory>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta::HVWriteUnit {

// Runs the statements of one store operation as a unit: in a transaction of their own, or as a
// savepoint of the transaction already open on the queue. The callback answers whether all its
// statements succeeded; when one failed (or the callback throws) every change of the unit is
// undone. Answers true when the unit was kept; false without a queue, when a statement failed or
// the transaction could not begin or commit.
inline bool run(const std::shared_ptr<HVDatabaseQueue>& queue, const std::function<bool(SQLiteDatabase& db)>& statements) {
    if (!queue) return false;
    bool succeeded = false;
    const bool rolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        succeeded = statements(db);
        rollback = !succeeded;
    });
    return succeeded && !rolledBack;
}

}  // namespace quenta::HVWriteUnit
