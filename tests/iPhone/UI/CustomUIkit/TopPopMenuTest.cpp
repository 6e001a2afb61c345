#include <gtest/gtest.h>

#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A screen in a navigation controller whose bar holds the menu button, which toggles the menu.
class TopPopMenuTest : public test::ScreenTest {
protected:
    TopPopMenuTest() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(1s);
        navigation->navigationBar()->addSubview(button);
    }

    template <class Menu>
    std::shared_ptr<Menu> makeMenu() {
        auto menu = std::make_shared<Menu>(screen, button);
        button->addTarget(nullptr, [weak = std::weak_ptr<Menu>(menu)](UIControl&) {
            if (auto shown = weak.lock()) shown->toggleMenu();
        }, UIControl::touchUpInside);
        return menu;
    }

    double width() { return screen->view()->frame().size.width; }
    std::vector<Rect> buttonFrames(const HVUITopPopMenu& menu) {
        std::vector<Rect> frames;
        for (const auto& entry : menu.menuButtons()) frames.push_back(entry->frame());
        return frames;
    }
    std::vector<double> separatorTops(const HVUITopPopMenu& menu) {
        std::vector<double> tops;
        for (const auto& view : menu.subviews()) {
            if (!std::dynamic_pointer_cast<MenuButton>(view)) tops.push_back(view->frame().origin.y);
        }
        return tops;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(screen);
    std::shared_ptr<UIButton> button = std::make_shared<UIButton>(Rect{270, 0, 50, 44});
};

TEST_F(TopPopMenuTest, ColumnOfThreeEntriesHangsAboveTheScreenAtItsRightEdge) {
    auto menu = makeMenu<HVUITopPopMenu>();
    for (const char* title : {"成员", "设置", "静音"}) menu->addMenuItem(title, UIImage::imageNamed("icon"), {});
    menu->toggleMenu();
    const double w = width(), h = screen->view()->frame().size.height;
    EXPECT_EQ(menu->frame(), (Rect{0, 0, w, h}));  // slid down from (0, -h) over the screen
    EXPECT_EQ(menu->transform(), AffineTransform::translation(0, h));
    EXPECT_EQ(buttonFrames(*menu),
              (std::vector<Rect>{{w - 165, 0, 160, 59}, {w - 165, 59, 160, 55}, {w - 165, 114, 160, 55}}));
    EXPECT_EQ(separatorTops(*menu), (std::vector<double>{58, 113}));
    std::vector<std::string> shownTitles;
    for (const auto& label : test::findViews<UILabel>(menu)) shownTitles.push_back(label->text());
    EXPECT_EQ(shownTitles, (std::vector<std::string>{"成员", "设置", "静音"}));
    EXPECT_EQ(menu->menuButtons()[0]->backgroundImageForState(UIControl::normal)->isPlaceholder(), false);  // the menu's own picture
    EXPECT_EQ(menu->menuButtons()[0]->iconView()->frame(), (Rect{20, 23, 25, 22}));
    EXPECT_EQ(menu->menuButtons()[1]->iconView()->frame(), (Rect{20, 18, 25, 22}));
}

TEST_F(TopPopMenuTest, TwoEntriesMakeATopAndABottomButton) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("甲", nullptr, {});
    menu->addMenuItem("乙", nullptr, {});
    menu->toggleMenu();
    EXPECT_EQ(buttonFrames(*menu), (std::vector<Rect>{{width() - 165, 0, 160, 59}, {width() - 165, 59, 160, 55}}));
    EXPECT_EQ(separatorTops(*menu), (std::vector<double>{58}));
}

