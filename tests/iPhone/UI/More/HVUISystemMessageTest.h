/*
 * Hosts the HVUISystemMessage screen in a navigation controller and a window over a signed-in
 * store, then reads and taps its rows through the table. show() comes first, because it creates
 * the navigation controller that tapRow() relies on and puts the table on screen. Both end by
 * advancing a second, so that work started by the transition has run before the case looks at the
 * result.
 */
#pragma once

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/More/HVUISystemMessage.h"
#include "tests/iPhone/UI/More/LocalServiceMaintainer.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/AccountDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

// The fixture of the HVUISystemMessage cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/More that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

// In milliseconds. Noon UTC falls on the same calendar day in time zones from UTC-12 up to just
// short of UTC+12.
constexpr int64_t kMarch2025 = 1741089600000;     // 2025-03-04 12:00 UTC
constexpr int64_t kFebruary2026 = 1769947200000;  // 2026-02-01 12:00 UTC

// The content and photo id are derived, so ads with different ids and titles differ in every field
// but the time: id 31 gets the photo "ad-photo-31".
inline std::shared_ptr<HVModelAdInfo> ad(int64_t id, const std::string& title, int64_t created) {
    auto made = std::make_shared<HVModelAdInfo>();
    made->adID = id;
    made->title = title;
    made->content = "内容 " + title;
    made->photoResId = "ad-photo-" + std::to_string(id);
    made->createTime = created;
    return made;
}

class HVUISystemMessageTest : public test::ScreenTest {
protected:
    ~HVUISystemMessageTest() override {
        // This body runs before the members are destroyed, so the screen and the store still exist
        // while the background work finishes.
        window->close();
        settleBackgroundWork();
    }
    // The tab's screen shown in a window, as the main window holds it.
    void show() {
        HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
        navigation = std::make_shared<UINavigationController>(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(1s);
    }
    // The texts of the rows, top to bottom (an advertisement by its title).
    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        auto& table = *screen->sysMessageTableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                // A table holds cells only for rows in view, so each row is scrolled in and laid
                // out at once before its cell is asked for.
                table.scrollToRowAtIndexPath({section, row}, UITableView::ScrollPosition::none, false);
                table.layoutIfNeeded();
                std::string text;
                for (const auto& label : test::findViews<UILabel>(table.cellForRowAtIndexPath({section, row}))) {
                    // The first label with text wins; a row without one adds an empty string,
                    // keeping positions in step with the table.
                    if (text.empty()) text = label->text();
                }
                texts.push_back(text);
            }
        }
        return texts;
    }
    // Returns the controller the tap led to, still alive though already popped, with the screen
    // back at the root for the next tap. The checks are EXPECTs because ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<UIViewController> tapRow(NSIndexPath path) {
        EXPECT_TRUE(driver().selectRow(*screen->sysMessageTableView(), path));
        advance(1s);
        auto shown = navigation->topViewController();
        EXPECT_TRUE(shown->hidesBottomBarWhenPushed());
        // The row must have been deselected by the time the pushed screen is up.
        EXPECT_FALSE(screen->sysMessageTableView()->indexPathForSelectedRow());
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
        return shown;
    }

    // Declared first, so it is ready before the screen is constructed and goes after it.
    test::SignedInStore store;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<HVUISystemMessage> screen = std::make_shared<HVUISystemMessage>();
    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace quenta::test
