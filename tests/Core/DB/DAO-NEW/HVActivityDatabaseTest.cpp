/*
 * Checks how activities with their options and records, and the set of ads, are replaced, ordered,
 * removed and restored after a failure. Activities are built by a small helper, written through a
 * store taken from the manager and read back, with table counts to reveal leftover child rows.
 * Failures are provoked by duplicate ids or by refusing deletes on a table, and the tests then
 * expect the state from before the call.
 */
#include "Core/DB/DAO-NEW/HVActivityDatabase.h"
#include "Core/DB/DAO-NEW/HVAdInfoDatabase.h"

#include "tests/Core/DB/DAO-NEW/StoreTestFixture.h"

namespace quenta {
namespace {

// Builds a vote whose texts derive from its ids. resourceId stays unset so that a test can see an
// absent text read back as no value.
std::shared_ptr<HVModelActivity> activity(int64_t id, int64_t qunId, int64_t createTime, std::vector<int64_t> optionIDs,
                                          std::vector<int64_t> recordIDs = {}) {
    auto activity = std::make_shared<HVModelActivity>();
    activity->activityID = id;
    activity->qunId = qunId;
    activity->createTime = createTime;
    activity->title = "vote " + std::to_string(id);
    activity->category = HVModelActivity::kVote;
    for (const int64_t optionID : optionIDs) {
        auto option = std::make_shared<HVModelActivityOption>();
        option->optionID = optionID;
        option->content = "option " + std::to_string(optionID);
        option->number = 1;
        activity->options.push_back(option);
    }
    for (const int64_t recordID : recordIDs) {
        auto record = std::make_shared<HVModelActivityRecord>();
        record->recordID = recordID;
        // Every record votes for the first option: with options {14} record 103 gets option 14,
        // and without options it gets 0.
        record->optionID = optionIDs.empty() ? 0 : optionIDs[0];
        record->loginName = "13800000001";
        record->createTime = 1386000000000;
        activity->records.push_back(record);
    }
    return activity;
}

// Keeps the stored order, so comparing the result checks the order as well as the set. Every
// option must have an id.
std::vector<int64_t> optionIDsOf(const HVModelActivity& activity) {
    std::vector<int64_t> ids;
    for (const auto& option : activity.options) ids.push_back(*option->optionID);
    return ids;
}

class HVActivityDatabaseTest : public test::ContactStoreTest {
protected:
    HVActivityDatabase activities() { return manager().getActivityDatabase(); }
    HVAdInfoDatabase ads() { return manager().getAdInfoDatabase(); }
};

TEST_F(HVActivityDatabaseTest, AnActivityIsReplacedWithItsOptionsAndRecordsAsAUnit) {
    activities().addActivity(activity(1, 10, 100, {11, 12, 13}, {101, 102}));
    // Merging instead of replacing would leave 4 options and 3 records; the counts of 1 below rule
    // that out.
    activities().addActivity(activity(1, 10, 100, {14}, {103}));

    const auto read = activities().getActivityById(1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "vote 1");
    EXPECT_EQ(read->category, HVModelActivity::kVote);
    EXPECT_EQ(read->resourceId, std::nullopt);
    EXPECT_EQ(optionIDsOf(*read), std::vector<int64_t>{14});
    EXPECT_EQ(read->options[0]->content, "option 14");
    ASSERT_EQ(read->records.size(), 1u);
    EXPECT_EQ(read->records[0]->recordID, 103);
    EXPECT_EQ(read->records[0]->optionID, 14);
    EXPECT_EQ(read->records[0]->createTime, 1386000000000);
    EXPECT_EQ(count("activity_option"), 1);
    EXPECT_EQ(count("activity_record"), 1);

    activities().removeActivity(1);
    EXPECT_FALSE(activities().getActivityById(1));
    EXPECT_EQ(count("activity_option") + count("activity_record"), 0);
    // A missing id and a null activity are accepted without effect, so after the next add the
    // table holds just that one row.
    activities().removeActivity(std::nullopt);
    activities().addActivity(nullptr);
    activities().addActivity(activity(1, 10, 100, {}));
    EXPECT_EQ(count("activity"), 1);
}

TEST_F(HVActivityDatabaseTest, AnOptionIdOfAnotherActivityFailsAndLeavesTheStoreAsItWas) {
    activities().addActivity(activity(1, 10, 100, {11}));
    activities().addActivity(activity(2, 10, 200, {21, 22}));

    // Option 11 belongs to activity 1. The new time 300 and the new option 23 must be undone along
    // with the failed insert, and options 21 and 22 must be back.
    EXPECT_EQ(test::thrownName([&] { activities().addActivity(activity(2, 10, 300, {23, 11})); }),
              "HVActivityDatabase exception");
    EXPECT_EQ(optionIDsOf(*activities().getActivityById(2)), (std::vector<int64_t>{21, 22}));
    EXPECT_EQ(activities().getActivityById(2)->createTime, 200);
    EXPECT_EQ(optionIDsOf(*activities().getActivityById(1)), std::vector<int64_t>{11});

    // The same id twice in one list fails too, and as activity 3 did not exist before, no row of
    // it may remain.
    EXPECT_EQ(test::thrownName([&] { activities().addActivity(activity(3, 10, 300, {31, 31})); }),
              "HVActivityDatabase exception");
    EXPECT_FALSE(activities().getActivityById(3));

    refuse("delete", "activity_option");  // after the activity row is deleted
    EXPECT_EQ(test::thrownName([&] { activities().removeActivity(1); }), "HVActivityDatabase exception");
    EXPECT_TRUE(activities().getActivityById(1));
    // Options 11, 21 and 22 are still there.
    EXPECT_EQ(count("activity_option"), 3);
}

TEST_F(HVActivityDatabaseTest, ActivitiesComeNewestFirst) {
    activities().addActivity(activity(1, 10, 100, {}));
    activities().addActivity(activity(2, 20, 300, {}));
    activities().addActivity(activity(3, 10, 200, {}));
    activities().addActivity(activity(4, 10, 50, {}));
    // Under 10 the times are 200, 100 and 50 for activities 3, 1 and 4, which is neither insertion
    // nor id order. Activity 2 belongs to 20.
    EXPECT_EQ(activities().getAllActivityIDs(10), (std::vector<int64_t>{3, 1, 4}));
    EXPECT_TRUE(activities().getAllActivityIDs(30).empty());

    std::vector<int64_t> ids;
    for (const auto& read : activities().getAllActivity(10)) ids.push_back(*read->activityID);
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 1, 4}));
    ids.clear();
    // Without an argument the list spans both owners, so activity 2 with time 300 leads it.
    for (const auto& read : activities().getAllActivity()) ids.push_back(*read->activityID);
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 1, 4}));
    EXPECT_FALSE(activities().getActivityById(99));
}

