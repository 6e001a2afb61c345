/*
 * Puts a signed-in HVMoreControllerV2 at the root of a navigation controller in a key window and
 * gives the cases helpers to find rows, tap them and read alerts. Rows are addressed by their ID
 * and looked up in the screen's current table, so cases do not depend on row positions. Toasts go
 * to a recorder that is installed process-wide for as long as the fixture lives.
 */
#pragma once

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
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/More/HVMessageSettings.h"
#include "iPhone/UI/More/HVMoreAbout.h"
#include "iPhone/UI/More/HVMoreControllerV2.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "tests/iPhone/UI/More/LocalServiceMaintainer.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/LocalService.h"

// The fixture of the HVMoreControllerV2 cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/More that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

class HVMoreControllerV2Test : public test::ScreenTest {
protected:
    // The recorder is in place and the user's card is saved before the window shows the screen, so
    // its first loading already finds both.
    HVMoreControllerV2Test() {
        ToastPresenter::install(toasts);
        HVModelMySelfCard card;
        card.alias = "王小明";
        EXPECT_TRUE(HVMyselfCardDataManager().saveMySelfCard(card));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(1s);
    }
    // The order matters: the window closes first, then background work runs out while the store
    // and the recorder still exist, and then the recorder is uninstalled. Members are destroyed
    // after this body.
    ~HVMoreControllerV2Test() override {
        window->close();
        settleBackgroundWork();
        ToastPresenter::install(nullptr);
    }

    // Null if the table has no such row at present. A table holds cells for the rows on show, so
    // the row is scrolled in and laid out before its cell is asked for; this moves the table.
    std::shared_ptr<UITableViewCell> cellOf(int rowID) {
        const auto path = screen->indexPathOfRow(rowID);
        if (!path) return nullptr;
        screen->moreTableView()->scrollToRowAtIndexPath(*path, UITableView::ScrollPosition::none, false);
        screen->moreTableView()->layoutIfNeeded();
        return screen->moreTableView()->cellForRowAtIndexPath(*path);
    }
    // False when the row is absent as well as when the driver could not select it.
    bool tapRow(int rowID) {
        const auto path = screen->indexPathOfRow(rowID);
        return path && driver().selectRow(*screen->moreTableView(), *path);
    }
    // "(none)" stands for no alert, so a case can compare the text without a null check.
    std::string alertText() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : std::string("(none)");
    }
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

    // Declared first, so the signed-in user and the store exist before the screen is constructed
    // and until after it is destroyed.
    test::SignedInStore store;
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<HVMoreControllerV2> screen = std::make_shared<HVMoreControllerV2>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(screen);
};

}  // namespace quenta::test
