#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Core/DB/DAO-NEW/HVDataBase.h"
#include "Core/Model/HVModelActivity.h"

namespace quenta {

// The activities of conversation groups (notices, activities, votes, survey questions) with their
// options and the participants' choices, in tables activity, activity_option and activity_record
// under the service's ids. An activity is stored and removed as one unit with its options and
// records. A failed write throws NamedException("HVActivityDatabase exception").
class HVActivityDatabase : public HVDataBase {
public:
    using ActivityList = std::vector<std::shared_ptr<HVModelActivity>>;

    using HVDataBase::HVDataBase;

    static std::shared_ptr<HVModelActivityOption> getActivityOptionByResultSet(const SQLiteResultSet& rows);
    static std::shared_ptr<HVModelActivityRecord> getActivityRecordByResultSet(const SQLiteResultSet& rows);
    // The activity of the row, completed with its options and records read on the same connection.
    static std::shared_ptr<HVModelActivity> getActivityByResultSet(const SQLiteResultSet& rows, SQLiteDatabase& db);

    // The ids of the group's activities, newest first.
    std::vector<int64_t> getAllActivityIDs(Number qunId) const;
    // The group's activities, newest first.
    ActivityList getAllActivity(Number qunId) const;
    // Every activity, newest first.
    ActivityList getAllActivity() const;
    std::shared_ptr<HVModelActivity> getActivityById(Number activityID) const;

    // Stores the activity with its options and records, replacing any earlier copy of the same
    // id as a whole; nothing for none or an activity without id. A failure leaves the store as
    // it was.
    void addActivity(const std::shared_ptr<HVModelActivity>& activity) const;
    // Removes the activity with its options and records; nothing for no id.
    void removeActivity(Number activityID) const;

private:
    static bool deleteActivity(SQLiteDatabase& db, int64_t activityID);
    ActivityList readActivities(const std::function<SQLiteResultSet(SQLiteDatabase& db)>& query) const;
};

}  // namespace quenta
