/*
 * Checks the five option tables of the activity composer without pushing a screen: each case
 * builds tables directly, calls them as the composer would and reads the outcome from the
 * activity, the footer and the toolbar button. Notice, activity and vote are built from a group
 * id; choice and essay are given the activity to work on. The mode of the stored group is shared
 * state that the tables depend on, so a case that relies on it sets it before building them.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Activity/HVUIActivityActivityTableView.h"
#include "iPhone/UI/Activity/HVUIActivityChoiceTableView.h"
#include "iPhone/UI/Activity/HVUIActivityEssayTableView.h"
#include "iPhone/UI/Activity/HVUIActivityNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"

namespace quenta {
namespace {

constexpr Rect kFrame{0, 0, 320, 400};

class OptionTablesTest : public test::ActivityScreenFixture {
protected:
    // Writes the mode through the pointer the manager hands out and does not store the group
    // again, so it relies on later lookups finding the same record. The group must exist, as the
    // pointer is not checked.
    void setMode(int64_t mode) { HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group)->mode = mode; }
    static std::vector<std::string> texts(const HVUIActivityTableView& table) {
        std::vector<std::string> shown;
        for (int row = 0; row < table.numberOfOptions(); ++row) shown.push_back(*table.textForOptionsAtRow(row));
        return shown;
    }
};

TEST_F(OptionTablesTest, EachKindAnswersTheComposersQuestions) {
    struct Case {
        const char* name;
        std::shared_ptr<HVUIActivityTableView> table;
        int minimum;
        bool firstEditable;
        std::string placeholder;
    };
    // Shared by the choice and essay tables, which lets the creator check below recognise them by
    // the activity they hold.
    auto question = std::make_shared<HVModelActivity>();
    const std::vector<Case> cases{
        {"notice", std::make_shared<HVUIActivityNoticeTableView>(kFrame, group), 0, true, "请输入通知内容"},
        {"activity", std::make_shared<HVUIActivityActivityTableView>(kFrame, group), 2, false, "请输入活动内容"},
        {"vote", std::make_shared<HVUIActivityVoteTableView>(kFrame, group), 2, true, "请输入投票正文"},
        {"choice", std::make_shared<HVUIActivityChoiceTableView>(kFrame, question), 2, true, "请输入选择题正文"},
        {"essay", std::make_shared<HVUIActivityEssayTableView>(kFrame, question), 0, true, "请输入问答题内容"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(each.table->minNumOfOptions(), each.minimum);
        EXPECT_EQ(each.table->optionEditable(0), each.firstEditable);
        EXPECT_EQ(each.table->editTextPlaceholder(), each.placeholder);
        // A table given the question leaves its creator as the empty string; one built from a
        // group id has kMobile filled in.
        EXPECT_EQ(each.table->activity()->creatorLoginName, each.table->activity() == question
                                                                 ? std::optional<std::string>(std::string())
                                                                 : std::optional<std::string>(kMobile));
    }
}

TEST_F(OptionTablesTest, ValidationNamesTheKindThenTheFirstEmptyOption) {
    struct Case {
        const char* name;
        std::shared_ptr<HVUIActivityTableView> table;
        std::string content;
        std::vector<std::string> options;
        std::optional<std::string> message;
    };
    // Content made up of spaces, tabs or line breaks counts as blank, and it is reported before
    // any option is looked at. Options are numbered from 1 in the message, and only the first
    // blank one is named: {"a", " ", ""} reports option 2 and not option 3. A vote with a single
    // blank option passes, since submitting replaces so short a list anyway.
    const std::vector<Case> cases{
        {"blank notice", std::make_shared<HVUIActivityNoticeTableView>(kFrame, group), " \n ", {}, "通知内容不能为空！"},
        {"blank activity", std::make_shared<HVUIActivityActivityTableView>(kFrame, group), "", {"参加", "x"}, "活动内容不能为空！"},
        {"blank vote", std::make_shared<HVUIActivityVoteTableView>(kFrame, group), "\t", {"a", "b"}, "投票内容不能为空！"},
        {"second option blank", std::make_shared<HVUIActivityVoteTableView>(kFrame, group), "Lunch?", {"a", " ", ""}, "选项2内容不能为空！"},
        {"a vote with one option", std::make_shared<HVUIActivityVoteTableView>(kFrame, group), "Lunch?", {""}, std::nullopt},
        {"complete activity", std::make_shared<HVUIActivityActivityTableView>(kFrame, group), "Picnic", {}, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.table->activityContentChange(each.content);
        // With no options listed, the table fills in its own; for the activity these are the two
        // fixed answers, which makes the "Picnic" case complete.
        if (each.options.empty()) each.table->addOptions();
        for (size_t i = 0; i < each.options.size(); ++i) {
            // The qualified name skips the kind's own version. A vote's first call would add two
            // rows, and the list {""} could then not be built with one option.
            if (static_cast<int>(i) >= each.table->numberOfOptions()) each.table->HVUIActivityTableView::addOptions();
            each.table->optionChange(each.options[i], static_cast<int>(i));
        }
        EXPECT_EQ(each.table->activityValid(), each.message);
    }
}

TEST_F(OptionTablesTest, AVoteStartsWithTwoOptionsItsLimitFollowsRemovalsAndAShortListBecomesLikeAndDislike) {
    HVUIActivityVoteTableView vote(kFrame, group);
    // Before there are any options the footer shows its tips and hides the voting button; the
    // first options swap the two.
    vote.editFooterOfTableView();
    EXPECT_FALSE(vote.footerViewTips()->isHidden());
    EXPECT_TRUE(vote.votingBtn()->isHidden());

    // The answer is the number of rows added, not the total: two for the first call on a vote, one
    // for the next.
    EXPECT_EQ(vote.addOptions(), 2);
    EXPECT_EQ(texts(vote), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(vote.footerViewTips()->isHidden());
    EXPECT_FALSE(vote.votingBtn()->isHidden());
    EXPECT_EQ(vote.votingLabel()->text(), "最多可选1项");

    EXPECT_EQ(vote.addOptions(), 1);
    // Three options and a limit of 3. Removing one leaves two options, so the limit and its label
    // must drop to 2, as nobody can pick more options than there are.
    vote.setVoteLimit(3);
    vote.removeOptionAtRow(2);
    EXPECT_EQ(vote.activity()->voteLimit, 2);
    EXPECT_EQ(vote.votingLabel()->text(), "最多可选2项");
    // There is no row 7, so the call must change nothing.
    vote.removeOptionAtRow(7);
    EXPECT_EQ(vote.numberOfOptions(), 2);

    vote.optionChange("typed", 0);
    // Leaves "typed" as the only option and brings the limit down to 1.
    vote.removeOptionAtRow(1);
    EXPECT_EQ(vote.activity()->voteLimit, 1);
    // One option is below the vote's minimum of two, so submitting replaces the whole list, the
    // typed text included, with the like and dislike pair.
    vote.submitActivity();
    EXPECT_EQ(texts(vote), (std::vector<std::string>{"赞", "踩"}));

    HVUIActivityVoteTableView forced(kFrame, group);
    // The forced variant gives the same pair at once, without a submit.
    EXPECT_EQ(forced.addOptionsForce(), 2);
    EXPECT_EQ(texts(forced), (std::vector<std::string>{"赞", "踩"}));
}

TEST_F(OptionTablesTest, TheGroupsSmsModeDecidesTipsNotifyValueAndTheAnonymityBox) {
    struct Case {
        const char* name;
        std::optional<int64_t> mode;  // none: a group the store does not hold
        int64_t notifyAll;
        bool anonymityBox;
    };
    // Modes 1 and 2 fix notifyAll at 2 and take the anonymity box away; modes 0 and 3 start at 1
    // and offer it. A group that is not found behaves like mode 0.
    const std::vector<Case> cases{
        {"mode 0", 0, 1, true}, {"mode 1", 1, 2, false}, {"mode 2", 2, 2, false}, {"mode 3", 3, 1, true},
        {"unknown group", std::nullopt, 1, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.mode) setMode(*each.mode);
        // 999 stands for a group that is not in the store. The mode set by the previous case stays
        // on the real group, which this table never asks about.
        const int64_t qunId = each.mode ? group : 999;
        HVUIActivityNoticeTableView notice(kFrame, qunId);
        notice.editFooterOfTableView();
        EXPECT_EQ(notice.notifyAll(), each.notifyAll);
        // The send mode box exists only where notifyAll starts at 1 and there is still something
        // to choose.
        EXPECT_EQ(notice.sendModeBox() != nullptr, each.notifyAll == 1);

        HVUIActivityActivityTableView activity(kFrame, qunId);
        // The activity has no anonymity box in any mode, and its overt stays 1 throughout; only
        // notifyAll follows the group.
        EXPECT_FALSE(activity.customToolbarButtom());
        EXPECT_EQ(activity.activity()->overt, 1);
        EXPECT_EQ(activity.notifyAll(), each.notifyAll);

        HVUIActivityVoteTableView vote(kFrame, qunId);
        EXPECT_EQ(vote.customToolbarButtom() != nullptr, each.anonymityBox);
        // Without the box overt may be unset or 0, and both count as 0 here.
        EXPECT_EQ(vote.activity()->overt.value_or(0), each.anonymityBox ? 1 : 0);
    }
}

TEST_F(OptionTablesTest, TheNoticesBoxesSetNotifyAllAndTheReceiptOption) {
    setMode(0);
    HVUIActivityNoticeTableView notice(kFrame, group);
    notice.editFooterOfTableView();
    // The box exists because mode 0 starts notifyAll at 1; pressing it raises the value to 2 and
    // changes the tip to match.
    notice.sendModeBox()->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_EQ(notice.notifyAll(), 2);
    EXPECT_EQ(notice.footerViewTips()->text(), "提示：群内所有成员以短信送达。");

    // A receipt is kept as a single option with empty text and a limit of 1. Pressing the box
    // again takes that option away.
    notice.receiptBox()->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_EQ(texts(notice), std::vector<std::string>{""});
    EXPECT_EQ(notice.activity()->voteLimit, 1);
    notice.receiptBox()->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_EQ(notice.numberOfOptions(), 0);
}

TEST_F(OptionTablesTest, TheActivityHasItsTwoFixedAnswers) {
    HVUIActivityActivityTableView activity(kFrame, group);
    EXPECT_EQ(activity.addOptions(), 2);
    EXPECT_EQ(texts(activity), (std::vector<std::string>{"参加", "抱歉，无法参加"}));
    // The answers are fixed, so a second call adds nothing and reports 0.
    EXPECT_EQ(activity.addOptions(), 0);
    EXPECT_EQ(activity.activity()->voteLimit, 1);
}

TEST_F(OptionTablesTest, TickingAnonymousSendsTheVoteAnonymousAndUntickingWarnsUntilToldNotTo) {
    setMode(0);
    HVUIActivityVoteTableView vote(kFrame, group);
    // Mode 0 is set first because the button is only there in modes that allow anonymity. The cast
    // is needed to read its selected state.
    const auto box = std::dynamic_pointer_cast<UIButton>(vote.customToolbarButtom());
    ASSERT_TRUE(box);
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(vote.activity()->overt, 0);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    // Unticking makes the vote open again, and this direction is the one that brings up the hint.
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_EQ(vote.activity()->overt, 1);
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    const auto hint = UIAlertView::visibleAlerts().back();
    // The "not again" button is found by its type among the hint's subviews. It has to be pressed
    // before the hint is closed, so that the choice is made by then.
    for (const auto& view : hint->subviews()) {
        if (auto notAgain = std::dynamic_pointer_cast<UIButton>(view)) notAgain->sendActionsForControlEvents(UIControl::touchUpInside);
    }
    hint->pressButton(0);

    // One more tick and untick, the same steps that brought up the hint before; now no alert may
    // appear.
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

}  // namespace
}  // namespace quenta
