#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <future>
#include <mutex>
#include <thread>

#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/MessageManager.h"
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

// The business services over the session, the start-up's directory step driven by the test. A
// download that waits between two of its queries when the connection drops ends there: the next
// sign-in's download starts from its status query, never going on from where the cut one stood.
class DownloadCutByADropTest : public test::OrganisationFixture {
protected:
    static constexpr auto kLongestWait = std::chrono::seconds(30);

    DownloadCutByADropTest() {
        HVServiceInit::install();
        directory.generate(kMobile, "Tester", {2, 30, 200, 9});
        signIn();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++homeBranches; },
                                          HVOrganizationStartup::kHomeBranchDownloaded);
    }
    ~DownloadCutByADropTest() override {
        release();
        HVNotificationCenter::removeObserver(this, HVOrganizationStartup::kHomeBranchDownloaded);
        HVServiceInit::resetInstance();
    }
    // Runs the main loop's ready work until the condition holds: for one that another thread makes
    // true without posting to the main loop (an answer matched on the connection's decode queue).
    // Gives up after as long as the run loop waits for work that never comes.
    void spinUntil(const std::function<bool()>& condition, const char* what) {
        const auto limit = std::chrono::steady_clock::now() + kLongestWait;
        while (!condition() && std::chrono::steady_clock::now() < limit) {
            loop().runPending();
            std::this_thread::yield();
        }
        ASSERT_TRUE(condition()) << "waiting for " << what;
    }
    // The directory queries the service heard on connections other than `connection`, in order.
    std::vector<uint32_t> directoryQueriesAfter(uint64_t connection) const {
        std::vector<uint32_t> commands;
        for (const auto& frame : service.receivedFrames()) {
            const uint32_t command = frame.packet.command;
            if (!frame.heartBeat && frame.connection != connection && command >= 14102 && command <= 14105) {
                commands.push_back(command);
            }
        }
        return commands;
    }

    // Starts a download whose organisations' answer finds the store's writes held, so the download
    // waits for its write with its next query unsent; cuts that connection and waits for the next
    // sign-in. The writes stay held until release() or the test's end. Answers the cut connection.
    uint64_t cutWhileTheOrganisationsWriteIsHeld() {
        constexpr uint32_t kOrganisations = 14103;
        // Shared with the handler, which outlives this call: the next download asks again.
        const auto cutConnection = std::make_shared<std::atomic<uint64_t>>(0);
        const service::CommandHandler served = service.handlerOf(kOrganisations);
        service.on(kOrganisations, [served, cutConnection, released = released_](const service::ReceivedFrame& request) {
            if (cutConnection->load() != 0) return served(request);
            const auto held = std::make_shared<std::promise<void>>();
            Dispatch::waitingQueue().async([held, released] {
                store()->dbQueue()->updateDatabase([&](SQLiteDatabase&) {
                    held->set_value();
                    released.wait();
                });
            });
            held->get_future().wait();
            *cutConnection = request.connection;
            return served(request);
        });
        store()->getNewestOrgFromServer();
        spinUntil([&] { return *cutConnection != 0 && SessionMaintainer::getInstance()->messageManager()->pendingCount() == 0; },
                  "the organisations' answer");
        const uint64_t cut = *cutConnection;
        service.dropConnection(cut);
        waitFor([&] { return desk.sessions().size() == 2 && HVServiceInit::getInstance()->hasAfterLogin(); },
                "the next sign-in");
        return cut;
    }
    // Once the start-up's directory step ended: the download after the cut asked from its status
    // query, once, and left the whole directory stored.
    void expectTheNextDownloadWholeFromItsStart(uint64_t cut) {
        waitFor([&] { return homeBranches == 1; }, "the start-up's directory step");
        const auto asked = directoryQueriesAfter(cut);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), 14102u) << "the download went on from its organisations instead of starting again";
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 14102u), 1);
        EXPECT_EQ(integer("select count(*) from organization"), 2);
        EXPECT_EQ(integer("select count(*) from organizationTree"), static_cast<int64_t>(directory.nodeCount()));
        EXPECT_EQ(integer("select count(*) from organizationMember"), static_cast<int64_t>(directory.memberCount()));
    }
    // Lets the held writes go; once only.
    void release() {
        std::call_once(releasedOnce_, [this] { letGo_.set_value(); });
    }

    std::promise<void> letGo_;
    std::shared_future<void> released_ = letGo_.get_future().share();
    std::once_flag releasedOnce_;
    std::atomic<int> homeBranches{0};
};

TEST_F(DownloadCutByADropTest, TheNextSignInsDownloadStartsFromItsStatusQuery) {
    const uint64_t cut = cutWhileTheOrganisationsWriteIsHeld();
    release();
    settleBackgroundWork();  // what the cut download does once the store is free

    HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos();
    expectTheNextDownloadWholeFromItsStart(cut);
}

// The cut download's answer, still waiting for the store when the next sign-in's download starts,
// must not go on with that download's state once the store lets it go.
TEST_F(DownloadCutByADropTest, TheCutDownloadsAnswerLetGoAfterTheNextDownloadStartedLeavesThatOneWhole) {
    const uint64_t cut = cutWhileTheOrganisationsWriteIsHeld();
    ASSERT_FALSE(store()->isDownloading());
    Dispatch::waitingQueue().async([] { HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos(); });
    spinUntil([] { return store()->isDownloading(); }, "the next download");
    release();
    expectTheNextDownloadWholeFromItsStart(cut);
}

}  // namespace
}  // namespace quenta
