#include <gtest/gtest.h>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "tests/Core/Business/OrganisationFixture.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Organization/OrganizationScreenFixture.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

// The browser over a directory downloaded from the local service, whose answer to the first step
// of the next download comes after a chosen time.
class BrowserPullTest : public OrganisationFixture {
protected:
    BrowserPullTest() {
        directory.generate(kMobile, "Tester", {1, 20, 100, 3});
        signIn();
        download();
        navigation = std::make_shared<UINavigationController>(owner);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        const auto home = HVOrganizationBuzManager::getHomeBranch();
        browser = HVUIOrganizationContacterNewTableView::create(owner->view()->bounds(), home->structID, owner);
        owner->view()->addSubview(browser);
        browser->layoutIfNeeded();
    }
    ~BrowserPullTest() override { window->setRootViewController(nullptr); }

    void downloadTakes(Duration time) {
        service.on(ProtocolQueryOrgModifiedStatus::kCode, service::Script::delayed(time, statusStep));
    }
    // Pulls and waits until the service holds the first step of the download.
    void pull() {
        const size_t asked = statusRequests();
        driver.drag(*browser, {0, -80});
        driver.endDrag(*browser);
        waitFor([&] { return statusRequests() > asked; }, "the first step of the download");
    }
    size_t statusRequests() const {
        size_t count = 0;
        for (const auto& frame : service.receivedFrames()) count += frame.packet.command == ProtocolQueryOrgModifiedStatus::kCode;
        return count;
    }

    ScreenState screen;
    ScreenDriver driver;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<TitleOwner> owner = std::make_shared<TitleOwner>();
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser;
    service::CommandHandler statusStep = service.handlerOf(ProtocolQueryOrgModifiedStatus::kCode);
};

// Another writer (a catch-up's, a download's) may hold the directory's file for a while: the pull
// shows its loading header at once, and the download asks the service once the writer lets go.
TEST_F(BrowserPullTest, APullWhileAnotherWriterHoldsTheDirectoryShowsLoadingAtOnceAndAsksOnceItLetsGo) {
    const size_t asked = statusRequests();
    EventLog log;
    OtherStoreWriter writer(log.recorder(), HVOrganizaionManager::getInstance()->dbQueue());
    driver.drag(*browser, {0, -80});
    driver.endDrag(*browser);
    log("pulled");
    EXPECT_EQ(browser->refreshHeaderView()->state(), RefreshState::loading);
    writer.letGo();

    EXPECT_EQ(log.events(), (std::vector<std::string>{"pulled", "the other writer let go"}));
    waitFor([&] { return statusRequests() > asked; }, "the first step of the download");
}

TEST_F(BrowserPullTest, AShortDownloadKeepsTheHeaderLoadingUntilOneSecond) {
    downloadTakes(300ms);
    const int before = downloads;
    pull();
    ASSERT_EQ(browser->refreshHeaderView()->state(), RefreshState::loading);
    advance(300ms);
    waitFor([&] { return downloads > before; }, "the download");
    loop().runPending();
    EXPECT_TRUE(browser->isPulling());
    EXPECT_EQ(browser->refreshHeaderView()->state(), RefreshState::loading);
    advance(700ms);
    EXPECT_FALSE(browser->isPulling());
}

TEST_F(BrowserPullTest, ALongDownloadKeepsTheHeaderLoadingUntilItEnds) {
    downloadTakes(5s);
    const int before = downloads;
    pull();
    advance(1s);
    loop().runPending();
    EXPECT_TRUE(browser->isPulling());
    advance(4s);
    waitFor([&] { return downloads > before; }, "the download");
    loop().runPending();
    EXPECT_FALSE(browser->isPulling());
    EXPECT_GT(browser->numOfMember() + browser->numOfBranch(), 0u);
}

