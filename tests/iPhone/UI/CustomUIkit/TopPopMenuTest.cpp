/*
 * Follows the drop-down menu from its layout to its destruction: frames and separators, titles and
 * icons, toggle entries, the ways to open and close it, and the removal of its gesture
 * recognisers. Each test adds its entries before the menu first opens and reads buttons and
 * geometry only after that. The shown state is read through isSelfShow, which changes with the
 * call and not with the end of the slide.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/CustomUIkit/TopPopMenuFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

using TopPopMenuTest = test::TopPopMenuFixture;

TEST_F(TopPopMenuTest, ColumnOfThreeEntriesHangsAboveTheScreenAtItsRightEdge) {
    auto menu = makeMenu<HVUITopPopMenu>();
    for (const char* title : {"成员", "设置", "静音"}) menu->addMenuItem(title, UIImage::imageNamed("icon"), {});
    menu->toggleMenu();
    const double w = width(), h = screen->view()->frame().size.height;
    EXPECT_EQ(menu->frame(), (Rect{0, 0, w, h}));  // slid down from (0, -h) over the screen
    // The clock has not moved since the toggle, so the transform already holds its final value
    // while the slide is still to run. In UIKit the frame includes the transform, hence -h + h = 0
    // above.
    EXPECT_EQ(menu->transform(), AffineTransform::translation(0, h));
    // The column is 160 wide and ends 5 points from the right edge. The first button is 59 high
    // and the others 55, so the tops are 0, 59 and 59 + 55 = 114.
    EXPECT_EQ(buttonFrames(*menu),
              (std::vector<Rect>{{w - 165, 0, 160, 59}, {w - 165, 59, 160, 55}, {w - 165, 114, 160, 55}}));
    // A separator lies on the last point of each button except the bottom one: 59 - 1 = 58 and 114
    // - 1 = 113.
    EXPECT_EQ(separatorTops(*menu), (std::vector<double>{58, 113}));
    std::vector<std::string> shownTitles;
    for (const auto& label : test::findViews<UILabel>(menu)) shownTitles.push_back(label->text());
    EXPECT_EQ(shownTitles, (std::vector<std::string>{"成员", "设置", "静音"}));
    EXPECT_EQ(menu->menuButtons()[0]->backgroundImageForState(UIControl::normal)->isPlaceholder(), false);  // the menu's own picture
    // The icon of the taller top button sits 5 points lower than the next one's, at 23 instead of
    // 18.
    EXPECT_EQ(menu->menuButtons()[0]->iconView()->frame(), (Rect{20, 23, 25, 22}));
    EXPECT_EQ(menu->menuButtons()[1]->iconView()->frame(), (Rect{20, 18, 25, 22}));
}

TEST_F(TopPopMenuTest, TwoEntriesMakeATopAndABottomButton) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("甲", nullptr, {});
    menu->addMenuItem("乙", nullptr, {});
    menu->toggleMenu();
    // With two entries there is no middle button: the top one keeps its 59 points and the bottom
    // one its 55.
    EXPECT_EQ(buttonFrames(*menu), (std::vector<Rect>{{width() - 165, 0, 160, 59}, {width() - 165, 59, 160, 55}}));
    EXPECT_EQ(separatorTops(*menu), (std::vector<double>{58}));
}

TEST_F(TopPopMenuTest, TitleMakesRoomForTheIconOnlyWhenThereIsOne) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("有图", UIImage::imageNamed("icon"), {});
    menu->addMenuItem("无图", nullptr, {});
    menu->toggleMenu();
    // The left inset is what makes the room: 30 points beside an icon, 5 without one.
    EXPECT_EQ(menu->menuButtons()[0]->titleEdgeInsets(), (UIEdgeInsets{21, 30, 16, 5}));
    EXPECT_EQ(menu->menuButtons()[1]->titleEdgeInsets(), (UIEdgeInsets{16, 5, 16, 5}));
    // The icon view exists even for an entry without an icon; it just holds no image.
    EXPECT_EQ(menu->menuButtons()[1]->iconView()->image(), nullptr);
}

TEST_F(TopPopMenuTest, ToggleEntryShowsItsStateTitleAndIconWhileSelected) {
    auto menu = makeMenu<HVUITopPopMenu>();
    const auto icon = UIImage::imageNamed("sound"), stateIcon = UIImage::imageNamed("mute");
    menu->addMenuItem("成员", nullptr, {});
    menu->addMenuItem("静音", "取消静音", icon, stateIcon, {});
    menu->toggleMenu();
    auto& toggle = *menu->menuButtons()[1];
    toggle.setSelected(true);
    EXPECT_EQ(toggle.currentTitle(), "取消静音");
    EXPECT_EQ(toggle.iconView()->image(), stateIcon);
    // One button serves both states, so leaving the selected state has to bring back the title and
    // the icon together.
    toggle.setSelected(false);
    EXPECT_EQ(toggle.currentTitle(), "静音");
    EXPECT_EQ(toggle.iconView()->image(), icon);
}

TEST_F(TopPopMenuTest, AChoiceRunsItsActionAndLeavesTheMenuOpenUntilATouchElsewhere) {
    auto menu = makeMenu<HVUITopPopMenu>();
    UIControl* sender = nullptr;
    menu->addMenuItem("甲", nullptr, [&](UIControl& from) { sender = &from; });
    menu->addMenuItem("乙", nullptr, {});

    ASSERT_TRUE(driver().tap(*button));
    EXPECT_TRUE(menu->isSelfShow());
    EXPECT_TRUE(button->isSelected());
    advance(1s);
    ASSERT_TRUE(driver().tap(*menu->menuButtons()[0]));
    // The action receives the entry that was tapped, not the button on the bar that opened the
    // menu.
    EXPECT_EQ(sender, menu->menuButtons()[0].get());
    EXPECT_TRUE(menu->isSelfShow());

    // The two entries end at 59 + 55 = 114, while the menu itself covers the whole screen and so
    // receives touches below them.
    ASSERT_TRUE(driver().tap(*menu));  // the free area below the column
    EXPECT_FALSE(menu->isSelfShow());
    EXPECT_FALSE(button->isSelected());
    // Without its translation the menu is back at (0, -h), just above the screen.
    EXPECT_TRUE(menu->transform().isIdentity());
}

TEST_F(TopPopMenuTest, TheMenuButtonAndTheBarCloseTheMenuAndShowHideFollowAtOnce) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("甲", nullptr, {});
    menu->addMenuItem("乙", nullptr, {});
    menu->toggleMenu();
    menu->hidden();
    EXPECT_FALSE(menu->isSelfShow());  // before either slide has ended
    menu->show();
    EXPECT_TRUE(menu->isSelfShow());
    // The end of the interrupted slide must not hide the menu after all: the next tap closes it
    // only if it still counts as shown.
    advance(1s);

    ASSERT_TRUE(driver().tap(*button));
    EXPECT_FALSE(menu->isSelfShow());
    ASSERT_TRUE(driver().tap(*button));
    EXPECT_TRUE(menu->isSelfShow());
    ASSERT_TRUE(driver().tap(*navigation->navigationBar()));
    EXPECT_FALSE(menu->isSelfShow());
    // A closed menu may leave nothing on the bar that would go on catching its touches.
    EXPECT_TRUE(navigation->navigationBar()->gestureRecognizers().empty());
}

TEST_F(TopPopMenuTest, AMenuGoneLeavesNoRecogniserOnTheBarOrTheButton) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("甲", nullptr, {});
    menu->toggleMenu();  // built and shown: its recognisers sit on the bar and the button
    ASSERT_FALSE(navigation->navigationBar()->gestureRecognizers().empty());
    // The superview shares ownership with the test, so both references have to go before the menu
    // is destroyed.
    menu->removeFromSuperview();
    menu.reset();
    EXPECT_TRUE(navigation->navigationBar()->gestureRecognizers().empty());
    EXPECT_TRUE(button->gestureRecognizers().empty());
    EXPECT_TRUE(driver().tap(*navigation->navigationBar()));  // reaches no freed menu
}

}  // namespace
}  // namespace quenta
