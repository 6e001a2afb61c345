/*
 * Maps activities, with their options and records, between three tables and model objects. Reading
 * goes from a query to getActivityByResultSet, which fetches the child rows on the connection it
 * is handed. Writing runs inside one HVStoreWrite::unit, where deleteActivity clears the old rows
 * of all three tables before new ones go in. Within a unit a failed statement is reported by
 * returning false, and the exception is thrown after the unit has ended.
 */
#include "Core/DB/DAO-NEW/HVActivityDatabase.h"

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kActivityExceptionName = "HVActivityDatabase exception";
// A reservation that saves early reallocations, not a limit: a list with more than ten entries
// simply grows.
constexpr size_t kListCapacity = 10;
}  // namespace

// Reads the row the caller has already reached with next(), and does not advance the result set
// itself.
std::shared_ptr<HVModelActivityOption> HVActivityDatabase::getActivityOptionByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto option = std::make_shared<HVModelActivityOption>();
    option->optionID = number(rows, "id");
    option->content = text(rows, "content");
    option->resourceId = text(rows, "resourceId");
    option->number = number32(rows, "number");
    return option;
}

std::shared_ptr<HVModelActivityRecord> HVActivityDatabase::getActivityRecordByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto record = std::make_shared<HVModelActivityRecord>();
    record->recordID = number(rows, "id");
    record->optionID = number(rows, "option_id");
    record->loginName = text(rows, "loginName");
    record->createTime = number(rows, "createTime");
    return record;
}

// Takes the open connection because it runs inside the callers' queryInDatabase blocks and issues
// two further queries there, while the outer result set is still being stepped through. The row
// must be current when it is called.
std::shared_ptr<HVModelActivity> HVActivityDatabase::getActivityByResultSet(const SQLiteResultSet& rows,
                                                                           SQLiteDatabase& db) {
    using namespace HVRowValues;
    auto activity = std::make_shared<HVModelActivity>();
    activity->activityID = number(rows, "id");
    activity->title = text(rows, "title");
    activity->content = text(rows, "content");
    activity->creatorLoginName = text(rows, "creatorLoginName");
    activity->resourceId = text(rows, "resourceId");
    activity->category = number32(rows, "category");
    activity->qunId = number(rows, "qunId");
    activity->overt = number32(rows, "overt");
    activity->resultType = number32(rows, "resultType");
    activity->voteLimit = number32(rows, "voteLimit");
    activity->status = number32(rows, "status");
    activity->createTime = number(rows, "CreateTime");
    activity->startTime = number(rows, "startTime");
    activity->endTime = number(rows, "endTime");

    activity->options.reserve(kListCapacity);
    SQLiteResultSet options = db.executeQuery("select * from activity_option where activity_id=?", activity->activityID);
    while (options.next()) activity->options.push_back(getActivityOptionByResultSet(options));
    activity->records.reserve(kListCapacity);
    SQLiteResultSet records = db.executeQuery("select * from activity_record where activity_id=?", activity->activityID);
    while (records.next()) activity->records.push_back(getActivityRecordByResultSet(records));
    return activity;
}

// Fetches the id column alone, so no options or records are loaded as they are in getAllActivity.
std::vector<int64_t> HVActivityDatabase::getAllActivityIDs(Number qunId) const {
    std::vector<int64_t> ids;
    queryInDatabase([&](SQLiteDatabase& db) {
        // SQLite ignores case in the column names of a statement, so CreateTime here and
        // createTime in the insert are the same column.
        SQLiteResultSet rows = db.executeQuery("select id from activity where qunId =? order by CreateTime desc", qunId);
        while (rows.next()) ids.push_back(rows.longForColumn("id"));
    });
    return ids;
}

// Shared loop of both getAllActivity overloads: the caller supplies the query, and this method
// runs it and builds the models. The result set is created and used up inside the block, on the
// connection it belongs to. Appending in row order keeps the order the query asked for.
HVActivityDatabase::ActivityList HVActivityDatabase::readActivities(
    const std::function<SQLiteResultSet(SQLiteDatabase& db)>& query) const {
    ActivityList activities;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = query(db);
        while (rows.next()) {
            std::shared_ptr<HVModelActivity> activity = getActivityByResultSet(rows, db);
            // A row whose id reads as unset is left out, so the activities in the list can be
            // addressed by id.
            if (activity->activityID) activities.push_back(std::move(activity));
        }
    });
    return activities;
}

