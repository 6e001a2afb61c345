/*
 * Checks that HVActivityDataManager keeps activities apart by id and by group, and ignores calls
 * that lack an id. Each test adds activities built by a small helper to the fixture's store, then
 * reads them back singly or as a sorted list of ids.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "Core/Business/HVActivityDataManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

class HVActivityDataManagerTest : public test::BusinessStoreFixture {
protected:
    static std::shared_ptr<HVModelActivity> activity(Number id, int64_t groupId) {
        auto result = std::make_shared<HVModelActivity>();
        result->activityID = id;
        result->qunId = groupId;
        result->title = "activity";
        return result;
    }

    // Sorted so that the tests do not depend on the order in which the store returns its rows.
    std::vector<int64_t> storedIds() const {
        std::vector<int64_t> ids;
        for (const auto& stored : activities.getAllActivity()) ids.push_back(*stored->activityID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    HVActivityDataManager activities;
};

TEST_F(HVActivityDataManagerTest, NegativeAndAbove32BitIdsFindTheirOwnActivity) {
    // Cut to 32 bits this id would become 5, so it is stored beside the real 5 to expose any
    // narrowing on the way.
    const int64_t above32Bits = (int64_t{1} << 32) + 5;
    activities.addActivity(activity(-5, 10));
    activities.addActivity(activity(5, 10));
    activities.addActivity(activity(above32Bits, 10));

    for (const int64_t id : {int64_t{-5}, int64_t{5}, above32Bits}) {
        const auto found = activities.getActivityByID(id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->activityID, id);
    }
}

TEST_F(HVActivityDataManagerTest, ActivitiesWithoutIdAreIgnored) {
    activities.addActivity(nullptr);
    // The group is valid here, so the absent id alone is what keeps the activity out.
    activities.addActivity(activity(std::nullopt, 10));
    activities.removeActivity(std::nullopt);
    activities.removeActivityByGroupID(std::nullopt);

    EXPECT_TRUE(storedIds().empty());
}

TEST_F(HVActivityDataManagerTest, RemovingAGroupsActivitiesLeavesTheOtherGroups) {
    for (const auto& [id, group] : {std::pair{1, 10}, {2, 10}, {3, 20}}) activities.addActivity(activity(id, group));

    activities.removeActivityByGroupID(10);
    EXPECT_EQ(storedIds(), (std::vector<int64_t>{3}));
    // The group filter is checked as well: activity 3 is the one left in group 20.
    EXPECT_EQ(activities.getAllActivity(20).size(), 1u);

    activities.removeActivity(3);
    EXPECT_TRUE(storedIds().empty());
}

}  // namespace
}  // namespace quenta
