/*
 * Tests the navigation bar and the tab bar together in one 320 x 480 window. Taps enter through
 * the touch router in screen coordinates and come out as the back, bar button or tab select
 * actions, which the tests count or collect. Other tests check that views supplied by the top item
 * are placed in the bar and removed with it, and that changing a displayed item marks the window
 * for redrawing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// The members have their initial values before the constructor body runs, so the body can link
// them: the last navigation item is the one on top, and the item below it gives the back button.
class UIBarsTest : public test::ScreenTest {
protected:
    UIBarsTest() {
        back->setTitle("消息");
        top->setTitle("设置");
        navigation->setItems({back, top});
        navigation->setBackAction([this] { ++backs; });
        window->addSubview(navigation);
        for (const char* title : {"消息", "联系人", "设置"}) tabItems.push_back(std::make_shared<UITabBarItem>(title, nullptr, 0));
        tabs->setItems(tabItems);
        tabs->setSelectAction([this](size_t index) { selected.push_back(index); });
        window->addSubview(tabs);
        window->makeKeyAndVisible();
        // Frames of buttons and tabs are read right away in the tests, so the layout is done here.
        window->layoutIfNeeded();
    }
    static void tapAt(Point point) {
        TouchRouter::shared().touchDown(point);
        TouchRouter::shared().touchUp(point);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UINavigationBar> navigation = std::make_shared<UINavigationBar>(makeRect(0, 0, 320, UINavigationBar::kHeight));
    std::shared_ptr<UINavigationItem> back = std::make_shared<UINavigationItem>();
    std::shared_ptr<UINavigationItem> top = std::make_shared<UINavigationItem>();
    std::shared_ptr<UITabBar> tabs = std::make_shared<UITabBar>(makeRect(0, 480 - UITabBar::kHeight, 320, UITabBar::kHeight));
    std::vector<std::shared_ptr<UITabBarItem>> tabItems;
    int backs = 0;
    std::vector<size_t> selected;
};

TEST_F(UIBarsTest, ATapOnADrawnButtonOrTabRunsIt) {
    int rightTaps = 0;
    top->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::bordered, [&] { ++rightTaps; }));
    const Rect left = navigation->leftButtonFrame(), right = navigation->rightButtonFrame();
    ASSERT_FALSE(left.size.isEmpty());
    ASSERT_FALSE(right.size.isEmpty());
    EXPECT_LT(left.maxX(), right.minX());
    tapAt(left.center());
    tapAt(right.center());
    // A tap between the two buttons must run neither action, which the counts of 1 below confirm.
    tapAt({160, 22});  // the title
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(rightTaps, 1);

    // itemFrame is relative to the tab bar, while taps use screen coordinates, so the frame moves
    // down by the bar's top. The navigation bar starts at the origin and needs no such shift.
    tapAt(tabs->itemFrame(2).offsetBy(0, tabs->frame().minY()).center());
    tapAt({1, 480 - 1});
    EXPECT_EQ(selected, (std::vector<size_t>{2, 0}));
}

TEST_F(UIBarsTest, ViewsOfTheTopItemArePlacedInTheBarAndTakeTheirOwnTouches) {
    auto titleView = std::make_shared<UIView>(makeRect(0, 0, 100, 30));
    auto button = std::make_shared<UIView>(makeRect(0, 0, 40, 30));
    top->setTitleView(titleView);
    top->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
    window->layoutIfNeeded();
    EXPECT_EQ(titleView->superview(), navigation);
    // Centred across the bar: (320 - 100) / 2 = 110.
    EXPECT_EQ(titleView->frame(), makeRect(110, 7, 100, 30));
    EXPECT_EQ(button->frame(), makeRect(UINavigationBar::kEdgeMargin, 7, 40, 30));
    EXPECT_EQ(UIWindow::hitTestScreen({20, 20}), button) << "the view, not the bar";
    // The top item's own left button takes the place of the back button.
    EXPECT_FALSE(navigation->showsBackButton());

    navigation->setItems({back});
    window->layoutIfNeeded();
    // Views are taken out of the bar once their item is no longer on top and the layout has run.
    EXPECT_EQ(titleView->superview(), nullptr) << "its item left the top";
    EXPECT_EQ(button->superview(), nullptr);
}

TEST_F(UIBarsTest, ChangesOfShownItemsMarkTheirBar) {
    const auto rightButton = std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::bordered, nullptr);
    top->setRightBarButtonItem(rightButton);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"title", [&] { top->setTitle("新"); }},
        {"bar button title", [&] { rightButton->setTitle("完成"); }},
        {"badge", [&] { tabItems[1]->setBadgeValue("3"); }},
        {"tab title", [&] { tabItems[2]->setTitle("更多"); }},
        {"selected tab", [&] { tabs->setSelectedIndex(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes any mark left by the setup or the previous case, so that a mark found afterwards
        // comes from this change.
        window->takeNeedsDisplay();
        c.change();
        EXPECT_TRUE(window->needsDisplay());
    }
}

}  // namespace
}  // namespace quenta
