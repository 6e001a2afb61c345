#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// A message bubble that can copy and forward, and records what it was asked to do.
class BubbleView : public UIView {
public:
    using UIView::UIView;
    bool canPerformAction(const std::string& action, const void*) const override {
        return action == "copyMsg:" || action == "dispatchMsg:";
    }
    void performAction(const std::string& action) override { performed.push_back(action); }
    std::vector<std::string> performed;
};

class UIMenuControllerTest : public test::ScreenTest {
protected:
    UIMenuControllerTest() {
        window->makeKeyAndVisible();
        window->addSubview(bubble);
        NotificationCenter::defaultCenter().addObserver(this, UIMenuControllerWillHideMenuNotification,
                                                        [this](const Notification&) { ++willHide; });
        menu.setMenuItems({{"复制", "copyMsg:"}, {"重发", "resendMsg:"}, {"转发", "dispatchMsg:"}});
    }
    ~UIMenuControllerTest() override { NotificationCenter::defaultCenter().removeObserver(this); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<BubbleView> bubble = std::make_shared<BubbleView>(makeRect(10, 10, 200, 60));
    UIMenuController& menu = UIMenuController::sharedMenuController();
    int willHide = 0;
};

TEST_F(UIMenuControllerTest, OffersTheItemsTheFirstResponderCanPerformAndSendsTheChosenOne) {
    ASSERT_TRUE(bubble->becomeFirstResponder());
    menu.setTargetRect(makeRect(100, 20, 0, 0), bubble);
    menu.setMenuVisible(true, true);

    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(menu.visibleItems(), (std::vector<UIMenuItem>{{"复制", "copyMsg:"}, {"转发", "dispatchMsg:"}}));
    EXPECT_EQ(menu.targetRect(), makeRect(100, 20, 0, 0));
    EXPECT_EQ(menu.targetView(), bubble);

    menu.chooseItem(1);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(willHide, 1);
    EXPECT_EQ(bubble->performed, (std::vector<std::string>{"dispatchMsg:"}));

    menu.chooseItem(0);  // hidden: nothing
    menu.setMenuVisible(false, true);
    EXPECT_EQ(willHide, 1);
    EXPECT_EQ(bubble->performed.size(), 1u);
}

// A group message offers seven items: more than the screen's width takes at the items' own size.
TEST_F(UIMenuControllerTest, AMenuWiderThanTheScreenIsSetSmallerAndEveryItemStaysOnIt) {
    struct Everything : BubbleView {
        using BubbleView::BubbleView;
        bool canPerformAction(const std::string&, const void*) const override { return true; }
    };
    const auto message = std::make_shared<Everything>(makeRect(0, 200, 320, 60));
    window->addSubview(message);
    ASSERT_TRUE(message->becomeFirstResponder());
    for (const double x : {10.0, 160.0, 310.0}) {
        SCOPED_TRACE(x);
        menu.setMenuItems({{"复制", "a"}, {"重发", "b"}, {"收藏", "c"}, {"转发", "d"}, {"回复", "e"},
                           {"设为欢迎语", "f"}, {"短信状态", "g"}, {"删除", "h"}});
        menu.setTargetRect(makeRect(x, 10, 0, 0), message);
        menu.setMenuVisible(true, false);
        const Rect screen = UIScreen::mainScreen().bounds();
        for (size_t index = 0; index < menu.visibleItems().size(); ++index) {
            const Rect item = menu.itemFrame(index);
            EXPECT_GE(item.minX(), screen.minX());
            EXPECT_LE(item.maxX(), screen.maxX());
            EXPECT_EQ(menu.itemIndexAtPoint(item.center()), index);
        }
        EXPECT_EQ(menu.visibleItems().size(), 8u);
        menu.setMenuVisible(false, false);
    }
}

TEST_F(UIMenuControllerTest, WithoutAnActionToOfferTheMenuDoesNotShow) {
    menu.setMenuVisible(true, true);  // no first responder
    EXPECT_FALSE(menu.isMenuVisible());

    ASSERT_TRUE(bubble->becomeFirstResponder());
    menu.setMenuItems({{"收藏", "favMsg:"}});
    menu.setMenuVisible(true, true);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(menu.visibleItems().empty());
    EXPECT_EQ(willHide, 0);
}

TEST_F(UIMenuControllerTest, HidingTheShownMenuPostsWillHide) {
    ASSERT_TRUE(bubble->becomeFirstResponder());
    menu.setMenuVisible(true, false);
    menu.setMenuVisible(false, true);
    EXPECT_EQ(willHide, 1);
    EXPECT_TRUE(menu.visibleItems().empty());
}

}  // namespace
}  // namespace quenta
