#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Core/DB/HVDatabaseQueue.h"
#include "Platform/Foundation/NamedException.h"

// The writes of the stores, on the write connection of their queue.
namespace quenta::HVStoreWrite {

// Runs the statements of one store operation as a unit: in a transaction of their own, or as a
// savepoint of the transaction already open on the queue. The callback answers whether all its
// statements succeeded; when one failed (or the callback throws) every change of the unit is
// undone. Answers true when the unit was kept; false without a queue, when a statement failed or
// the transaction could not begin or commit.
inline bool unit(const std::shared_ptr<HVDatabaseQueue>& queue, const std::function<bool(SQLiteDatabase& db)>& statements) {
    if (!queue) return false;
    bool succeeded = false;
    const bool rolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        succeeded = statements(db);
        rollback = !succeeded;
    });
    return succeeded && !rolledBack;
}

// Runs one statement with the values bound; throws NamedException(name, reason) when it fails
// (or there is no queue).
template <class... Values>
void statement(const std::shared_ptr<HVDatabaseQueue>& queue, const char* name, const std::string& reason,
               std::string_view sql, const Values&... values) {
    bool written = false;
    if (queue) queue->updateDatabase([&](SQLiteDatabase& db) { written = db.executeUpdate(sql, values...); });
    if (!written) throw NamedException(name, reason);
}

// Runs one insert and answers the new row's id, read on the connection that inserted before
// another write can take its place; throws like statement().
template <class... Values>
int64_t insert(const std::shared_ptr<HVDatabaseQueue>& queue, const char* name, const std::string& reason,
               std::string_view sql, const Values&... values) {
    std::optional<int64_t> id;
    if (queue) {
        queue->updateDatabase([&](SQLiteDatabase& db) {
            if (db.executeUpdate(sql, values...)) id = db.lastInsertRowId();
        });
    }
    if (!id) throw NamedException(name, reason);
    return *id;
}

}  // namespace quenta::HVStoreWrite
