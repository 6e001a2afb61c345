#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "Core/Business/HVOrganizationStartup.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Business/OrganisationFixture.h"
#include "tests/support/SlowBuildFactor.h"
#include "tools/local-service/ResourceDesk.h"

namespace quenta {
namespace {

using namespace test::OrganisationFile;
using namespace std::chrono_literals;

class HVOrganizationStartupTest : public test::OrganisationFixture {
protected:
    HVOrganizationStartupTest() {
        directory.generate(kMobile, "Tester", {2, 30, 200, 9});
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

// The end of a download is seen on the main thread, and the first import's mark is a write to the
// user's file, which another writer (a catch-up) may hold for long: the main thread goes on while
// the file is held, and the mark follows once it is free.
TEST_F(HVOrganizationStartupTest, TheEndOfADownloadReturnsWhileAnotherWriterHoldsTheUsersFile) {
    std::promise<void> held;
    std::promise<void> release;
    bool releasedInTime = false;
    std::thread holder([&] {
        HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([&](SQLiteDatabase&) {
            held.set_value();
            releasedInTime = release.get_future().wait_for(10s * test::kSlowBuildFactor) == std::future_status::ready;
        });
    });
    held.get_future().wait();
    HVOrganizationStartup::getInstance()->organizationDownloadFinished();
    release.set_value();
    holder.join();
    EXPECT_TRUE(releasedInTime) << "the main thread waited for the held file";
    waitFor([&] { return homeBranches == 1; }, "the mark once the file is free");
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVOrganizationStartup::kFirstImportKey), "1");
}

// The home branch holds three times as many members as the global queue has workers, each with a
// head image; the resource desk holds its answers. The photo step must leave the global queue,
// which delivers every answer, free: an unrelated task runs while every image is still pending,
// and no more than kPhotoDownloads are asked for at once. After the release every image arrives.
class HomeBranchPhotosTest : public test::OrganisationFixture {
protected:
    static constexpr auto kHeld = std::chrono::seconds(10);

    HomeBranchPhotosTest() {
        const int members = 3 * static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
        directory.generate(kMobile, "Tester", {1, 1, members, 5});  // one branch: every member is in the user's
        photos = directory.giveEveryMemberAPhoto();
        for (const auto& photo : photos) {
            resources.store().upload(photo, {std::make_shared<const Bytes>(Bytes{0x89, 'P', 'N', 'G'}), "image/png", {}});
        }
        ResourceManager::setSession(std::make_shared<test::LocalResourceSession>(service.port()));
        ResourceManager::resetInstance();
        signIn();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++homeBranches; },
                                          HVOrganizationStartup::kHomeBranchDownloaded);
    }
    // The connections end before the resource desk they talk to goes.
    ~HomeBranchPhotosTest() override {
        HVNotificationCenter::removeObserver(this, HVOrganizationStartup::kHomeBranchDownloaded);
        SessionMaintainer::getInstance()->disConnect();
        ResourceManager::resetInstance();
        waitFor([&] { return service.connectionCount() == 0; }, "the connections to close");
        settleBackgroundWork();  // the desk hears the closes
        ResourceManager::setSession(nullptr);
    }
    size_t photosStored() const {
        return static_cast<size_t>(std::count_if(photos.begin(), photos.end(), [](const std::string& photo) {
            return CoreUtils::fileIsExist(CoreUtils::getHeaderFileNameWithResID(photo));
        }));
    }

    service::ResourceDesk resources{service, desk};
    std::vector<std::string> photos;
    std::atomic<int> homeBranches{0};
};

TEST_F(HomeBranchPhotosTest, TheGlobalQueueStaysFreeWhileTheImagesAreHeldAndEveryImageArrivesAfterwards) {
    resources.setDownloadDelay(kHeld);
    HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos();
    waitFor([&] { return framesOf(8102) == HVOrganizationStartup::kPhotoDownloads; }, "the first downloads");

    std::atomic<bool> unrelatedRan{false};
    Dispatch::globalQueue().async([&] { unrelatedRan = true; });
    waitFor([&] { return unrelatedRan.load(); }, "the unrelated task");
    EXPECT_EQ(framesOf(8102), HVOrganizationStartup::kPhotoDownloads);
    EXPECT_EQ(photosStored(), 0u);
    EXPECT_EQ(homeBranches, 0);

    resources.setDownloadDelay({});
    advance(kHeld);
    waitFor([&] { return homeBranches == 1; }, "the home branch step");
    EXPECT_EQ(photosStored(), photos.size());
    EXPECT_EQ(framesOf(8102), photos.size());
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVOrganizationStartup::kFirstImportKey), "1");
}

}  // namespace
}  // namespace quenta
