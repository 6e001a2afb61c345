#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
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

// A message table under a navigation bar and a tab strip: the menu of a message near the table's top
// shows inside the table, below the target, and never over the bars above it.
TEST_F(UIMenuControllerTest, TheMenuStaysInsideTheScrollingAreaThatShowsItsTarget) {
    const auto table = std::make_shared<UIScrollView>(makeRect(0, 108, 320, 300));
    table->setContentSize({320, 1000});
    window->addSubview(table);
    const auto message = std::make_shared<BubbleView>(makeRect(0, 0, 320, 1000));
    table->addSubview(message);
    ASSERT_TRUE(message->becomeFirstResponder());
    const double gap = UIMenuController::kTargetGap, height = UIMenuController::kHeight;
    struct Case {
        double scrolled;   // the table's offset
        double targetY;    // in the message
        double menuTop;    // on the screen
    } const cases[] = {
        {0, 200, 108 + 200 - gap - height},  // room above inside the table: above the target
        {0, 20, 108 + 20 + gap},             // no room above inside the table: below the target
        {0, 40, 108 + 40 - gap - height},    // just room: above, its top at the table's top
        {100, 80, 108 + gap},                // the target scrolled out above: at the table's top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetY);
        table->setContentOffset({0, c.scrolled});
        menu.setTargetRect(makeRect(160, c.targetY, 0, 0), message);
        menu.setMenuVisible(true, false);
        EXPECT_DOUBLE_EQ(menu.menuFrame().minY(), c.menuTop);
        EXPECT_GE(menu.menuFrame().minY(), table->frame().minY());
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
