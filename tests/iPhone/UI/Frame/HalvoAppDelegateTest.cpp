/*
 * Checks, with a delegate the test makes and installs itself, that the main window opens on tab 1,
 * and that going to a start screen and back reuses the same tab controller.
 */
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class HalvoAppDelegateTest : public test::ScreenTest {};

TEST_F(HalvoAppDelegateTest, TheMainWindowOpensOnTheDepartmentTabAndKeepsItsTabsWhenShownAgain) {
    auto delegate = std::make_shared<HalvoAppDelegate_iPhone>();
    // Must come before sharedAppDelegate(), which is expected to return the installed delegate.
    UIApplication::sharedApplication().setDelegate(delegate);
    ASSERT_EQ(HalvoAppDelegate_iPhone::sharedAppDelegate(), delegate);

    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    auto tabs = delegate->appTabController();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(delegate->appStartController(), nullptr);

    delegate->showWindow(std::make_shared<HVGetCheckCode>());
    EXPECT_TRUE(delegate->appStartController());
    delegate->showMainWindow();
    EXPECT_EQ(delegate->appTabController(), tabs);
}

}  // namespace
}  // namespace quenta
