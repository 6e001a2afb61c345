/*
 * Counts member entries below a branch code and keeps the results for one value of the queue's
 * ended-write number. A lookup drops them when that number has moved, while keepAcross moves the
 * number along with them. The mutex is free during queries and writes, so a slow count does not
 * hold the map.
 */
#include "Core/DB/DAO-NEW/HVOrganizationMemberCounts.h"

#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"

namespace quenta {

int64_t HVOrganizationMemberCounts::countAnew(SQLiteDatabase& db, const std::string& code) {
    SQLiteResultSet rows = db.executeQuery(HVOrganizationDatabase::kSubtreeMemberCount,
                                           HVOrganizationDisplayTable::subtreeLow(code),
                                           HVOrganizationDisplayTable::subtreeHigh(code));
    return rows.next() ? rows.longForColumn(0) : 0;
}

int64_t HVOrganizationMemberCounts::count(SQLiteDatabase& db, const std::string& code) {
    if (db.holdsTransaction()) return countAnew(db, code);
    // Taken before the read: the read sees at least every write counted here.
    const uint64_t writes = queue_->writesEnded();
    {
        std::lock_guard lock(mutex_);
        if (writesEnded_ != writes) {
            counts_.clear();
            writesEnded_ = writes;
        }
        if (const auto kept = counts_.find(code); kept != counts_.end()) return kept->second;
    }
    const int64_t count = countAnew(db, code);
    std::lock_guard lock(mutex_);
    // Another thread may have refilled the map for a later write number meanwhile; this older
    // count must not enter it.
    if (writesEnded_ == writes) counts_.emplace(code, count);
    return count;
}

void HVOrganizationMemberCounts::keepAcross(const std::function<void()>& write) {
    const uint64_t before = queue_->writesEnded();
    write();
    // Exactly one write ended meanwhile: this one (a write nested in another ends none).
    const uint64_t after = queue_->writesEnded();
    std::lock_guard lock(mutex_);
    // With 7 before and 8 after, counts held for 7 move to 8; with 9 after, another write ended
    // too, so they stay at 7 and the next count outside a transaction clears them.
    if (writesEnded_ == before && after == before + 1) writesEnded_ = after;
}

}  // namespace quenta
