/*
 * Checks that the contacts tab's title and plus item follow the branch its organisation browser
 * shows. The tests place the user in a branch, move the browser by a notification, a reload or a
 * renewed showing of the tab, and read the result from the tab's navigation item. The menu is
 * checked last, as it has to close when another screen covers the tab.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "tests/iPhone/UI/Contacts/HVUIContactListViewControllerTest.h"

namespace quenta::test {

// The browser is the first of the tab's views. at() throws when there are none, and the cast gives
// null for a view of another class.
std::shared_ptr<HVUIOrganizationContacterNewTableView> HVUIContactListViewControllerTest::browser() const {
    return std::dynamic_pointer_cast<HVUIOrganizationContacterNewTableView>(tabRoot->viewArray().at(0).view);
}

namespace {

TEST_F(HVUIContactListViewControllerTest, BeforeTheFirstDownloadTheBrowserWaitsAtTheOrganisationsWithoutThePlusItem) {
    open();
    ASSERT_EQ(tabRoot->viewArray().size(), 2u);
    ASSERT_TRUE(browser());
    EXPECT_EQ(browser()->structId(), std::nullopt);
    EXPECT_EQ(tabRoot->navigationItem().title(), "企业通讯录");
    EXPECT_EQ(browserTitle(), "企业通讯录");
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), nullptr);

    // The user's branch must be stored before the notification is posted, because the browser goes
    // to that branch in answer to it.
    placeUserIn(5);
    HVNotificationCenter::postNotificationName(HVOrganizationStartup::kHomeBranchDownloaded);
    advance(1s);
    EXPECT_EQ(browser()->structId(), Number(5));
    EXPECT_EQ(browserTitle(), "总部");
    ASSERT_TRUE(tabRoot->navigationItem().rightBarButtonItem());
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem()->customView(), tabRoot->addButton());
}

TEST_F(HVUIContactListViewControllerTest, SelectingTheTabAgainReturnsToTheHomeBranchAndLeavingClosesTheMenu) {
    placeUserIn(5);
    addBranch(6, 5, "研发部");
    addDirectoryMembers(901, 1, "13900000009");  // an empty branch would send the browser home
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        db.executeUpdate("update organizationTree set parent_id = 6 where member_id = 901");
    });
    // The update above went straight to the table, so cached organisation data is dropped before
    // the screen opens and reads the moved member.
    HVOrganizationBuzManager::resetCache();
    open();
    EXPECT_EQ(browserTitle(), "总部");
    browser()->reloadDataWithStructId(Number(6));
    EXPECT_EQ(browserTitle(), "研发部");
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), nullptr) << "the \"+\" only at the home branch";
    // This call alone takes the browser from branch 6 back to the user's own branch 5, and the
    // plus item returns with it.
    tabRoot->onControllerShow(true);
    EXPECT_EQ(browser()->structId(), Number(5));
    EXPECT_TRUE(tabRoot->navigationItem().rightBarButtonItem());

    tabRoot->showMenu();
    advance(1s);
    ASSERT_TRUE(tabRoot->topMenuView()->isSelfShow());
    // A plain controller is enough here: what closes the menu is that the tab's screen is left,
    // not what covers it.
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    EXPECT_FALSE(tabRoot->topMenuView()->isSelfShow());
}

}  // namespace
}  // namespace quenta::test
