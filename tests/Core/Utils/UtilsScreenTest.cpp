/*
 * Tests the helpers that look at the current screen, place telephone calls and draw named images,
 * against a real window with two tabs. The fixture builds the window, and the tests then push
 * screens, switch tabs or change the device model and read the outcome from shared places: the
 * published conversation, the opened URLs and the visible alerts. Because those places outlive a
 * single call, the order of calls and the clearing between steps matter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Utils/ConversationScreen.h"
#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/ScreenUtils.h"
#include "Core/Utils/ShownConversation.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// A view controller that also answers with a fixed dialog id, so that a chat can be put on a
// navigation stack without building a real chat screen.
class ConversationStandIn : public UIViewController, public ConversationScreen {
public:
    explicit ConversationStandIn(std::string dialogId) : dialogId_(std::move(dialogId)) {}
    std::optional<std::string> conversationDialogId() const override { return dialogId_; }

private:
    std::string dialogId_;
};

// The conversation published for the current stack.
std::optional<std::string> publishedOfCurrentStack() {
    // Publishing comes first because the getter only reads back what was last published; without
    // it the answer would belong to an earlier stack.
    ScreenUtils::publishShownConversation();
    return ShownConversation::dialogId();
}

// The main window: two tabs, each a navigation controller.
class UtilsScreenTest : public test::ScreenTest {
protected:
    UtilsScreenTest() {
        tabs->setViewControllers({messages, contacts});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
    }
    ~UtilsScreenTest() override {
        // Alerts are kept outside the fixture, so one left open would be counted by the next test.
        UIAlertView::dismissAll();
    }
    void useDevice(const std::string& model) {
        // Starts from the current facts so that only the model changes.
        DeviceFacts facts = DeviceFacts::current();
        facts.model = model;
        DeviceFacts::setCurrent(facts);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<UINavigationController> messages =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    std::shared_ptr<UINavigationController> contacts =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
};

TEST_F(UtilsScreenTest, TheCurrentNavigationControllerIsTheSelectedTabsAndTellsWhichChatIsShown) {
    tabs->setSelectedIndex(0);
    EXPECT_EQ(ScreenUtils::getCurrentNavControllor(), messages);
    EXPECT_EQ(publishedOfCurrentStack(), std::nullopt);

    messages->pushViewController(std::make_shared<ConversationStandIn>("Qun-7"), false);
    messages->pushViewController(std::make_shared<UIViewController>(), false);  // a screen above the chat
    // The plain screen on top has no dialog id, so the search goes on to the chat beneath it.
    EXPECT_EQ(publishedOfCurrentStack(), "Qun-7");
    messages->pushViewController(std::make_shared<ConversationStandIn>("13900000002"), false);
    EXPECT_EQ(publishedOfCurrentStack(), "13900000002") << "the topmost conversation";

    tabs->setSelectedIndex(1);
    EXPECT_EQ(ScreenUtils::getCurrentNavControllor(), contacts);
    EXPECT_EQ(publishedOfCurrentStack(), std::nullopt);
    contacts->pushViewController(std::make_shared<ConversationStandIn>("13900000003"), false);
    EXPECT_EQ(publishedOfCurrentStack(), "13900000003");

    const Size display = ScreenUtils::sizeOfDisplayArea();
    const Rect frame = UIApplication::sharedApplication().applicationFrame();
    EXPECT_EQ(display.width, frame.size.width);
    // The display area is the application frame less the navigation bar; the check that the bar is
    // higher than 0 keeps this comparison from holding trivially.
    EXPECT_EQ(display.height, frame.size.height - contacts->navigationBar()->frame().size.height);
    EXPECT_GT(contacts->navigationBar()->frame().size.height, 0);

    // The messages stack still holds two chats, yet nothing is published, since the current stack
    // is found through the tab controller. With no bar to subtract, the display area is the whole
    // frame.
    window->setRootViewController(messages);  // no tabs: no current navigation controller
    EXPECT_FALSE(ScreenUtils::getCurrentNavControllor());
    EXPECT_EQ(publishedOfCurrentStack(), std::nullopt);
    EXPECT_EQ(ScreenUtils::sizeOfDisplayArea(), frame.size);
}

TEST_F(UtilsScreenTest, TheKeyboardIsVisibleWhileTheKeyWindowHoldsTheFirstResponder) {
    auto field = std::make_shared<UITextField>(makeRect(0, 100, 200, 30));
    window->addSubview(field);
    EXPECT_FALSE(ScreenUtils::isKeyboardVisible());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ScreenUtils::isKeyboardVisible());

    auto other = std::make_shared<UIWindow>();
    // The field is not asked to resign; only the key window changes.
    other->makeKeyAndVisible();
    EXPECT_FALSE(ScreenUtils::isKeyboardVisible());  // the responder is in a window that is not key
}

TEST_F(UtilsScreenTest, CallsOpenTheCleanedNumberOrSayTheDeviceCannotCall) {
    useDevice("iPhone");
    // Separators and brackets are dropped while a leading "+" stays. The plain call uses the tel
    // scheme and the asking one telprompt.
    ScreenUtils::mobileCall("138-0013 (8000)");
    ScreenUtils::mobileCallAsk("+86 138 0013 8000");
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs(),
              (std::vector<std::string>{"tel:13800138000", "telprompt:+8613800138000"}));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    useDevice("iPod touch");
    ScreenUtils::mobileCall("13800138000");
    // Still the two URLs from the iPhone part: the refused call opened nothing and raised the
    // alert instead.
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().size(), 2u);
    const auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "不能拨打电话！");
    EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string>{"知道了"}));
}

// A number from a card is dialled only as digits with an optional leading "+": codes, pauses and
// URL parts never reach the dial string.
TEST_F(UtilsScreenTest, OnlyPlainNumbersAreDialled) {
    useDevice("iPhone");
    // Such a number is refused whole, not trimmed to its digits: "13800138000,1234" does not dial
    // 13800138000. "+" fails for want of digits, and "+86+13800138000" for a plus that is not at
    // the start.
    for (const char* number : {"138001380#*21", "*21*13800138000#", "13800138000,1234", "13800138000;ext=1",
                               "1380013800?x", "tel:110?x", "+", "", "abc", "+86+13800138000"}) {
        SCOPED_TRACE(number);
        // The alert of the previous round would otherwise make the count below 2.
        UIAlertView::dismissAll();
        ScreenUtils::mobileCall(number);
        EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());
        ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "不能拨打电话！");
    }
}

// A dial string from the service keeps only what a telephone dials.
TEST_F(UtilsScreenTest, DialTonesKeepOnlyDialCharactersAndSaySoWhenNothingOpensTelephoneLinks) {
    useDevice("iPhone");
    // Unlike mobileCall, this filters instead of refusing. "*", "," and ";" pass, and "#" is
    // written as %23 because a bare one would start a URL fragment. In the third case the digits
    // 138 and 1 are what remains, giving 1381; in the last, the 0 of "%0a" survives as a digit,
    // giving 4008000.
    const std::pair<const char*, const char*> cases[] = {
        {"4008008800,,123#", "tel:4008008800,,123%23"},
        {"*99# 138;1", "tel:*99%23138;1"},
        {"138/../x?y=1&z@evil.example", "tel:1381"},
        {"400\n800%0a", "tel:4008000"},
    };
    for (const auto& [given, opened] : cases) {
        ScreenUtils::dialTones(given);
        // Opened URLs pile up over the rounds, so the last one is the one just dialled.
        EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), opened) << given;
    }
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    // An opener that returns false plays a system without a telephone program. The alert then
    // shows the filtered number, without its hyphens, for dialling by hand.
    UIApplication::sharedApplication().setURLOpener([](const std::string&) { return false; });
    ScreenUtils::dialTones("400-800-8800");
    UIApplication::sharedApplication().setURLOpener(nullptr);
    const auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "没有可以拨打电话的程序，请手动拨号：4008008800");
}

TEST_F(UtilsScreenTest, ANamedImageIsDrawnIntoAPictureOfTheAskedSize) {
    // The images folder is a global setting, so the old value is kept here and put back at the
    // end.
    const auto previousFolder = UIImage::imagesFolder();
    UIImage::setImagesFolder(home());
    Bitmap red(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red.pixel(x, y)[0] = red.pixel(x, y)[3] = 255;
    const Bytes png = PNGCodec::encode(red);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // image is looked up by name.
    std::ofstream(home() / "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    const auto drawn = Utils::getImageWithName("dot", 10, 6);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), (Size{10, 6}));
    // A point near the centre of the 10 by 6 picture, which the 2 by 2 source would miss if it
    // were drawn unscaled in a corner.
    const uint8_t* middle = drawn->bitmap().pixel(5, 3);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[3], 255);
    // A side of zero or less gives no image, although the file exists.
    EXPECT_FALSE(Utils::getImageWithName("dot", 0, 6));
    EXPECT_FALSE(Utils::getImageWithName("dot", 10, -1));
    UIImage::setImagesFolder(previousFolder);
}

}  // namespace
}  // namespace quenta