HVActivityDatabase::ActivityList HVActivityDatabase::getAllActivity(Number qunId) const {
    return readActivities([&](SQLiteDatabase& db) {
        return db.executeQuery("select * from activity where qunId =? order by CreateTime desc", qunId);
    });
}

HVActivityDatabase::ActivityList HVActivityDatabase::getAllActivity() const {
    return readActivities([](SQLiteDatabase& db) { return db.executeQuery("select * from activity order by CreateTime desc"); });
}

std::shared_ptr<HVModelActivity> HVActivityDatabase::getActivityById(Number activityID) const {
    std::shared_ptr<HVModelActivity> activity;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select * from activity where id =?", activityID);
        // One row is enough for a lookup by id. Without a match the pointer stays null, and that
        // is what the caller gets.
        if (rows.next()) activity = getActivityByResultSet(rows, db);
    });
    return activity;
}

// Stops at the first failing statement and returns false, which may leave the tables half cleared;
// it therefore has to run inside a write unit, as both callers do. Deleting zero rows is no error
// in SQL, so an id that was not stored before does not hinder addActivity.
bool HVActivityDatabase::deleteActivity(SQLiteDatabase& db, int64_t activityID) {
    return db.executeUpdate("delete from activity where id=?", activityID) &&
           db.executeUpdate("delete from activity_option where activity_id=?", activityID) &&
           db.executeUpdate("delete from activity_record where activity_id=?", activityID);
}

void HVActivityDatabase::addActivity(const std::shared_ptr<HVModelActivity>& activity) const {
    if (!activity || !activity->activityID) return;
    // Copied once, so that the activity row, the child rows and the error text all use the same
    // id.
    const int64_t id = *activity->activityID;
    const bool written = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase& db) {
        // The old rows go first. If the stored activity had options 1, 2 and 3 and the new one has
        // 1 and 2, inserting alone would clash with the existing rows or leave option 3 behind.
        if (!deleteActivity(db, id)) return false;
        // Fourteen columns, bound by position: a new column needs its name, its question mark and
        // its argument at the same place in all three lists.
        if (!db.executeUpdate("insert into activity(id,creatorLoginName,title,content, resourceId,category, qunId, "
                              "overt,resultType,voteLimit,status,createTime,startTime,endTime) values "
                              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                              id, activity->creatorLoginName, activity->title, activity->content,
                              activity->resourceId, activity->category, activity->qunId, activity->overt,
                              activity->resultType, activity->voteLimit, activity->status, activity->createTime,
                              activity->startTime, activity->endTime)) {
            return false;
        }
        for (const auto& option : activity->options) {
            // A null entry is skipped and does not fail the unit. The child row is tied to its
            // parent through the id copied above.
            if (option && !db.executeUpdate("insert into activity_option(id,activity_id,content,resourceId, number) "
                                            "values (?,?,?,?,?)",
                                            option->optionID, id, option->content, option->resourceId,
                                            option->number)) {
                return false;
            }
        }
        for (const auto& record : activity->records) {
            // Records follow the same pattern as options; a failure here also gives up the
            // activity and option rows written earlier in the unit.
            if (record && !db.executeUpdate("insert into activity_record(id,activity_id,option_id,loginName, "
                                            "createTime) values (?,?,?,?,?)",
                                            record->recordID, id, record->optionID, record->loginName,
                                            record->createTime)) {
                return false;
            }
        }
        return true;
    });
    if (!written) throw NamedException(kActivityExceptionName, "addActivity: <HVModelActivity id=" + std::to_string(id) + ">:");
}

void HVActivityDatabase::removeActivity(Number activityID) const {
    if (!activityID) return;
    // The activity goes together with its options and records, or the unit fails and the call
    // throws.
    const bool written = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase& db) { return deleteActivity(db, *activityID); });
    if (!written) throw NamedException(kActivityExceptionName, "removeActivity: " + std::to_string(*activityID) + ":");
}

}  // namespace quenta