TEST_F(BrowserPullTest, AfterARestartTheStoredDirectoryShowsOnceItsStoreOpensWithoutTheEmptyTip) {
    // A new program on the same data: nothing has opened the directory's store yet.
    browser->removeFromSuperview();
    HVOrganizaionManager::reset();
    HVDatabaseManager::setOrganizationQueueSource({});
    HVOrganizationBuzManager::resetCache();
    HVServiceInit::install();

    // As the department tab makes it: at the user's home branch, or the list of organisations
    // while the store is still opening.
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    const auto restarted = HVUIOrganizationContacterNewTableView::create(owner->view()->bounds(),
                                                                         home ? home->structID : Number(), owner);
    owner->view()->addSubview(restarted);
    restarted->layoutIfNeeded();
    restarted->onViewWillAppear();
    EXPECT_TRUE(restarted->noDataTip()->isHidden()) << "the store is opening";
    // The store may have opened before the browser was made (then at the list of organisations): its
    // opening's announcement moves it to the home branch.
    waitFor([&] {
        return restarted->numberOfRowsInSection(0) + restarted->numberOfRowsInSection(1) > 0 &&
               owner->navigationItem().title() == browser->nameOfContacterView();
    }, "the stored directory's rows at the home branch, as before the restart");
    EXPECT_TRUE(restarted->noDataTip()->isHidden());
}

// The browser over the list of organisations of a signed-in user whose store holds no directory yet
// (the first sign-in) and who belongs to no organisation at the service.
class BrowserFirstDownloadTest : public OrganisationFixture {
protected:
    BrowserFirstDownloadTest() {
        signIn();
        window->setRootViewController(std::make_shared<UINavigationController>(owner));
        window->makeKeyAndVisible();
    }
    ~BrowserFirstDownloadTest() override { window->setRootViewController(nullptr); }

    std::shared_ptr<HVUIOrganizationContacterNewTableView> showBrowser() {
        auto browser = HVUIOrganizationContacterNewTableView::create(owner->view()->bounds(), std::nullopt, owner);
        owner->view()->addSubview(browser);
        browser->layoutIfNeeded();
        return browser;
    }
    // What a person sees of the header: its text, when it is pulled into view.
    static std::string visibleHeaderText(HVUIOrganizationContacterNewTableView& browser) {
        return browser.contentOffset().y < 0 ? browser.refreshHeaderView()->statusLabel()->text() : "";
    }

    // Once the service holds the download's first step, lets its 3 s pass and waits for the end.
    void finishDownload() {
        waitFor([&] { return framesOf(ProtocolQueryOrgModifiedStatus::kCode) > 0; }, "the first step of the download");
        advance(3s);
        waitFor([&] { return downloads > 0; }, "the download");
    }

    ScreenState screen;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<TitleOwner> owner = std::make_shared<TitleOwner>();
};

TEST_F(BrowserFirstDownloadTest, WhileTheFirstDownloadRunsTheListLoadsAndOnlyAnEmptyResultShowsTheTip) {
    service.on(ProtocolQueryOrgModifiedStatus::kCode,
               service::Script::delayed(3s, service.handlerOf(ProtocolQueryOrgModifiedStatus::kCode)));
    const auto browser = showBrowser();
    store()->getNewestOrgFromServer();
    loop().runPending();
    EXPECT_TRUE(browser->noDataTip()->isHidden()) << "the download may still bring organisations";
    EXPECT_EQ(visibleHeaderText(*browser), "数据刷新中...");

    finishDownload();
    loop().runPending();
    EXPECT_FALSE(browser->noDataTip()->isHidden());
    EXPECT_EQ(browser->noDataTip()->tipLabel()->text(), "下拉刷新数据\n暂无数据");
    EXPECT_EQ(browser->refreshHeaderView()->state(), RefreshState::normal);
}

TEST_F(BrowserFirstDownloadTest, ABrowserMadeWhileTheDownloadRunsLoadsAndWithoutADownloadTheStoreDecidesAtOnce) {
    store();  // open, as after the sign-in
    const auto offline = showBrowser();
    EXPECT_FALSE(offline->noDataTip()->isHidden()) << "no download runs: the empty store is what there is";
    EXPECT_EQ(visibleHeaderText(*offline), "");

    service.on(ProtocolQueryOrgModifiedStatus::kCode,
               service::Script::delayed(3s, service.handlerOf(ProtocolQueryOrgModifiedStatus::kCode)));
    store()->getNewestOrgFromServer();
    const auto during = showBrowser();
    EXPECT_TRUE(during->noDataTip()->isHidden());
    EXPECT_EQ(visibleHeaderText(*during), "数据刷新中...");
    finishDownload();
    loop().runPending();
    EXPECT_FALSE(during->noDataTip()->isHidden());
}

}  // namespace
}  // namespace quenta::test
