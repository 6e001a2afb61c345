#include <gtest/gtest.h>

#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "tests/Core/Business/OrganisationFixture.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;

class HVOrganizationStartupTest : public test::OrganisationFixture {
protected:
    HVOrganizationStartupTest() {
        directory.generate(kMobile, {2, 30, 200, 9});
        signIn();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++homeBranches; },
                                          HVOrganizationStartup::kHomeBranchDownloaded);
    }
    ~HVOrganizationStartupTest() override {
        HVNotificationCenter::removeObserver(this, HVOrganizationStartup::kHomeBranchDownloaded);
    }
    std::atomic<int> homeBranches{0};
};

TEST_F(HVOrganizationStartupTest, TheFirstDownloadOfAUserIsFollowedByTheHomeBranchStepOnce) {
    HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos();
    waitFor([&] { return homeBranches == 1; }, "the home branch step");
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVOrganizationStartup::kFirstImportKey), "1");
    EXPECT_GT(integer("select count(*) from organizationMember"), 200);

    HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos();
    waitFor([&] { return downloads == 2; }, "the second download");
    settleBackgroundWork();
    EXPECT_EQ(homeBranches, 1);
}

}  // namespace
}  // namespace quenta
