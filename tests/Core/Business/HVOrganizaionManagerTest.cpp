/*
 * Checks the organisation store without a signed-in user: the end of a download, the choice of new
 * parents for a branch, and what a reset leaves behind. Trees are built by hand with branch(), and
 * code() must run before the store is asked about them.
 */
#include <gtest/gtest.h>

#include "Core/Utils/HVNotificationCenter.h"
#include "tests/Core/Business/OrganisationStoreFixture.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;
using HVOrganizaionManagerTest = test::OrganisationStoreFixture;

TEST_F(HVOrganizaionManagerTest, ADownloadWithoutASessionEndsAtOnceAndDoesNotBlockTheNext) {
    int downloads = 0;
    // The end is announced on the download's queue, which asks first for the file.
    HVNotificationCenter::addObserver(
        this, [&](const Notification&) { loop().post([&] { ++downloads; }); }, HVOrganizaionManager::kDownloaded);
    store()->getNewestOrgFromServer();
    ASSERT_TRUE(loop().runUntil([&] { return downloads == 1; })) << "the first download's end";
    EXPECT_FALSE(store()->isDownloading());
    store()->getNewestOrgFromServer();
    ASSERT_TRUE(loop().runUntil([&] { return downloads == 2; })) << "the second download's end";
    HVNotificationCenter::removeObserver(this);
}

TEST_F(HVOrganizaionManagerTest, ParentCandidatesExcludeTheBranchAndItsSubtreeButNotAPrefixSibling) {
    branch(1, 0, "Root");
    branch(12, 1, "Twelve", 1);
    branch(120, 12, "below");
    branch(123, 1, "sibling", 1);
    branch(2, 1, "other", 2);
    code();
    // 120 lies below 12 and drops out with it. 123 only begins with the same digits, so a prefix
    // test on codes has to stop at a whole step.
    EXPECT_EQ(store()->idArrayOfAvalibleParentStruct(*store()->getOrganizationStructByID(12)),
              (HVOrganizaionManager::Ids{1, 123, 2}));
    EXPECT_EQ(store()->getAllStructs(kOrg), (HVOrganizaionManager::Ids{1, 12, 120, 123, 2}));
}

TEST_F(HVOrganizaionManagerTest, AResetClearsTheSelectionAndTheNextStoreOpensTheFileAgain) {
    branch(1, 0, "Root");
    code();
    store()->selectTheStruct(*store()->getOrganizationStructByID(1));
    const auto before = store();
    HVOrganizaionManager::reset();
    EXPECT_NE(store(), before);
    // The mark is then read from the file itself, not from the new store, so it must be written by
    // then.
    marksWritten();
    EXPECT_EQ(integer("select selected from organizationTree where struct_id = 1"), 0);
}

}  // namespace
}  // namespace quenta
