/*
 * Checks the "更多" screen: the user's own card with name and signature, the rows that push further
 * screens, and signing out. The rows are tapped through the table and judged by the controller
 * that ends up on top of the navigation stack. The sign-out test adds a local service and an app
 * delegate of its own, since it leaves this screen for the start screens.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Login/HVChangePasswordController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "tests/iPhone/UI/More/HVMoreControllerV2Test.h"

namespace quenta::test {
namespace {

TEST_F(HVMoreControllerV2Test, TheOwnCardShowsTheNameAndAskForASignatureWhenThereIsNone) {
    EXPECT_EQ(screen->title(), "更多");
    const auto card = cellOf(HVMoreControllerV2::kRowSelfCard);
    ASSERT_TRUE(card);
    EXPECT_TRUE(test::findViewWithText(card, "王小明"));
    const auto sign = std::dynamic_pointer_cast<UILabel>(test::findViewWithText(card, "请编辑个性签名"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->textColor(), HVMoreTable::rgb(102, 102, 102));
    ASSERT_EQ(test::findViews<HVUIImageControl>(card).size(), 1u);
    EXPECT_EQ(test::findViews<HVUIImageControl>(card)[0]->imageType(), 3);

    HVMyselfCardDataManager().updateSign("今天也要加油");
    // The new signature is only stored by the line above; this notification is what makes the
    // screen read it again.
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardRefresh);
    // The cell is fetched again, because a refresh may have replaced the one held in card.
    EXPECT_TRUE(test::findViewWithText(cellOf(HVMoreControllerV2::kRowSelfCard), "今天也要加油"));

    // The card's own row does nothing and stays unselected.
    screen->moreTableView()->tableDelegate()->didSelectRowAtIndexPath(*screen->moreTableView(), NSIndexPath{0, 0});
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(screen->moreTableView()->indexPathForSelectedRow());
    ASSERT_TRUE(driver().tap(*test::findViewWithText(cellOf(HVMoreControllerV2::kRowSelfCard), "王小明")->superview()));
    EXPECT_TRUE(std::dynamic_pointer_cast<HVMySelfCardViewController>(top()));
}

TEST_F(HVMoreControllerV2Test, EachRowPushesItsScreenWithTheTabBarHidden) {
    struct Case {
        int rowID;
        // Each row brings its own test of the pushed controller, because the help row needs more
        // than a type: its web viewer must also have the right caption and address.
        std::function<bool(const std::shared_ptr<UIViewController>&)> isExpected;
    };
    const std::vector<Case> cases = {
        {HVMoreControllerV2::kRowMessageSettings,
         [](auto c) { return bool(std::dynamic_pointer_cast<HVMessageSettings>(c)); }},
        {HVMoreControllerV2::kRowChangePassword,
         [](auto c) { return bool(std::dynamic_pointer_cast<HVChangePasswordController>(c)); }},
        {HVMoreControllerV2::kRowFeedback, [](auto c) { return bool(std::dynamic_pointer_cast<HVMoreFeedback>(c)); }},
        {HVMoreControllerV2::kRowAbout, [](auto c) { return bool(std::dynamic_pointer_cast<HVMoreAbout>(c)); }},
        {HVMoreControllerV2::kRowHelp,
         [](auto c) {
             auto web = std::dynamic_pointer_cast<WebHalvomeViewController>(c);
             return web && web->caption() == "帮助" &&
                    web->url() == "http://" + HVSettings::webHost() + HVMoreControllerV2::kHelpPath;
         }},
    };
    for (const Case& row : cases) {
        ASSERT_TRUE(tapRow(row.rowID)) << row.rowID;
        advance(1s);
        EXPECT_TRUE(row.isExpected(top())) << row.rowID;
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed()) << row.rowID;
        // The selection has to be cleared after the push, or the row would still be marked when
        // the person comes back.
        EXPECT_FALSE(screen->moreTableView()->indexPathForSelectedRow()) << row.rowID;
        // The next row can be tapped only with the table on top again, so the stack is taken back
        // to its root and given time to settle.
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    EXPECT_TRUE(cellOf(HVMoreControllerV2::kRowAbout));
    EXPECT_EQ(cellOf(HVMoreControllerV2::kRowAbout)->textLabel()->text(), "关于");
}

TEST_F(HVMoreControllerV2Test, ConfirmingTheSignOutForgetsTheUserAndShowsThePhoneNumberScreen) {
    service::LocalService service;
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    auto delegate = std::make_shared<HalvoAppDelegate_iPhone>();
    UIApplication::sharedApplication().setDelegate(delegate);
    // A number is stored first, so that the empty value checked below is the work of the sign-out.
    HVSettings::getInstance()->setLoginMobileNumber("13900000009");

    screen->switchAccount();
    // Signing out waits for the action sheet; its button 0 confirms, and the effects are checked
    // only after that.
    driver().pressSheetButton(0);
    EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "");
    EXPECT_FALSE(HVSettings::getInstance()->canAutoLogin());
    const auto start = std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController());
    ASSERT_TRUE(start);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(start->topViewController()));
}

}  // namespace
}  // namespace quenta::test
