/*
 * Checks the static, cached access to the organisation tree: children of a node are read by index
 * through windows, and searches by row. The fixture writes a large and a small branch whose
 * entries bear the same names, so a row served from the wrong node shows by its parent. The tests
 * read to fill the windows, then reset them, change the tree, switch the user or read from many
 * threads, and compare what the same indexes answer. Changes made through the store show without a
 * reset; the test that deletes with plain SQL resets the windows itself.
 */
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProcessState.h"
#include "tests/Core/Business/OrganisationStoreFixture.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;

// Root 1 with branches 10 (3,000 member entries) and 11 (50), entry names in index order.
class HVOrganizationBuzManagerTest : public test::OrganisationStoreFixture {
protected:
    static constexpr int kEntriesOfTen = 3000;
    static constexpr int kEntriesOfEleven = 50;

    // The rows go in as one transaction, and code() runs after it, since the index order the tests
    // rely on comes from the codes. Mobiles are a prefix plus the unpadded index: entry 7 of
    // branch 10 has 13800007, which a later test looks up.
    HVOrganizationBuzManagerTest() {
        store()->dbQueue()->inTransaction([](SQLiteDatabase&, bool&) {
            branch(1, 0, "Root");
            branch(10, 1, "Ten", 1);
            branch(11, 1, "Eleven", 2);
            for (int i = 0; i < kEntriesOfTen; ++i) entry(100000 + i, 10, 100000 + i, nameOf(i), "1380000" + std::to_string(i));
            for (int i = 0; i < kEntriesOfEleven; ++i) entry(200000 + i, 11, 200000 + i, nameOf(i), "1390000" + std::to_string(i));
        });
        code();
    }
    static std::string nameOf(int index) {
        char name[16];
        // Zero padding makes text order equal to number order: p00009 comes before p00010, where
        // p9 would come after p10. The entries have no sequence number, so the name decides their
        // place.
        std::snprintf(name, sizeof name, "p%05d", index);
        return name;
    }
    // The parent is compared as well as the names, because both branches hold a p00007. The
    // attached member's name shows that the entry was joined to the right person.
    static bool isEntry(const std::shared_ptr<HVModelOrganizationStruct>& entry, int64_t node, int index) {
        return entry && entry->parentID == node && entry->name == nameOf(index) && entry->orgMember &&
               entry->orgMember->name() == nameOf(index);
    }
};

// Covers the counts and the windows of each level. The member count of a node asked by index
// covers direct children, hence 0 for the root, while memberCount on the branch itself covers the
// subtree, 3,050.
TEST_F(HVOrganizationBuzManagerTest, WindowsAnswerTheChildrenOfTheNodeAskedInCodeOrder) {
    // No node and node 0 both stand for the level above the root, which holds the root and nothing
    // else.
    for (const Number& top : {Number(), Number(0)}) {
        ASSERT_TRUE(HVOrganizationBuzManager::branchAtIndex(0, top)) << top.value_or(-1);
        EXPECT_EQ(HVOrganizationBuzManager::branchAtIndex(0, top)->structID, 1);
        EXPECT_FALSE(HVOrganizationBuzManager::branchAtIndex(1, top));
    }
    EXPECT_EQ(HVOrganizationBuzManager::numberOfBranchsInNode(1), 2u);
    EXPECT_EQ(HVOrganizationBuzManager::numberOfMembersInNode(10), static_cast<uint32_t>(kEntriesOfTen));
    EXPECT_EQ(HVOrganizationBuzManager::numberOfMembersInNode(1), 0u);
    EXPECT_EQ(HVOrganizationBuzManager::getOrganizationStructByID(1)->memberCount, kEntriesOfTen + kEntriesOfEleven);
    for (int i = 0; i < kEntriesOfTen; ++i) ASSERT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(i, 10), 10, i)) << i;
    // The same index is asked of one node and then of the other, so a window that kept its rows
    // across the switch would answer with the wrong parent.
    EXPECT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(7, 11), 11, 7));
    EXPECT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(7, 10), 10, 7));
    // Index 50 is just past the end of branch 11, though branch 10 does have a row there.
    EXPECT_FALSE(HVOrganizationBuzManager::memberAtIndex(kEntriesOfEleven, 11));
}