TEST_F(TopPopMenuTest, TitleMakesRoomForTheIconOnlyWhenThereIsOne) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("有图", UIImage::imageNamed("icon"), {});
    menu->addMenuItem("无图", nullptr, {});
    menu->toggleMenu();
    EXPECT_EQ(menu->menuButtons()[0]->titleEdgeInsets(), (UIEdgeInsets{21, 30, 16, 5}));
    EXPECT_EQ(menu->menuButtons()[1]->titleEdgeInsets(), (UIEdgeInsets{16, 5, 16, 5}));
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
    EXPECT_EQ(sender, menu->menuButtons()[0].get());
    EXPECT_TRUE(menu->isSelfShow());

    ASSERT_TRUE(driver().tap(*menu));  // the free area below the column
    EXPECT_FALSE(menu->isSelfShow());
    EXPECT_FALSE(button->isSelected());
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
    advance(1s);

    ASSERT_TRUE(driver().tap(*button));
    EXPECT_FALSE(menu->isSelfShow());
    ASSERT_TRUE(driver().tap(*button));
    EXPECT_TRUE(menu->isSelfShow());
    ASSERT_TRUE(driver().tap(*navigation->navigationBar()));
    EXPECT_FALSE(menu->isSelfShow());
    EXPECT_TRUE(navigation->navigationBar()->gestureRecognizers().empty());
}

TEST_F(TopPopMenuTest, AMenuGoneLeavesNoRecogniserOnTheBarOrTheButton) {
    auto menu = makeMenu<HVUITopPopMenu>();
    menu->addMenuItem("甲", nullptr, {});
    menu->toggleMenu();  // built and shown: its recognisers sit on the bar and the button
    ASSERT_FALSE(navigation->navigationBar()->gestureRecognizers().empty());
    menu->removeFromSuperview();
    menu.reset();
    EXPECT_TRUE(navigation->navigationBar()->gestureRecognizers().empty());
    EXPECT_TRUE(button->gestureRecognizers().empty());
    EXPECT_TRUE(driver().tap(*navigation->navigationBar()));  // reaches no freed menu
}

TEST_F(TopPopMenuTest, WorkGroupEntryLeadsThroughTheChooserToTheGroupCreationInPlaceOfTheChooser) {
    auto menu = makeMenu<HVUITopQnMsgMenu>();
    menu->toggleMenu();
    ASSERT_EQ(menu->menuButtons().size(), 2u);
    EXPECT_EQ(menu->menuButtons()[0]->currentTitle(), "工作群");
    EXPECT_EQ(menu->menuButtons()[1]->currentTitle(), "电话会议");
    advance(1s);

    ASSERT_TRUE(driver().tap(*menu->menuButtons()[0]));
    advance(1s);
    auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->requestType(), 4);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    ASSERT_EQ(chooser->delegate(), menu);

    const std::vector chosen{HVModelUniversalContacter::initWithName("甲", "13800000001"),
                             HVModelUniversalContacter::initWithName("乙", "13800000002")};
    chooser->delegate()->contacterSelectDone(chosen, *chooser, chooser->requestType());
    advance(1s);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto creation =
        std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(creation);
    EXPECT_EQ(creation->groupMode(), GroupMode::onlineOnly);
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()), "13800000001,13800000002");
    EXPECT_TRUE(creation->hidesBottomBarWhenPushed());
}

TEST_F(TopPopMenuTest, ConferenceEntryPushesTheConferenceCreationAboveTheChooser) {
    auto menu = makeMenu<HVUITopQnMsgMenu>();
    menu->toggleMenu();
    advance(1s);
    ASSERT_TRUE(driver().tap(*menu->menuButtons()[1]));
    advance(1s);
    auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->requestType(), 7);

    menu->contacterSelectDone({HVModelUniversalContacter::initWithName("甲", "13800000001")}, *chooser, chooser->requestType());
    advance(1s);
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(navigation->viewControllers()[1], chooser);
    auto conference =
        std::dynamic_pointer_cast<HVUICreateAudioConferenceViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(conference);
    ASSERT_EQ(conference->arrDefault().size(), 1u);
    EXPECT_EQ(conference->arrDefault()[0]->value(), "13800000001");
    EXPECT_TRUE(conference->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace quenta
