#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {

// The member counts of branches (by branch code) of one directory file, kept while the file is
// written only by changes that leave every tree row's code and kind alone (selection marks, display
// rows): the tree shows each branch with its count, and a branch of thousands counts slowly.
// Any other write of the file drops them. Thread-safe.
class HVOrganizationMemberCounts {
public:
    explicit HVOrganizationMemberCounts(std::shared_ptr<HVDatabaseQueue> queue) : queue_(std::move(queue)) {}

    // The member entries below the branch with the code, read with db (or kept). A connection
    // inside a transaction or a statement may read an older or uncommitted state: it counts anew
    // and keeps nothing.
    int64_t count(SQLiteDatabase& db, const std::string& code);
    // Runs a write that keeps every tree row's code and kind: the counts kept before stay kept.
    void keepAcross(const std::function<void()>& write);
    // The count read with db, nothing kept.
    static int64_t countAnew(SQLiteDatabase& db, const std::string& code);

private:
    std::shared_ptr<HVDatabaseQueue> queue_;
    std::mutex mutex_;
    uint64_t writesEnded_ = 0;  // the queue's count of ended writes the counts hold for
    std::unordered_map<std::string, int64_t> counts_;
};

}  // namespace quenta
