/*
 * Shows what happens when the frame has not told the other areas which screens to open.
 * ScreenNavigation and HVOrganizationSources start out empty, and using them must open or build
 * nothing and write a line to the error output. ScreenFaces::install() then fills both, and the
 * same action works. Both hold shared state for the whole program, so the fixture has to put them
 * back.
 */
#include "iPhone/UI/Frame/ScreenFaces.h"

#include <chrono>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/Contacts/HVUIContacterListViewController.h"
#include "iPhone/UI/More/HVMoreControllerV2.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "iPhone/UI/Shared/HVOrganizationSources.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/SignedInStore.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A signed-in window with no faces installed; the frame's are put back at the end.
class ScreenFacesTest : public test::ScreenTest {
protected:
    // Passing null takes out whatever an earlier test or the program's start installed.
    ScreenFacesTest() {
        ScreenNavigation::install(nullptr);
        HVOrganizationSources::install(nullptr);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~ScreenFacesTest() override {
        window->close();
        // Without this, later tests in the same program would find no navigation and no
        // organisation sources.
        ScreenFaces::install();
    }

    test::SignedInStore store;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UINavigationController> navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
};

TEST_F(ScreenFacesTest, WithNoNavigationInstalledATapOnAnotherAreasScreenOpensNothingAndSaysSo) {
    HVModelMySelfCard card;
    card.alias = "王小明";
    // The row is found by the name on the card, so the card must be saved before the screen is
    // made.
    ASSERT_TRUE(HVMyselfCardDataManager().saveMySelfCard(card));
    const auto more = std::make_shared<HVMoreControllerV2>();
    navigation->pushViewController(more, false);
    advance(1s);
    // Lays the table out first, because the rows have to exist before the name can be found. It
    // taps the label's parent and returns whether the touch was taken, which holds even when no
    // screen opens.
    const auto tapOwnCard = [&] {
        more->moreTableView()->layoutIfNeeded();
        return driver().tap(*test::findViewWithText(more->moreTableView(), "王小明")->superview());
    };

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(tapOwnCard());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("ScreenNavigation: no navigation is installed; ownCard opens nothing"));
    EXPECT_EQ(navigation->topViewController(), more);

    // The same screen is tapped again without being rebuilt, so the navigation is looked up at the
    // tap and not when the screen is made.
    ScreenFaces::install();
    ASSERT_TRUE(tapOwnCard());
    EXPECT_TRUE(std::dynamic_pointer_cast<HVMySelfCardViewController>(navigation->topViewController()));
}

TEST_F(ScreenFacesTest, WithNoOrganisationSourcesTheContactsTabShowsNoTreeAndSaysSo) {
    HVDatabaseManager::getInstance();  // both opened at sign-in, before the main window
    HVOrganizaionManager::getInstance();
    const auto openContacts = [&] {
        auto contacts = std::make_shared<HVUIContacterListViewController>();
        navigation->pushViewController(contacts, false);
        contacts->view()->layoutIfNeeded();
        return contacts;
    };

    ::testing::internal::CaptureStderr();
    const auto bare = openContacts();
    EXPECT_THAT(
        ::testing::internal::GetCapturedStderr(),
        HasSubstr("HVOrganizationSources: no sources are installed; makeContactsTree makes no organisation view"));
    // The container for the tree is there even without sources, just with nothing in it. Asserted
    // first because the next line dereferences it.
    ASSERT_TRUE(bare->orgContacterTableView());
    EXPECT_TRUE(bare->orgContacterTableView()->subviews().empty());

    ScreenFaces::install();
    // A new screen is opened because the tree is made while the screen is being built; the first
    // one was built without sources.
    const auto contacts = openContacts();
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIOrganizationContacterTableView>(contacts->orgContacterTableView()));
}

}  // namespace
}  // namespace quenta