TEST_F(HVActivityDatabaseTest, AdsAreReplacedAsASet) {
    auto ad = [](int64_t id) {
        auto ad = std::make_shared<HVModelAdInfo>();
        ad->adID = id;
        ad->title = "ad " + std::to_string(id);
        ad->createTime = 1;
        return ad;
    };
    ads().insertAds({ad(1), ad(2), ad(3)});
    // An empty list leaves the stored ads alone; it does not clear them.
    ads().insertAds({});
    EXPECT_EQ(ads().getAllAds().size(), 3u);

    ads().insertAds({ad(4), ad(5)});
    const auto stored = ads().getAllAds();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->adID, 4);
    EXPECT_EQ(stored[0]->title, "ad 4");
    // The helper sets neither content nor modifyTime: an absent text reads as no value, an absent
    // time as 0.
    EXPECT_EQ(stored[0]->content, std::nullopt);
    EXPECT_EQ(stored[0]->createTime, 1);
    EXPECT_EQ(stored[0]->modifyTime, 0);

    // A list that fails half-way keeps the last complete set.
    EXPECT_EQ(test::thrownName([&] { ads().insertAds({ad(6), ad(6)}); }), "HVAdInfoDatabase exception");
    // Ads 4 and 5 remain. Clearing the old set outside the unit that inserts the new one would
    // leave 0 or 1 ads here.
    EXPECT_EQ(ads().getAllAds().size(), 2u);
}

}  // namespace
}  // namespace quenta
