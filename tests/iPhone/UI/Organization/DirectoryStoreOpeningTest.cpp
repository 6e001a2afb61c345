#include <gtest/gtest.h>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Organization/OrganizationPaths.h"
#include "tests/Core/Business/OrganisationFixture.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Organization/OrganizationScreenFixture.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

// A signed-in user with a downloaded directory, in a new program on the same data: nothing has
// opened the directory's store yet, and another writer holds its file.
class DirectoryStoreOpeningTest : public OrganisationFixture {
protected:
    DirectoryStoreOpeningTest() {
        directory.generate(kMobile, "Tester", {1, 20, 100, 3});
        signIn();
        download();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        const auto home = HVOrganizationBuzManager::getHomeBranch();
        member = HVOrganizationBuzManager::getOrganizationMemberByID(HVOrganizationBuzManager::memberAtIndex(0, home->structID)->orgMemberID);
        department = OrganizationPaths::department(HVOrganizationBuzManager::getParentStruct(member->memberID())->path);
        HVOrganizaionManager::reset();
        HVOrganizationBuzManager::resetCache();
        HVOrganizaionManager::install();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { log("the store opened"); }, HVOrganizaionManager::kOpened);
    }
    ~DirectoryStoreOpeningTest() override {
        HVNotificationCenter::removeObserver(this);
        window->setRootViewController(nullptr);
    }

    // The file's own connection, as another program's writer would hold it.
    static std::shared_ptr<HVDatabaseQueue> directoryFile() {
        return HVDatabaseQueue::databaseQueueWithPath(std::filesystem::path(*HVSettings::getInstance()->getCurrDBPath()) / HVOrganizaionManager::kFileName);
    }

    ScreenState screen;
    EventLog log;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<TitleOwner> owner = std::make_shared<TitleOwner>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(owner);
    // A member of the home branch, and the department its card shows.
    std::shared_ptr<HVModelOrganizationMember> member;
    std::string department;
};

// The department tab's browser, made as the tab loads (main-loop work), shows its loading header
// instead of the empty tip while the store opens, then the user's home branch.
TEST_F(DirectoryStoreOpeningTest, TheBrowserMadeWhileAnotherWriterHoldsTheFileLoadsThenShowsTheHomeBranch) {
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser;
    {
        OtherStoreWriter writer(log.recorder(), directoryFile());
        RunLoopWork::runAsEvent([&] {
            browser = HVUIOrganizationContacterNewTableView::create(owner->view()->bounds(), std::nullopt, owner);
            owner->view()->addSubview(browser);
            browser->layoutIfNeeded();
        });
        log("the browser shown");
        EXPECT_EQ(browser->refreshHeaderView()->state(), RefreshState::loading);
        EXPECT_TRUE(browser->noDataTip()->isHidden());
        EXPECT_EQ(browser->numberOfRowsInSection(0) + browser->numberOfRowsInSection(1), 0);
        writer.letGo();
    }
    waitFor([&] { return browser->numberOfRowsInSection(0) + browser->numberOfRowsInSection(1) > 0; }, "the home branch's rows");

    EXPECT_EQ(log.events(), (std::vector<std::string>{"the browser shown", "the other writer let go", "the store opened"}));
    EXPECT_EQ(browser->refreshHeaderView()->state(), RefreshState::normal);
    EXPECT_TRUE(browser->noDataTip()->isHidden());
    EXPECT_EQ(owner->navigationItem().title(), HVOrganizationBuzManager::getHomeBranch()->name.value_or(""));
}

// A member card opened before the store is (from a conversation) shows the member it was given at
// once, and its department once the store is open.
TEST_F(DirectoryStoreOpeningTest, TheMemberCardOpenedWhileAnotherWriterHoldsTheFileShowsItsDepartmentOnceTheStoreOpens) {
    const auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
    card->setMember(member);
    {
        OtherStoreWriter writer(log.recorder(), directoryFile());
        RunLoopWork::runAsEvent([&] { navigation->pushViewController(card, false); });
        log("the card shown");
        ASSERT_EQ(card->fields().size(), 5u);
        EXPECT_EQ(card->fields()[0].value, "") << "the store is opening";
        EXPECT_EQ(card->fields()[2].value, member->mobile().value_or(""));
        writer.letGo();
    }
    waitFor([&] { return card->fields()[0].value == department; }, "the card's department");
    EXPECT_EQ(log.events(), (std::vector<std::string>{"the card shown", "the other writer let go", "the store opened"}));
}

}  // namespace
}  // namespace quenta::test