// Starts in the middle of the large branch and looks into the cache itself to see which rows the
// first read left there.
TEST_F(HVOrganizationBuzManagerTest, TheFirstReadOfANodeHoldsAScreenfulFromItsRowAndTheRestFollows) {
    constexpr int kFirst = 1500;
    ASSERT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(kFirst, 10), 10, kFirst));
    const auto& rows = HVOrganizationBuzManager::getMemberCache()->cache();
    for (int row = kFirst; row < kFirst + HVOrganizationChildWindow::kScreenful; ++row) {
        EXPECT_TRUE(rows->cachedRow(row)) << "held since the first read: " << row;
    }
    // Reads 1,100 rows, from 1100 to 2199, across both edges of the part read first. The second
    // loop goes backwards from the end after a reset, so the filling may not depend on reading
    // forwards.
    for (int i = kFirst - 400; i < kFirst + 700; ++i) ASSERT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(i, 10), 10, i)) << i;
    HVOrganizationBuzManager::resetCache();
    for (int i = kEntriesOfTen - 1; i >= kEntriesOfTen - 300; --i) {
        ASSERT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(i, 10), 10, i)) << "after a reset, from the end: " << i;
    }
}

// The first read fills the window, so the reset has old rows to let go.
TEST_F(HVOrganizationBuzManagerTest, AfterTheMembersOfANodeWentItsWindowAnswersNone) {
    EXPECT_TRUE(HVOrganizationBuzManager::memberAtIndex(0, 11));
    execute("delete from organizationTree where parent_id = 11");
    HVOrganizationBuzManager::resetCache();
    for (int i = 0; i < kEntriesOfEleven; ++i) EXPECT_FALSE(HVOrganizationBuzManager::memberAtIndex(i, 11)) << i;
}

// Odd threads read branch 10 and even ones branch 11, so windows of both are in demand together.
// Mismatches are counted in an atomic and checked after the join.
TEST_F(HVOrganizationBuzManagerTest, ReadersOfTwoNodesOnTwentyThreadsEachGetTheirNodesEntries) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 20; ++t) {
        readers.emplace_back([&wrong, t] {
            const int64_t node = t % 2 ? 10 : 11;
            const int count = t % 2 ? kEntriesOfTen : kEntriesOfEleven;
            for (int i = 0; i < 200; ++i) {
                // Spreads the starting points: thread 1 begins at row 37 and thread 2 at 74 modulo
                // 50, which is 24. In the small branch the 200 reads wrap round four times.
                const int index = (t * 37 + i) % count;
                if (!isEntry(HVOrganizationBuzManager::memberAtIndex(index, node), node, index)) ++wrong;
            }
        });
    }
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong, 0);
}

// Fills a member window, a branch window and a search as one user, resets the process state and
// signs in another. Node ids, search key and indexes stay the same, so a leftover row would answer
// with the old name.
TEST_F(HVOrganizationBuzManagerTest, TheNextSignedInUserNeverSeesTheLastUsersWindows) {
    ASSERT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(0, 11), 11, 0));
    ASSERT_EQ(HVOrganizationBuzManager::branchAtIndex(0, 1)->name, "Ten");
    ASSERT_TRUE(HVOrganizationBuzManager::memberForSearchAtRow(0, "p0000", std::nullopt, 11));
    // The prefetches these reads queued end first: only what letting the windows go does is counted,
    // and none still runs while the state is let go, which would open this user's file again for the
    // next user to write into.
    Dispatch::waitUntilSerialQueuesIdle();
    int opened = 0;
    // Each opening of the organisation file passes through this function, which makes openings
    // during the reset countable.
    HVDatabaseManager::setOrganizationQueueSource([&opened] {
        ++opened;
        return store()->dbQueue();
    });

    ProcessState::resetAll();
    EXPECT_EQ(opened, 0) << "letting the windows go opens no organisation file";

    // Another user whose branch 11 holds more entries than the last user's, under other names.
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber("13900000002");
    constexpr int kEntriesOfNext = 200;
    store()->dbQueue()->inTransaction([](SQLiteDatabase&, bool&) {
        branch(1, 0, "Root");
        branch(11, 1, "Eleven of the next", 1);
        // The prefixed names still contain p0000, so the same search has hits for both users and
        // the name tells whose they are.
        for (int i = 0; i < kEntriesOfNext; ++i) entry(300000 + i, 11, 300000 + i, "next" + nameOf(i), "1370000" + std::to_string(i));
    });
    code();
    EXPECT_EQ(HVOrganizationBuzManager::branchAtIndex(0, 1)->name, "Eleven of the next");
    // Index 0 exists for both users, 50 is the first the former user did not have, and 199 is the
    // last of the new ones.
    for (const int index : {0, kEntriesOfEleven, kEntriesOfNext - 1}) {
        const auto entry = HVOrganizationBuzManager::memberAtIndex(index, 11);
        ASSERT_TRUE(entry) << index;
        EXPECT_EQ(entry->name, "next" + nameOf(index));
    }
    const auto hit = HVOrganizationBuzManager::memberForSearchAtRow(0, "p0000", std::nullopt, 11);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "next" + nameOf(0));
}

