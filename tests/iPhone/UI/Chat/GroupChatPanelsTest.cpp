// The keyboard, face panel and function panel of the group conversation screen: where the input
// bar, the table, the tab strip and the conference tip strip go for each, and what closes them.
#include <ostream>

#include <gtest/gtest.h>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/Chat/HVFacePanel.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "Platform/UIKit/UISearchBar.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

namespace quenta::test {
namespace {

constexpr double kPanel = 216;
constexpr double kBar = 45;
constexpr double kStrip = 44;
constexpr double kTips = 40;

class GroupChatPanelsTest : public GroupChatFixture {
protected:
    void SetUp() override {
        group = makeGroup(kPeer, {kMobile});
        screen = open(group);
        height = screen->view()->bounds().size.height;
        width = screen->view()->bounds().size.width;
    }
    // The layout as (input bar top, table top, table height, strip top).
    struct Layout {
        double barTop, tableTop, tableHeight, stripTop;
        bool operator==(const Layout&) const = default;
        friend void PrintTo(const Layout& layout, std::ostream* out) {
            *out << "{bar " << layout.barTop << ", table " << layout.tableTop << " +" << layout.tableHeight
                 << ", strip " << layout.stripTop << "}";
        }
    };
    Layout layout() const {
        const Rect table = screen->detailTableView()->frame();
        return {screen->msgTextField()->frame().origin.y, table.origin.y, table.size.height,
                screen->toolbar()->frame().origin.y};
    }
    // `above` is what lies between the tab strip and the table.
    Layout reading(double above = 0) const { return {height - kBar, kStrip + above, height - kStrip - above - kBar, 0}; }
    Layout writingAbove(double top, double above = 0) const { return {top - kBar, above, top - kBar - above, -kStrip}; }
    static bool isUp(const UIView& panel) { return !(panel.transform() == AffineTransform::identity()); }
    // The keyboard's notification, its top given in the screen view's points (it travels in the
    // window's).
    void keyboard(const char* name, double top) {
        const Rect inView{0, top, width, UIKeyboard::kHeight};
        const Rect onScreen = screen->view()->convertRectToView(inView, nullptr).value_or(inView);
        NotificationCenter::defaultCenter().post(Notification(
            name, {}, {{UIKeyboardFrameEndUserInfoKey, onScreen}, {UIKeyboardAnimationDurationUserInfoKey, 0.25}}));
    }

    // The group's conference with that status, and the screen told of it.
    void conference(int64_t status) {
        HVModelAudioConference conference;
        conference.conId = 41;
        conference.qunId = group;
        conference.status = status;
        ASSERT_TRUE(HVAudioConferenceBuzManager::addConference(conference));
        screen->refreshAudioConference();
    }

    int64_t group = 0;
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

// Rows never scroll under the conference tip strip: while a conference of the group runs the strip
// lies at the tab strip's bottom and the table starts below it, in every layout.
TEST_F(GroupChatPanelsTest, WhileAConferenceRunsTheTableStartsBelowItsTipStripInEveryLayout) {
    HVSettings::changeVersionFunction(HVSettings::kFunctionAudioConference, true);
    navigation->popToRootViewControllerAnimated(false);
    screen = open(group);  // the strip is built with the views when conferences are on
    const auto tips = screen->conferenceTips();
    ASSERT_TRUE(tips);
    conference(HVAudioConferenceDatabase::kStatusRunning);
    ASSERT_FALSE(tips->isHidden());

    const double keyboardTop = height - UIKeyboard::kHeight;
    UIButton notice;
    struct Step {
        const char* name;
        std::function<void()> act;
        Layout expected;
    };
    const Step steps[] = {
        {"shown", [] {}, reading(kTips)},
        {"keyboard", [&] { keyboard(UIKeyboardWillShowNotification, keyboardTop); }, writingAbove(keyboardTop, kTips)},
        {"face panel", [&] { screen->pushFaceView(); }, writingAbove(height - kPanel, kTips)},
        {"all closed", [&] { screen->closeKeyboard(); }, reading(kTips)},
        {"function panel", [&] { screen->showMenu(notice); }, writingAbove(height - kPanel, kTips)},
        {"function panel closed", [&] { screen->showMenu(notice); }, reading(kTips)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(layout(), step.expected);
        EXPECT_EQ(tips->frame().origin.y + kTips, layout().tableTop);
    }

    // A conference that starts again while the strip slides away keeps it.
    conference(HVAudioConferenceDatabase::kStatusEnded);
    EXPECT_EQ(layout(), reading());
    conference(HVAudioConferenceDatabase::kStatusRunning);
    advance(std::chrono::seconds(1));
    loop().runPending();
    EXPECT_FALSE(tips->isHidden());
    EXPECT_EQ(layout(), reading(kTips));

    // Ended, it slides under the tab strip and the table takes its room back, in every layout.
    conference(HVAudioConferenceDatabase::kStatusEnded);
    advance(std::chrono::seconds(1));
    loop().runPending();
    EXPECT_TRUE(tips->isHidden());
    EXPECT_EQ(layout(), reading());
    EXPECT_EQ(tips->frame().origin.y + kTips, kStrip);
    keyboard(UIKeyboardWillShowNotification, keyboardTop);
    EXPECT_EQ(layout(), writingAbove(keyboardTop));
}

// The tip strip shows on the conversation tab only: on the members' tab the search button under it
// takes the tap and opens the search bar, and back on the conversation the strip is there again.
TEST_F(GroupChatPanelsTest, WhileAConferenceRunsTheOtherTabsKeepTheirTopsAndTheMembersSearchTakesATap) {
    HVSettings::changeVersionFunction(HVSettings::kFunctionAudioConference, true);
    navigation->popToRootViewControllerAnimated(false);
    screen = open(group);
    const auto tips = screen->conferenceTips();
    ASSERT_TRUE(tips);
    conference(HVAudioConferenceDatabase::kStatusRunning);
    ASSERT_FALSE(tips->isHidden());

    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabMembers);
    screen->segmentedChange();
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(tips->isHidden());
    const auto& members = *screen->memberTableView();
    ASSERT_TRUE(driver.tap(*members.searchButton())) << "the tap went to the tip strip";
    advance(std::chrono::seconds(1));
    ASSERT_FALSE(members.searchBar()->isHidden());
    EXPECT_TRUE(driver.tap(*members.searchBar()));

    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabChat);
    screen->segmentedChange();
    EXPECT_FALSE(tips->isHidden());
}

TEST_F(GroupChatPanelsTest, WithoutACameraTheCameraButtonSaysSoAndOpensNothing) {
    screen->pushFaceView();
    const auto camera = std::dynamic_pointer_cast<UIButton>(screen->faceView()->viewWithTag(HVFacePanel::kCameraSource));
    ASSERT_TRUE(camera);
    ASSERT_TRUE(driver.tap(*camera));
    advance(std::chrono::seconds(1));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(driver.currentAlertTexts(), (std::vector<std::string>{"提示", "设备没有摄像头", "关闭"}));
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
