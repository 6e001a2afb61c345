#include <gtest/gtest.h>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "tests/Core/Business/OrganisationFixture.h"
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

}  // namespace
}  // namespace quenta::test
