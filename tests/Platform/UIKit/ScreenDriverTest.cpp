/*
 * Checks the screen driver that other tests use to find controllers, press dialog buttons and read
 * what the app showed or asked for. A window with two tabs is set up for each test, real dialogs
 * and toasts are put on it, and the driver's answers are compared with the objects themselves.
 * Presses that cannot work must return false and change nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// Hears the buttons of alerts and sheets with the dialog's tag.
class Decisions : public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
    // Tag and index go into one string, such as "alert 7:1", so one delegate can serve several
    // dialogs and still show which was pressed.
    void alertView(UIAlertView& alert, int32_t index) override { heard.push_back("alert " + std::to_string(alert.tag()) + ":" + std::to_string(index)); }
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override {
        heard.push_back("sheet " + std::to_string(sheet.tag()) + ":" + std::to_string(index));
    }
    std::vector<std::string> heard;
};

// The main window with two tabs.
class ScreenDriverTest : public test::ScreenTest {
protected:
    ScreenDriverTest() {
        // The tabs are filled before the window appears, so the first layout already has both.
        tabs->setViewControllers({conversations, settings});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    // Must stay above conversations: members are initialised in the order they are declared, and
    // the navigation controller takes this one as its root.
    std::shared_ptr<UIViewController> list = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> conversations = std::make_shared<UINavigationController>(list);
    std::shared_ptr<UIViewController> settings = std::make_shared<UIViewController>();
    std::shared_ptr<Decisions> decisions = std::make_shared<Decisions>();
};

TEST_F(ScreenDriverTest, FindsTheTopOfEachTabAndWhatIsPresented) {
    // The first tab holds a navigation controller, so the driver looks through it to the
    // controller on top; the second is a plain controller and is its own top. An index past the
    // last tab gives null.
    EXPECT_EQ(driver().topViewController(0), list);
    EXPECT_EQ(driver().topViewController(1), settings);
    EXPECT_FALSE(driver().topViewController(2));
    auto chat = std::make_shared<UIViewController>();
    conversations->pushViewController(chat, false);
    EXPECT_EQ(driver().topViewController(0), chat);

    EXPECT_FALSE(driver().presented());
    auto picker = std::make_shared<UIViewController>();
    auto preview = std::make_shared<UIViewController>();
    ASSERT_TRUE(chat->presentViewController(picker, false));
    EXPECT_EQ(driver().presented(), picker);
    ASSERT_TRUE(picker->presentViewController(preview, false));
    // The driver follows the chain of presentations to its end, so the preview hides the picker
    // beneath it.
    EXPECT_EQ(driver().presented(), preview);
}

TEST_F(ScreenDriverTest, AlertAndSheetButtonsReachTheDelegateWithIndexAndTag) {
    auto alert = std::make_shared<UIAlertView>("删除会话？", "", decisions, "取消", std::vector<std::string>{"确定"});
    alert->setTag(7);
    alert->show();
    auto sheet = std::make_shared<UIActionSheet>("", decisions, "取消", std::nullopt,
                                                 std::vector<std::string>{"拍照", "从相册选择"});
    sheet->setTag(9);
    sheet->showInView(window);

    EXPECT_EQ(driver().currentAlert(), alert);
    // Two buttons take the indices 0 and 1, so 2 is the first that is out of range.
    EXPECT_FALSE(driver().pressAlertButton(2));  // no such button: the alert stays
    EXPECT_TRUE(driver().pressAlertButton(1));
    // A press that works also closes the alert, which is why the sheet can be pressed next.
    EXPECT_FALSE(driver().currentAlert());
    EXPECT_TRUE(driver().pressSheetButton(1));
    EXPECT_FALSE(driver().pressSheetButton(0));  // gone
    EXPECT_EQ(decisions->heard, (std::vector<std::string>{"alert 7:1", "sheet 9:1"}));
}

TEST_F(ScreenDriverTest, AnAlertWithoutButtonsCannotBePressed) {
    auto alert = std::make_shared<UIAlertView>("", "正在处理", decisions, std::nullopt, std::vector<std::string>{});
    alert->show();
    // Without buttons even index 0 is refused; the alert stays up and the delegate hears nothing.
    EXPECT_FALSE(driver().pressAlertButton(0));
    EXPECT_FALSE(driver().pressAlertButton(-1));
    EXPECT_EQ(driver().currentAlert(), alert);
    EXPECT_TRUE(decisions->heard.empty());
}

TEST_F(ScreenDriverTest, ReadsToastsOpenedURLsAndTerminationRequests) {
    UIToastView::show(window, "已保存", 2.0, "center");
    ASSERT_EQ(driver().toasts().size(), 1u);
    EXPECT_EQ(driver().toasts()[0]->text(), "已保存");

    // The opener only reports success, so the call goes nowhere outside the test, yet the driver
    // still lists the address.
    UIApplication::sharedApplication().setURLOpener([](const std::string&) { return true; });
    UIApplication::sharedApplication().openURL("tel:13800138000");
    EXPECT_EQ(driver().openedURLs(), (std::vector<std::string>{"tel:13800138000"}));

    // The empty hook stands in for ending the process, so the test lives on to read the request.
    UIApplication::sharedApplication().setTerminateHook([](int) {});
    EXPECT_FALSE(driver().terminateRequested());
    UIApplication::sharedApplication().exitProcess(0);
    EXPECT_TRUE(driver().terminateRequested());
}

}  // namespace
}  // namespace quenta
