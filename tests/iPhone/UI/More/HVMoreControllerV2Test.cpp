/*
 * Checks the "more" tab's main screen: the version row, changing the head image, and signing in
 * and out from the login row. State reaches the screen through HVSettings and posted
 * notifications, and the results are read from recorded toasts, the current alert, action sheets
 * and the waiting view. Cases that need a connection skip themselves on a machine without a
 * network, and two of them run against a local service.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/More/HVMoreControllerV2Test.h"

namespace quenta::test {
namespace {

TEST_F(HVMoreControllerV2Test, TheVersionRowShowsNewWhileAnUpdateIsKnownAndThenAsksNoMore) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    EXPECT_FALSE(test::findViewWithText(cellOf(HVMoreControllerV2::kRowVersion), "NEW"));

    // Without a session the check fails at once, as a two-second toast in the centre.
    ASSERT_TRUE(tapRow(HVMoreControllerV2::kRowVersion));
    // Runs the work the tap left on the main loop, so that its toast is recorded before it is
    // counted.
    loop().runPending();
    ASSERT_EQ(toasts->toasts().size(), 1u);
    EXPECT_EQ(toasts->toasts()[0], (RecordingToastPresenter::Toast{"null sessionid", 2.0, "center"}));

    // The flag is set before the announcement, so an observer that rereads the settings finds the
    // update already known.
    HVSettings::getInstance()->setNeedUpdate(true);
    HVNotificationCenter::postNotificationName(SessionManager::kVersionUpdateAnnouncement);
    const auto mark =
        std::dynamic_pointer_cast<UILabel>(test::findViewWithText(cellOf(HVMoreControllerV2::kRowVersion), "NEW"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->frame(), (Rect{85, 12, 200, 20}));
    ASSERT_TRUE(tapRow(HVMoreControllerV2::kRowVersion));
    loop().runPending();
    EXPECT_EQ(toasts->toasts().size(), 1u);  // the update alert instead of a new check
}

TEST_F(HVMoreControllerV2Test, AHeadImageIsRefusedOfflineAndAFailedUploadStopsTheWait) {
    // Nobody is signed in yet, so the image is refused before any wait begins.
    screen->updateImage(Bytes{1, 2, 3});
    EXPECT_EQ(alertText(), "您已离线，请登录后操作");
    EXPECT_TRUE(screen->waitingView()->isHidden());
    // Closed here so that the next alertText() cannot read this alert again.
    driver().pressAlertButton(0);

    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    // The status now lets the call through, but three bytes that decode to no image end in the
    // general failure text, again without a wait left showing.
    screen->updateImage(Bytes{1, 2, 3});  // no picture
    EXPECT_EQ(alertText(), "修改头像失败");
    EXPECT_TRUE(screen->waitingView()->isHidden());
}

TEST_F(HVMoreControllerV2Test, TheUploadWaitKeepsTheLoopTurningForAtMostAMinute) {
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    std::vector<std::string> seen;  // what a timer of the main loop saw during the wait
    for (int second : {20, 40, 59}) {
        // The timers are queued before the upload starts. They fire during the wait only if
        // updateImage() keeps running the loop while it blocks its caller, and each notes whether
        // the waiting view was up and an alert had come too early.
        loop().postAfter(std::chrono::seconds(second), [&, second] {
            seen.push_back(std::to_string(second) + (screen->waitingView()->isHidden() ? " idle" : " waiting") +
                           (driver().currentAlert() ? " alert" : ""));
        });
    }
    const TimePoint start = clock().now();
    TimePoint ended{};
    // Posted so that the wait runs nested inside the main loop, as it would from a user's action.
    // ended is set once updateImage() has returned, so ended - start is the length of the wait, 60
    // s.
    loop().post([&] {
        screen->updateImage(UIImage::imageWithBitmap(Bitmap(30, 30))->pngData());
        ended = clock().now();
    });
    // One second past the limit, so that the wait, the alert after it and the timer at 59 s all
    // fall inside.
    advance(61s);
    EXPECT_EQ(seen, (std::vector<std::string>{"20 waiting", "40 waiting", "59 waiting"}));
    EXPECT_EQ(ended - start, 60s);
    EXPECT_EQ(alertText(), "修改头像失败");
    EXPECT_TRUE(screen->waitingView()->isHidden());
}

TEST_F(HVMoreControllerV2Test, AnUploadEndsWithThePhotoSynchronisation) {
    screen->waitingView()->start();
    // A state other than 0, here 7, ends the wait and shows the description as an alert.
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardHeaderRefresh, {},
                                               {{"stateCode", int64_t{7}}, {"stateDesc", std::string("同步失败")}});
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(alertText(), "同步失败");
    // Without closing this alert, the check below for no alert would find it.
    driver().pressAlertButton(0);

    screen->waitingView()->start();
    // State 0 ends the wait silently.
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardHeaderRefresh, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string()}});
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(driver().currentAlert(), nullptr);
}

TEST_F(HVMoreControllerV2Test, TheSignOutButtonLinesUpWithTheRowsAbove) {
    // cellOf() scrolls the row into view and lays it out, so the button has its place in the cell
    // before its bounds are converted to the cell's coordinates.
    const auto cell = cellOf(HVMoreControllerV2::kRowLogin);
    ASSERT_TRUE(cell);
    const auto button = screen->loginButton()->convertRectToView(screen->loginButton()->bounds(), cell.get());
    ASSERT_TRUE(button);
    // The grouped rows stand kGroupedInset in from both sides of the cell.
    EXPECT_EQ(button->minX(), UITableViewCell::kGroupedInset);
    EXPECT_EQ(button->maxX(), cell->bounds().size.width - UITableViewCell::kGroupedInset);
}

TEST_F(HVMoreControllerV2Test, CancellingTheSignOutSheetChangesNothing) {
    HVSettings::getInstance()->setLoginMobileNumber("13900000009");
    ASSERT_TRUE(cellOf(HVMoreControllerV2::kRowLogin));
    ASSERT_TRUE(driver().tap(*screen->loginButton()));
    const auto sheets = UIActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->tag(), HVMoreControllerV2::kSignOutSheetTag);
    EXPECT_EQ(sheets[0]->buttonTitles(), (std::vector<std::string>{"退出登录", "取消"}));
    EXPECT_EQ(sheets[0]->shownInView(), window);
    // Button 1 is the cancel button and button 0 signs out; the number, the top screen and the
    // absence of a presented screen must all be as before.
    driver().pressSheetButton(1);
    EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "13900000009");
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(HVMoreControllerV2Test, TheSignOutRowOutsideItsButtonSignsInOrDisconnects) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    service::LocalService service;
    // Declared after the service, so it is destroyed first and does not outlive the service it was
    // given.
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    auto& table = *screen->moreTableView();
    const NSIndexPath row = *screen->indexPathOfRow(HVMoreControllerV2::kRowLogin);

    // The delegate is called directly, which selects the row itself and not the button in it. From
    // the offline state this starts a sign-in, and the button stays disabled while it runs.
    table.tableDelegate()->didSelectRowAtIndexPath(table, row);
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), HVSettings::kStatusLogining);
    ASSERT_TRUE(loop().runUntil([] { return SessionMaintainer::getInstance()->isConnected(); }));

    // With the status set to signed in, the same selection takes the other branch and closes the
    // connection.
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    table.tableDelegate()->didSelectRowAtIndexPath(table, row);
    ASSERT_TRUE(loop().runUntil([] { return !SessionMaintainer::getInstance()->isConnected(); }));
}

TEST_F(HVMoreControllerV2Test, SigningOutIsOfferedAgainOnceTheTogglesSignInEnds) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    service::LocalService service;
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    auto& table = *screen->moreTableView();
    table.tableDelegate()->didSelectRowAtIndexPath(table, *screen->indexPathOfRow(HVMoreControllerV2::kRowLogin));
    EXPECT_FALSE(screen->loginButton()->isEnabled());

    // A login announcement with state 0 ends the sign-in the row began, and that enables the
    // button again.
    HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string("")}});
    ASSERT_TRUE(screen->loginButton()->isEnabled());
    ASSERT_TRUE(cellOf(HVMoreControllerV2::kRowLogin));
    ASSERT_TRUE(driver().tap(*screen->loginButton()));
    ASSERT_TRUE(driver().pressSheetButton(0));
    // Signing out clears the stored number, which the cancelled sheet in the case above leaves
    // alone.
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "");
}

}  // namespace
}  // namespace quenta::test
