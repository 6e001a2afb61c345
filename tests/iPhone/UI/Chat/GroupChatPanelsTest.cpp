// The keyboard, face panel and function panel of the group conversation screen: where the input
// bar, the table and the tab strip go for each, and what closes them.
#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

namespace quenta::test {
namespace {

constexpr double kPanel = 216;
constexpr double kBar = 45;
constexpr double kStrip = 44;

class GroupChatPanelsTest : public GroupChatFixture {
protected:
    void SetUp() override {
        screen = open(makeGroup(kPeer, {kMobile}));
        height = screen->view()->bounds().size.height;
        width = screen->view()->bounds().size.width;
    }
    // The layout as (input bar top, table top, table height, strip top).
    struct Layout {
        double barTop, tableTop, tableHeight, stripTop;
        bool operator==(const Layout&) const = default;
    };
    Layout layout() const {
        const Rect table = screen->detailTableView()->frame();
        return {screen->msgTextField()->frame().origin.y, table.origin.y, table.size.height,
                screen->toolbar()->frame().origin.y};
    }
    Layout reading() const { return {height - kBar, kStrip, height - kStrip - kBar, 0}; }
    Layout writingAbove(double top) const { return {top - kBar, 0, top - kBar, -kStrip}; }
    static bool isUp(const UIView& panel) { return !(panel.transform() == AffineTransform::identity()); }
    // The keyboard's notification, its top given in the screen view's points (it travels in the
    // window's).
    void keyboard(const char* name, double top) {
        const Rect inView{0, top, width, UIKeyboard::kHeight};
        const Rect onScreen = screen->view()->convertRectToView(inView, nullptr).value_or(inView);
        NotificationCenter::defaultCenter().post(Notification(
            name, {}, {{UIKeyboardFrameEndUserInfoKey, onScreen}, {UIKeyboardAnimationDurationUserInfoKey, 0.25}}));
    }

    std::shared_ptr<HVUIGroupChatDetailController> screen;
    double height = 0;
    double width = 0;
};

TEST_F(GroupChatPanelsTest, TheFunctionPanelTakesTheKeyboardsPlaceAndAPressMoreClosesEverything) {
    EXPECT_EQ(layout(), reading());
    UIButton notice;
    screen->showMenu(notice);
    EXPECT_TRUE(isUp(*screen->menuView()));
    EXPECT_FALSE(isUp(*screen->faceView()));
    EXPECT_TRUE(notice.isSelected());
    EXPECT_TRUE(screen->inputMode());
    EXPECT_EQ(layout(), writingAbove(height - kPanel));

    // The keyboard going away for the panel is ignored once: the bar stays on the panel.
    keyboard(UIKeyboardWillHideNotification, height);
    EXPECT_EQ(layout(), writingAbove(height - kPanel));
    EXPECT_FALSE(screen->inputMode());

    screen->showMenu(notice);
    EXPECT_FALSE(isUp(*screen->menuView()));
    EXPECT_FALSE(notice.isSelected());
    EXPECT_EQ(layout(), reading());
}

TEST_F(GroupChatPanelsTest, TheKeyboardAndTheFacePanelMoveTheBarOnlyOnTheConversationTab) {
    const double keyboardTop = height - UIKeyboard::kHeight;
    keyboard(UIKeyboardWillShowNotification, keyboardTop);
    EXPECT_EQ(layout(), writingAbove(keyboardTop));
    // The keyboard alone going away leaves the strip out of view; closing everything brings it back.
    keyboard(UIKeyboardWillHideNotification, height);
    EXPECT_EQ(layout(), writingAbove(height));
    screen->closeKeyboard();
    EXPECT_EQ(layout(), reading());

    screen->pushFaceView();
    EXPECT_TRUE(isUp(*screen->faceView()));
    EXPECT_TRUE(screen->inputMode());
    EXPECT_EQ(layout(), writingAbove(height - kPanel));

    // A tab switch closes the panel; the keyboard then moves nothing.
    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabMembers);
    screen->segmentedChange();
    EXPECT_FALSE(isUp(*screen->faceView()));
    EXPECT_FALSE(isUp(*screen->menuView()));
    const Layout closed = layout();
    EXPECT_EQ(closed, reading());
    keyboard(UIKeyboardWillShowNotification, keyboardTop);
    EXPECT_EQ(layout(), closed);
    UIButton notice;
    screen->showMenu(notice);
    screen->pushFaceView();
    EXPECT_FALSE(isUp(*screen->menuView()));
    EXPECT_FALSE(isUp(*screen->faceView()));
}

TEST_F(GroupChatPanelsTest, TheFacePanelOffersFortyFacesOnTwoPages) {
    std::vector<int> tags;
    for (const auto& button : findViews<UIButton>(screen->faceView()))
        if (button->tag() >= 1001) tags.push_back(button->tag());
    ASSERT_EQ(tags.size(), 40u);
    EXPECT_EQ(tags.front(), 1001);
    EXPECT_EQ(tags.back(), 1040);
}

}  // namespace
}  // namespace quenta::test
