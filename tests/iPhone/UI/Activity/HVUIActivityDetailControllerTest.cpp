/*
 * Runs the activity detail screen against a scripted service and compares the requests it sends
 * with what it then shows. Each case stores an activity through the fixture, opens its screen,
 * waits until a frame or a screen state appears and only then checks, because answers arrive
 * asynchronously. The helpers read and press the option rows, which sit in section 1 of the table.
 * Checks that something is not sent settle first and compare frame counts, since there is no event
 * to wait for.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Activity/HVUIActivityRecordController.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"
#include "tools/local-service/DeskReply.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Frame numbers by which the cases pick the recorded requests: kEnd for ending an activity, kQuery
// for fetching one.
constexpr uint32_t kEnd = 10103;
constexpr uint32_t kQuery = 10104;

class HVUIActivityDetailControllerTest : public test::ActivityScreenFixture {
protected:
    // The option row's check box; null on a read-only screen.
    static std::shared_ptr<UIButton> checkBox(HVUIActivityDetailController& screen, int row) {
        // Rows are addressed as {section, row}; the options are in section 1, so row is the
        // option's index.
        const auto cell = screen.tableviewData()->cellForRowAtIndexPath({1, row});
        // The button is found by its type among the cell's subviews, so a row that shows a number
        // instead of a box falls through to null.
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto box = std::dynamic_pointer_cast<UIButton>(view)) return box;
        }
        return nullptr;
    }
    // Each option row's texts: its number or check box, and its count.
    static std::vector<std::string> rowTexts(HVUIActivityDetailController& screen) {
        std::vector<std::string> rows;
        auto& table = *screen.tableviewData();
        // The section count is tested before the rows are counted, as an answered notice has one
        // section and so no section 1; the result is then an empty list.
        for (int row = 0; table.numberOfSections() > 1 && row < table.numberOfRowsInSection(1); ++row) {
            std::string text;
            for (const auto& view : table.cellForRowAtIndexPath({1, row})->contentView()->subviews()) {
                // Texts are joined with "|" in subview order, so the same option reads "[ ]|2票
                // 100%" while it can be ticked and "1.|2票  100%" once the screen is read-only.
                if (auto label = std::dynamic_pointer_cast<UILabel>(view)) text += (text.empty() ? "" : "|") + label->text();
                if (std::dynamic_pointer_cast<UIButton>(view)) text += (text.empty() ? "" : "|") + std::string("[ ]");
            }
            rows.push_back(text);
        }
        return rows;
    }
    static void tick(HVUIActivityDetailController& screen, int row) {
        // The box is used unchecked, so call this only while the screen still takes a choice.
        checkBox(screen, row)->sendActionsForControlEvents(UIControl::touchUpInside);
    }
    static void selectOption(HVUIActivityDetailController& screen, int row) {
        // Goes through the table's delegate, which opens the option's members; ticking is a
        // separate path through the check box.
        auto& table = *screen.tableviewData();
        table.tableDelegate()->didSelectRowAtIndexPath(table, {1, row});
    }
    std::string alertText() const {
        const auto alerts = UIAlertView::visibleAlerts();
        return alerts.empty() ? "<none>" : alerts.back()->message();
    }
    void waitForJoins(size_t count) {
        // Waits for at least the count, not exactly it, so that a surplus join ends the wait and
        // is caught by the case's own comparison.
        waitFor([&] { return framesOf(kJoin) >= count; }, "the join");
    }
};

// Nothing is tapped in this case, so the single join must come from opening the screen. The user
// is not the creator, which is why the band with the receipts stays away.
TEST_F(HVUIActivityDetailControllerTest, AReceiptNoticeIsAnsweredOnOpeningWithItsFirstOptionThenReadsOnly) {
    const int64_t id = addActivity(kAbove32Bits, HVModelActivity::kNotice, group, kColleague, {"", ""});
    const auto screen = openDetail(id);
    // Both conditions are needed: the unjoined query follows the join's answer, and its last body
    // is read below.
    waitFor([&] { return screen->isReadOnly() && framesOf(kUnjoined) >= 1; }, "the receipt's answer");
    // Settling before the counts gives a repeated query or join the time to show up.
    settle();

    ASSERT_EQ(bodiesOf(kQuery).size(), 1u);
    EXPECT_EQ(bodiesOf(kQuery)[0]["activityId"], kAbove32Bits);
    ASSERT_EQ(bodiesOf(kJoin).size(), 1u);
    EXPECT_EQ(bodiesOf(kJoin)[0]["optionIds"], nlohmann::json::array({optionId(id, 0)}));
    EXPECT_EQ(bodiesOf(kUnjoined).back()["qunId"], group);
    EXPECT_EQ(screen->activity()->activityID, kAbove32Bits);
    EXPECT_EQ(screen->title(), "通知详情");
    // One section means the options are not listed, although the activity has two.
    EXPECT_EQ(screen->tableviewData()->numberOfSections(), 1);
    EXPECT_TRUE(screen->btnOk()->isHidden());
    // Only its creator sees the receipts.
    EXPECT_FALSE(screen->statisticsBand());
}

TEST_F(HVUIActivityDetailControllerTest, TheReceiptGoesOutOnceEvenWhenTheAnswerLacksTheUsersRecord) {
    const int64_t id = addActivity(41, HVModelActivity::kNotice, group, kColleague, {""});
    // The answer is built here, before the screen opens, so it reports success with an activity
    // that holds no record of the user.
    service.on(kJoin, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"activity", activities.activity(id)}}));
    const auto screen = openDetail(id);
    waitForJoins(1);
    waitFor([&] { return framesOf(kUnjoined) >= 1; }, "the answer's follow-up");
    settle();
    // Without a record the screen does not become read-only. That is the state in which a second
    // automatic receipt could go out, so the join count must still be 1.
    EXPECT_FALSE(screen->isReadOnly());
    EXPECT_EQ(framesOf(kJoin), 1u);
}

TEST_F(HVUIActivityDetailControllerTest, ACreatorSeesTheReceiptsAndANoticeWithoutOptionsIsNeverAnswered) {
    // The creator is the user, and the last list holds stored answers as {member, option index}.
    // One colleague's receipt plus the one the user sends by opening the screen gives the 2
    // receipts expected below.
    const int64_t receipt = addActivity(42, HVModelActivity::kNotice, group, kMobile, {""}, {{kColleague, 0}});
    const auto screen = openDetail(receipt);
    waitFor([&] { return screen->isReadOnly(); }, "the receipt");
    // The group's size is asked from the manager, so the expected line follows the fixture's
    // group.
    const int members = static_cast<int>(HVMessageGroupBuzManager().getMemberCount(group));
    EXPECT_EQ(screen->statisticsLines(),
              std::vector<std::string>{"全部成员" + std::to_string(members) + "人,已有2人回执"});

    const int64_t plain = addActivity(43, HVModelActivity::kNotice, group, kColleague, {});
    // The first half of the case has already sent a join, so the check is against this count and
    // not against zero.
    const size_t joins = framesOf(kJoin);
    const auto notice = openDetail(plain);
    settle();
    EXPECT_EQ(framesOf(kJoin), joins);
    EXPECT_FALSE(notice->statisticsBand());
    EXPECT_TRUE(notice->btnOk()->isHidden());
}

// Taps are applied in order and compared with the screen's selection before confirming. This
// separates what a tap does to the ticks from what the confirm button refuses.
TEST_F(HVUIActivityDetailControllerTest, TicksFollowTheKindAndTheLimitIsCheckedOnConfirming) {
    struct Case {
        const char* name;
        int64_t category;
        int64_t voteLimit;
        // Rows tapped, in order; a row may occur twice.
        std::vector<int> ticks;
        std::set<int> ticked;  // option indexes left ticked
        std::string refusal;   // "" when the choice is sent
    };
    // With limit 1, tapping 0 then 2 leaves 2. With limit 3, tapping 0, 1, 1 leaves 0, and tapping
    // four rows leaves all four ticked until confirming is refused. A sign-up with limit 0 still
    // takes one: 1 then 3 leaves 3.
    const std::vector<Case> cases{
        {"limit 1 moves the tick", HVModelActivity::kVote, 1, {0, 2}, {2}, ""},
        {"a second tap unticks", HVModelActivity::kVote, 3, {0, 1, 1}, {0}, ""},
        {"four ticks over a limit of 3", HVModelActivity::kVote, 3, {0, 1, 2, 3}, {0, 1, 2, 3}, "选择不能超过3项，请重新选择！"},
        {"nothing ticked", HVModelActivity::kVote, 3, {}, {}, "请选择选项！"},
        {"a sign-up takes one whatever its limit", HVModelActivity::kSignUp, 0, {1, 3}, {3}, ""},
    };
    int64_t id = 50;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // An alert left by the previous case would otherwise be read as this one's refusal.
        UIAlertView::dismissAll();
        // A new id for each case, 51 to 55, keeps an answer sent in one from making the next
        // screen read-only.
        ++id;
        addActivity(id, each.category, group, kColleague, {"a", "b", "c", "d"}, {}, {{"voteLimit", each.voteLimit}});
        const auto screen = openDetail(id);
        ASSERT_FALSE(screen->isReadOnly());
        EXPECT_FALSE(screen->btnOk()->isHidden());
        for (const int row : each.ticks) tick(*screen, row);
        // Sets are compared because the order of the chosen options does not matter; optionId
        // turns a row into the id that is sent.
        std::set<int64_t> expected;
        for (const int row : each.ticked) expected.insert(optionId(id, row));
        EXPECT_EQ(screen->selectedSet(), expected);

        const size_t joins = framesOf(kJoin);
        screen->btnOk()->sendActionsForControlEvents(UIControl::touchUpInside);
        if (each.refusal.empty()) {
            waitFor([&] { return screen->isReadOnly(); }, "the join's answer");
            std::set<int64_t> sent;
            // The local copy keeps the body alive for the whole loop, whatever bodiesOf returns.
            const auto joined = bodiesOf(kJoin).back();
            for (const auto& option : joined["optionIds"]) sent.insert(option.get<int64_t>());
            EXPECT_EQ(sent, expected);
        } else {
            // A refusal sends nothing that could be waited for. After settling, the join count
            // must be unchanged and the ticks kept, so the user can correct the choice.
            settle();
            EXPECT_EQ(alertText(), each.refusal);
            EXPECT_EQ(framesOf(kJoin), joins);
            EXPECT_EQ(screen->selectedSet(), expected);
        }
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(HVUIActivityDetailControllerTest, AVoteShowsSharesOfTheMembersWhoAnsweredAndItsCreatorEndsIt) {
    // Three votes come from two members, as kColleague chose two options. Shares are taken over
    // the members, not the votes: 2/2 is 100%, 1/2 is 50%, so the column may add up to more than
    // 100%.
    const int64_t id = addActivity(60, HVModelActivity::kVote, group, kMobile, {"a", "b", "c"},
                                   {{kColleague, 0}, {kColleague, 1}, {kOther, 0}}, {{"voteLimit", 3}, {"overt", 1}});
    const auto screen = openDetail(id);
    const std::string members = std::to_string(HVMessageGroupBuzManager().getMemberCount(group));
    EXPECT_EQ(screen->title(), "投票详情");
    EXPECT_EQ(screen->statisticsLines(),
              (std::vector<std::string>{"投票类型：实名 最多可选3项", "全部成员" + members + "人,参与成员2人,投票3票"}));
    // Two of two members chose the first option; a member with two choices counts once.
    EXPECT_EQ(rowTexts(*screen), (std::vector<std::string>{"[ ]|2票  100%", "[ ]|1票  50%", "[ ]|0票  0%"}));
    ASSERT_TRUE(screen->endButton());
    EXPECT_EQ(screen->endButton()->currentTitle(), "终 止");

    screen->endButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    // The screen's own model reaching status 1 shows that the answer was applied; everything
    // checked below changes with it.
    waitFor([&] { return screen->activity()->status == 1; }, "the end");
    EXPECT_EQ(bodiesOf(kEnd).back()["activityId"], id);
    EXPECT_TRUE(screen->isReadOnly());
    EXPECT_FALSE(screen->endButton());
    ASSERT_TRUE(screen->endedLabel());
    EXPECT_EQ(screen->endedLabel()->text(), "投票已结束");
    EXPECT_EQ(screen->title(), "投票结果");
    // The user never voted here, so it is the end alone that turns the boxes into numbers; the
    // figures stay as they were.
    EXPECT_EQ(rowTexts(*screen), (std::vector<std::string>{"1.|2票  100%", "2.|1票  50%", "3.|0票  0%"}));
}

TEST_F(HVUIActivityDetailControllerTest, TheBandAndAnOptionOpenTheirMembersOnlyInTheUsersGroup) {
    const int64_t id = addActivity(70, HVModelActivity::kVote, group, kColleague, {"a", "b"},
                                   {{kColleague, 0}, {kOther, 1}}, {{"voteLimit", 2}, {"overt", 1}});
    const auto screen = openDetail(id);
    // The band opens all records together with the activity's id, while a single option opens only
    // its own records and no id.
    screen->statisticsBand()->sendActionsForControlEvents(UIControl::touchUpInside);
    auto all = std::dynamic_pointer_cast<HVUIActivityRecordController>(topController());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->dictRecord().size(), 2u);
    EXPECT_EQ(all->activityID(), id);
    // Popping first makes sure the next topController is the screen opened by the option.
    navigation->popViewControllerAnimated(false);

    selectOption(*screen, 1);
    auto chosen = std::dynamic_pointer_cast<HVUIActivityRecordController>(topController());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->dictRecord().size(), 1u);
    EXPECT_TRUE(chosen->dictRecord().contains(kOther));
    EXPECT_FALSE(chosen->activityID());
    navigation->popViewControllerAnimated(false);

    // Outside the user's groups: figures without the group's size, nothing opens.
    const int64_t elsewhere = addActivity(71, HVModelActivity::kVote, 999, kColleague, {"a"}, {{kColleague, 0}},
                                          {{"voteLimit", 1}});
    // Group 999 is not one of the user's, so the line starts at the members who took part. Without
    // the overt flag the vote reads 匿名, where the flag 1 gave 实名.
    const auto outside = openDetail(elsewhere);
    EXPECT_TRUE(outside->noMyQun());
    EXPECT_EQ(outside->statisticsLines(), (std::vector<std::string>{"投票类型：匿名 最多可选1项", "参与成员1人,投票1票"}));
    // Both ways in are tried, the band and the option row, and neither may change the top screen.
    outside->statisticsBand()->sendActionsForControlEvents(UIControl::touchUpInside);
    selectOption(*outside, 0);
    EXPECT_EQ(topController(), outside);
}

TEST_F(HVUIActivityDetailControllerTest, AFailedQueryClosesOnlyItsOwnScreen) {
    const int64_t shown = addActivity(80, HVModelActivity::kSignUp, group, kColleague, {"a"});
    const auto first = openDetail(shown);
    // No activity 12345 was stored, so this query fails while the first screen lies below it with
    // its own activity loaded.
    const auto missing = openDetail(12345);
    settle();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(alertText(), service::DeskReply::kNotFoundText);
    UIAlertView::visibleAlerts().back()->pressButton(0);
    // Time is advanced and the main loop drained before the stack is looked at, so that a closing
    // scheduled by the button has run.
    advance(1s);
    RunLoop::main().runPending();
    EXPECT_EQ(topController(), first);
    EXPECT_TRUE(first->activity());
    EXPECT_EQ(first->title(), "活动详情");
}

TEST_F(HVUIActivityDetailControllerTest, HeaderAndRowHeightsFollowTheTextAndAttachment) {
    const int64_t id = addActivity(90, HVModelActivity::kSignUp, group, kColleague, {"", "a"});
    const auto screen = openDetail(id);
    // A short text keeps the 60-point minimum; an empty option keeps the 45-point one.
    EXPECT_EQ(screen->getTitleHeight(), 60 + 121);
    EXPECT_EQ(screen->calOptionRowHeight(0), 45);
    // Index 5 lies past the two options and must give the minimum height too, not an access out of
    // range.
    EXPECT_EQ(screen->calOptionRowHeight(5), 45);
}

TEST_F(HVUIActivityDetailControllerTest, TheOptionRowsAreNotRuled) {
    const auto screen = openDetail(addActivity(91, HVModelActivity::kVote, group, kColleague, {"a", "b"}));
    // The colour has to be set before its alpha can be read; alpha 0 is what makes the lines
    // between rows invisible.
    ASSERT_TRUE(screen->tableviewData()->separatorColor);
    EXPECT_EQ(screen->tableviewData()->separatorColor->alpha, 0);
}

}  // namespace
}  // namespace quenta
