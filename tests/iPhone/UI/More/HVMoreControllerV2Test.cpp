#include <gtest/gtest.h>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Login/HVChangePasswordController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/More/HVMessageSettings.h"
#include "iPhone/UI/More/HVMoreAbout.h"
#include "iPhone/UI/More/HVMoreControllerV2.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "tests/iPhone/UI/More/LocalServiceMaintainer.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/LocalService.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVMoreControllerV2Test : public test::ScreenTest {
protected:
    HVMoreControllerV2Test() {
        ToastPresenter::install(toasts);
        HVModelMySelfCard card;
        card.alias = "王小明";
        EXPECT_TRUE(HVMyselfCardDataManager().saveMySelfCard(card));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(1s);
    }
    ~HVMoreControllerV2Test() override {
        window->close();
        settleBackgroundWork();
        ToastPresenter::install(nullptr);
    }

    std::shared_ptr<UITableViewCell> cellOf(int rowID) {
        const auto path = screen->indexPathOfRow(rowID);
        if (!path) return nullptr;
        screen->moreTableView()->scrollToRowAtIndexPath(*path, UITableView::ScrollPosition::none, false);
        screen->moreTableView()->layoutIfNeeded();
        return screen->moreTableView()->cellForRowAtIndexPath(*path);
    }
    bool tapRow(int rowID) {
        const auto path = screen->indexPathOfRow(rowID);
        return path && driver().selectRow(*screen->moreTableView(), *path);
    }
    std::string alertText() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : std::string("(none)");
    }
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

    test::SignedInStore store;
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<HVMoreControllerV2> screen = std::make_shared<HVMoreControllerV2>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(screen);
};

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
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardRefresh);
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
        EXPECT_FALSE(screen->moreTableView()->indexPathForSelectedRow()) << row.rowID;
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    EXPECT_TRUE(cellOf(HVMoreControllerV2::kRowAbout));
    EXPECT_EQ(cellOf(HVMoreControllerV2::kRowAbout)->textLabel()->text(), "关于");
}

TEST_F(HVMoreControllerV2Test, TheVersionRowShowsNewWhileAnUpdateIsKnownAndThenAsksNoMore) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    EXPECT_FALSE(test::findViewWithText(cellOf(HVMoreControllerV2::kRowVersion), "NEW"));

    // Without a session the check fails at once, as a two-second toast in the centre.
    ASSERT_TRUE(tapRow(HVMoreControllerV2::kRowVersion));
    loop().runPending();
    ASSERT_EQ(toasts->toasts().size(), 1u);
    EXPECT_EQ(toasts->toasts()[0], (RecordingToastPresenter::Toast{"null sessionid", 2.0, "center"}));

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
    screen->updateImage(Bytes{1, 2, 3});
    EXPECT_EQ(alertText(), "您已离线，请登录后操作");
    EXPECT_TRUE(screen->waitingView()->isHidden());
    driver().pressAlertButton(0);

    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    screen->updateImage(Bytes{1, 2, 3});  // no picture
    EXPECT_EQ(alertText(), "修改头像失败");
    EXPECT_TRUE(screen->waitingView()->isHidden());
}

TEST_F(HVMoreControllerV2Test, TheUploadWaitKeepsTheLoopTurningForAtMostAMinute) {
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    std::vector<std::string> seen;  // what a timer of the main loop saw during the wait
    for (int second : {20, 40, 59}) {
        loop().postAfter(std::chrono::seconds(second), [&, second] {
            seen.push_back(std::to_string(second) + (screen->waitingView()->isHidden() ? " idle" : " waiting") +
                           (driver().currentAlert() ? " alert" : ""));
        });
    }
    const TimePoint start = clock().now();
    TimePoint ended{};
    loop().post([&] {
        screen->updateImage(UIImage::imageWithBitmap(Bitmap(30, 30))->pngData());
        ended = clock().now();
    });
    advance(61s);
    EXPECT_EQ(seen, (std::vector<std::string>{"20 waiting", "40 waiting", "59 waiting"}));
    EXPECT_EQ(ended - start, 60s);
    EXPECT_EQ(alertText(), "修改头像失败");
    EXPECT_TRUE(screen->waitingView()->isHidden());
}

TEST_F(HVMoreControllerV2Test, AnUploadEndsWithThePhotoSynchronisation) {
    screen->waitingView()->start();
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardHeaderRefresh, {},
                                               {{"stateCode", int64_t{7}}, {"stateDesc", std::string("同步失败")}});
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(alertText(), "同步失败");
    driver().pressAlertButton(0);

    screen->waitingView()->start();
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardHeaderRefresh, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string()}});
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(driver().currentAlert(), nullptr);
}

TEST_F(HVMoreControllerV2Test, TheSignOutButtonLinesUpWithTheRowsAbove) {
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
    driver().pressSheetButton(1);
    EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "13900000009");
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(HVMoreControllerV2Test, ConfirmingTheSignOutForgetsTheUserAndShowsThePhoneNumberScreen) {
    service::LocalService service;
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    auto delegate = std::make_shared<HalvoAppDelegate_iPhone>();
    UIApplication::sharedApplication().setDelegate(delegate);
    HVSettings::getInstance()->setLoginMobileNumber("13900000009");

    screen->switchAccount();
    driver().pressSheetButton(0);
    EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "");
    EXPECT_FALSE(HVSettings::getInstance()->canAutoLogin());
    const auto start = std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController());
    ASSERT_TRUE(start);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(start->topViewController()));
}

TEST_F(HVMoreControllerV2Test, TheSignOutRowOutsideItsButtonSignsInOrDisconnects) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    service::LocalService service;
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    auto& table = *screen->moreTableView();
    const NSIndexPath row = *screen->indexPathOfRow(HVMoreControllerV2::kRowLogin);

    table.tableDelegate()->didSelectRowAtIndexPath(table, row);
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), HVSettings::kStatusLogining);
    ASSERT_TRUE(loop().runUntil([] { return SessionMaintainer::getInstance()->isConnected(); }));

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

    HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string("")}});
    ASSERT_TRUE(screen->loginButton()->isEnabled());
    ASSERT_TRUE(cellOf(HVMoreControllerV2::kRowLogin));
    ASSERT_TRUE(driver().tap(*screen->loginButton()));
    ASSERT_TRUE(driver().pressSheetButton(0));
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "");
}

}  // namespace
}  // namespace quenta