// Creates a branch and removes a member through the store after the windows were filled, with no
// reset in between.
TEST_F(HVOrganizationBuzManagerTest, AChangeOfTheTreeOrItsMembersIsReadThroughTheWindows) {
    ASSERT_EQ(HVOrganizationBuzManager::numberOfBranchsInNode(1), 2u);
    ASSERT_TRUE(HVOrganizationBuzManager::branchAtIndex(1, 1));
    ASSERT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(0, 11), 11, 0));

    auto twelve = std::make_shared<HVModelOrganizationStruct>();
    twelve->structID = 12;
    twelve->parentID = 1;
    twelve->orgID = kOrg;
    twelve->type = HVOrganizationDatabase::kBranch;
    twelve->name = "Twelve";
    // Sequence 3 sorts after the branches with 1 and 2, so the new branch is expected at index 2.
    twelve->seq = 3;
    ASSERT_TRUE(store()->createOrgStructResponse(twelve));
    ASSERT_TRUE(store()->deleteOrgMembersResponse({200000}));

    EXPECT_EQ(HVOrganizationBuzManager::numberOfBranchsInNode(1), 3u);
    const auto added = HVOrganizationBuzManager::branchAtIndex(2, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, "Twelve");
    EXPECT_EQ(HVOrganizationBuzManager::numberOfMembersInNode(11), static_cast<uint32_t>(kEntriesOfEleven - 1));
    // With p00000 gone, p00001 moves to index 0 and the last valid index falls from 49 to 48.
    EXPECT_TRUE(isEntry(HVOrganizationBuzManager::memberAtIndex(0, 11), 11, 1)) << "the removed member's entry is gone";
    EXPECT_FALSE(HVOrganizationBuzManager::memberAtIndex(kEntriesOfEleven - 1, 11));
}

// Checks lookups by mobile, by member id and by search key against the fixture's rows.
TEST_F(HVOrganizationBuzManagerTest, KeptMembersAndLookupsGoThroughTheOrganisationFile) {
    const auto member = HVOrganizationBuzManager::getOrganizationMemberByMobile("13800007");
    ASSERT_TRUE(member);
    HVOrganizationBuzManager::keep(member, true, {});
    EXPECT_TRUE(HVOrganizationBuzManager::isMemberKeeped("13800007"));
    EXPECT_EQ(HVOrganizationBuzManager::getAllKeepedMembers().size(), 1u);
    EXPECT_EQ(HVOrganizationBuzManager::getParentStruct(*member->memberID())->structID, 10);
    // The key fits p00000 to p00009, ten names. Branch 10 has the same ten, so the count also
    // shows that the search stays within the node.
    EXPECT_EQ(HVOrganizationBuzManager::numberOfMembersForSearchKey("p0000", std::nullopt, 11), 10u);
    for (int row = 0; row < 10; ++row) {
        const auto hit = HVOrganizationBuzManager::memberForSearchAtRow(row, "p0000", std::nullopt, 11);
        ASSERT_TRUE(hit) << row;
        EXPECT_EQ(hit->name(), nameOf(row));
    }
    EXPECT_FALSE(HVOrganizationBuzManager::memberForSearchAtRow(10, "p0000", std::nullopt, 11));
    // The same key in the other node has to start a new search; the mobile tells the two p00000
    // apart.
    EXPECT_EQ(HVOrganizationBuzManager::memberForSearchAtRow(0, "p0000", std::nullopt, 10)->mobile(), "13800000");
}

}  // namespace
}  // namespace quenta
