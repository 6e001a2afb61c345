/*
 * Checks the list of members who answered an activity or have yet to, and the reminder sent from
 * it. The cases fill the screen directly through the fixture's open, so titles and buttons depend
 * on the values passed and on the stored group. Reminders go through the scripted service, where
 * counted frames tell a hint that is merely shown from a request that was sent.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Activity/HVUIActivityRecordControllerTest.h"

namespace quenta::test {
namespace {

// Frame number under which the sent reminders are counted.
constexpr uint32_t kRemind = 10106;

TEST_F(HVUIActivityRecordControllerTest, TitlesAndButtonsFollowTheListTheKindAndWhoIsShown) {
    struct Case {
        const char* name;
        // 0 lists those who answered and 1 those who did not: category 1 gives 已回执成员 for the first
        // and 未回执成员 for the second.
        int type;
        int64_t category;
        std::vector<std::string> members;
        std::optional<int64_t> activity;
        std::string title, list, groupButton;
    };
    // The list button needs an activity id and members left over for the other list or to remind.
    // The group button needs somebody besides the user: {kMobile} alone has none, {kColleague} has
    // one.
    const std::vector<Case> cases{
        {"votes with members still to answer", 0, 3, {kColleague}, 7, "投票成员", "查看未投票成员", "新建互动群"},
        {"one option's answers name no activity", 0, 2, {kColleague}, std::nullopt, "参与成员", "<none>", "新建互动群"},
        {"everyone answered", 0, 1, {kMobile, kColleague, kOther}, 7, "已回执成员", "<none>", "新建互动群"},
        {"only the user", 0, 3, {kMobile}, 7, "投票成员", "查看未投票成员", "<none>"},
        {"members to remind", 1, 2, {kOther}, 7, "未参与成员", "提醒未参与成员", "新建互动群"},
        {"nobody to remind", 1, 1, {}, 7, "未回执成员", "<none>", "<none>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto screen = open(each.type, each.members, each.activity, each.category);
        EXPECT_EQ(screen->title(), each.title);
        EXPECT_EQ(titleOf(screen->listButton()), each.list);
        EXPECT_EQ(titleOf(screen->groupButton()), each.groupButton);
        navigation->popToRootViewControllerAnimated(false);
    }
}

// The detail's confirm button and the list button stretch their picture between its rounded ends,
// which keep their size on the 40-point-high buttons.
TEST_F(HVUIActivityRecordControllerTest, TheLightButtonsOfTheDetailAndTheListKeepTheirPicturesRoundedEnds) {
    addActivity(60, HVModelActivity::kVote, group, kColleague, {"a", "b"});
    const auto confirm = openDetail(60)->btnOk();
    // Activity 7 is not stored; the screen takes its members from open.
    const auto list = open(0, {kColleague}, 7)->listButton();
    for (const auto& button : {confirm, list}) {
        ASSERT_TRUE(button);
        // The normal and the pressed state have separate pictures, so each button is compared
        // twice.
        for (const auto& [pressed, picture] : {std::pair{false, "buttonBg_1"}, {true, "buttonBg_1Hold"}}) {
            SCOPED_TRACE(button->currentTitle().value_or("") + " " + picture);
            button->setHighlighted(pressed);
            EXPECT_EQ(test::cornerChannelsDifferingFromPicture(*button, *UIImage::imageNamed(picture), {40, 20}), 0);
        }
    }
}

TEST_F(HVUIActivityRecordControllerTest, HiddenNumbersKeepTheGroupButtonFromMembersButNotFromManagers) {
    storedGroup()->privacyFlag = 1;
    for (const bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "manager" : "member");
        // Changed before the screen opens; the two rounds differ in this flag alone.
        storedGroup()->selfIsManager = manager;
        const auto screen = open(0, {kColleague}, 7);
        EXPECT_EQ(screen->numbersShown(), manager);
        EXPECT_EQ(screen->groupButton() != nullptr, manager);
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(HVUIActivityRecordControllerTest, TheSmsCostHintShowsByDefaultUntilTheUserTicksNotAgain) {
    const int64_t id = addActivity(31, HVModelActivity::kVote, group, kMobile, {"a"});
    storedGroup()->mode = 3;
    const auto screen = open(1, {kColleague, kOther}, id);

    screen->listButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    const auto hint = UIAlertView::visibleAlerts().back();
    EXPECT_EQ(hint->title(), "提示");
    // The press has only raised the hint so far; the reminder waits for the hint's button.
    EXPECT_EQ(framesOf(kRemind), 0u);
    // The check box is reached through the alert's subviews, where it is recognised by its type.
    std::shared_ptr<UIButton> box;
    for (const auto& view : hint->subviews()) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) box = button;
    }
    ASSERT_TRUE(box);
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    hint->pressButton(0);
    waitFor([&] { return framesOf(kRemind) == 1; }, "the reminder");
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the reminder's answer");
    // The answer's alert must go, or the wait for the second answer would be satisfied by it at
    // once.
    UIAlertView::dismissAll();

    // Not again: sent at once.
    screen->listButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    waitFor([&] { return framesOf(kRemind) == 2; }, "the second reminder");
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the second answer");
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->message(), "提醒信息已成功发送");
}

TEST_F(HVUIActivityRecordControllerTest, AReminderAnswerForAnotherActivityOnlyStopsTheWait) {
    const int64_t id = addActivity(32, HVModelActivity::kVote, group, kMobile, {"a"});
    // The screen shows activity 33 while the reminder below is for 32, so the answer's id does not
    // match.
    const auto screen = open(1, {kColleague}, id + 1);
    // Started by hand because the request bypasses the screen's button; otherwise there would be
    // no wait for the answer to stop.
    screen->waitingView()->start();
    HVActivityRequest::getInstance().remindActivity(id);
    waitFor([&] { return screen->waitingView()->isHidden(); }, "the answer");
    settle();
    // The service did take the reminder, so the missing alert comes from the mismatched id and not
    // from a request that failed.
    EXPECT_EQ(activities.reminders(), std::vector<int64_t>{id});
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

}  // namespace
}  // namespace quenta::test
