#pragma once

#include <functional>
#include <memory>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {

// The base of every data-access class: it holds only the database queue it works on, and a new
// object is taken from the database manager for each use. A subclass runs its statements through
// the two helpers below, with every value bound, and follows one rule for failures: a failed read
// yields none, an empty list or 0; a failed write throws a NamedException named after the class
// (e.g. "HVSettingDatabase exception") after the queue has returned, which rolls back the
// manager's transaction it runs in.
//
//     void HVExampleDatabase::save(const Row& row) {
//         const bool written = updateDatabase([&](SQLiteDatabase& db) {
//             return db.executeUpdate("insert into example (a,b) values (?,?)", row.a, row.b);
//         });
//         if (!written) throw NamedException("HVExampleDatabase exception", "save " + row.a);
//     }
//
// Without a queue (the user's file could not be opened) reads find nothing and writes fail.
class HVDataBase {
public:
    explicit HVDataBase(std::shared_ptr<HVDatabaseQueue> dbQueue) : dbQueue_(std::move(dbQueue)) {}

    const std::shared_ptr<HVDatabaseQueue>& dbQueue() const { return dbQueue_; }

protected:
    // Runs the callback on the read connection (the write connection inside a transaction).
    void queryInDatabase(const HVDatabaseQueue::ConnectionCallback& callback) const {
        if (dbQueue_) dbQueue_->queryInDatabase(callback);
    }
    // Runs the callback on the write connection and answers what it answers: whether its
    // statements succeeded.
    bool updateDatabase(const std::function<bool(SQLiteDatabase& db)>& callback) const {
        bool succeeded = false;
        if (dbQueue_) dbQueue_->updateDatabase([&](SQLiteDatabase& db) { succeeded = callback(db); });
        return succeeded;
    }

private:
    std::shared_ptr<HVDatabaseQueue> dbQueue_;
};

}  // namespace quenta
