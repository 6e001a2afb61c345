/*
 * Drives the survey composer, its question cells and the reward screen opened from it, then checks
 * the request sent, the alerts, the row heights and some drawn pixels. Questions live in the
 * composer's list while their editors live in table cells, so the helpers scroll a question into
 * view and fetch its cell before touching it. The reward is chosen on a second screen and reaches
 * the survey only when confirmed there. Submitting checks the input first and sends nothing if
 * there is a gap; after success the composer closes and the board asks for its activities again.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/Activity/HVUIActivityTableView.h"
#include "iPhone/UI/Activity/HVUICloseKeyboardTableView.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyRewardController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"
#include "tests/support/TallLineMeasurer.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Surveys are created under a message number of their own, and their body nests the questions
// under "survey".
constexpr uint32_t kCreateSurvey = 10107;

class HVUIStartSurveyControllerTest : public test::ActivityScreenFixture {
protected:
    std::shared_ptr<HVUIStartSurveyController> openComposer() {
        auto screen = HVUIStartSurveyController::initWithQunId(group);
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    // The question's cell, brought into view.
    std::shared_ptr<HVUIStartSurveyTableViewCell> questionCell(HVUIStartSurveyController& screen, int index) {
        // Cells exist only for rows near the visible part, so the row is scrolled in first,
        // without animation, to have the cell at hand on the next line.
        screen.tableView()->scrollToRowAtIndexPath({index, 0}, UITableView::ScrollPosition::none, false);
        return std::dynamic_pointer_cast<HVUIStartSurveyTableViewCell>(screen.tableView()->cellForRowAtIndexPath({index, 0}));
    }
    void type(HVUIActivityRichTextView& editor, const std::string& text) { driver().typeText(*editor.textViewContent(), text); }
    // Writes the question's text and its options' texts into its cell.
    void write(HVUIStartSurveyController& screen, int index, const std::string& text, const std::vector<std::string>& options) {
        auto cell = questionCell(screen, index);
        ASSERT_TRUE(cell);
        type(*cell->activityEditText(), text);
        // The cell is looked up again for each option, so the text goes to whichever cell shows
        // the question at that moment. There must be at least as many option rows as texts, since
        // the index is unchecked.
        for (size_t row = 0; row < options.size(); ++row) type(*questionCell(screen, index)->optTextViewList()[row], options[row]);
    }
    // Works only while the reward is unticked. On a ticked one setReward clears the reward and
    // opens nothing, so the cast yields null; callers assert the result for that reason.
    std::shared_ptr<HVUIStartSurveyRewardController> openReward(HVUIStartSurveyController& screen) {
        screen.setReward();
        auto reward = std::dynamic_pointer_cast<HVUIStartSurveyRewardController>(topController());
        settle();
        return reward;
    }
    static std::string alertText() {
        const auto alerts = UIAlertView::visibleAlerts();
        return alerts.empty() ? "<none>" : alerts.back()->title() + "|" + alerts.back()->message();
    }
};

// Builds a survey from a choice question, an essay question and a choice question stripped of its
// options, adds reward and anonymity, and compares the whole body.
TEST_F(HVUIStartSurveyControllerTest, ASurveyGoesWithItsQuestionsRewardAndAnonymityThenTheBoardIsAskedAgain) {
    auto screen = openComposer();
    EXPECT_EQ(screen->title(), "发起调查");
    EXPECT_EQ(screen->footerTip(), "提示：未注册和离线成员以短信送达。");
    driver().typeText(*screen->organizer(), "Facilities");
    driver().typeText(*screen->surveyTitle(), "Canteen");
    screen->addChoiceQuestion();
    screen->addEssayQuestion();
    screen->addChoiceQuestion();
    ASSERT_EQ(screen->questions().size(), 3u);
    // A new choice question has two options and takes 195; an essay question takes 55.
    EXPECT_EQ(screen->cellHeightList(), (std::vector<double>{195, 55, 195}));
    EXPECT_EQ(questionCell(*screen, 1)->quesitonLabel()->text(), "2、");
    // A new choice question's own table measures what the composer assumed.
    EXPECT_DOUBLE_EQ(questionCell(*screen, 0)->subTableView()->heightOfTableView(), 195);

    write(*screen, 0, "Lunch time?", {"12:00", "12:30"});
    questionCell(*screen, 0)->addOptions();
    EXPECT_EQ(screen->questions()[0]->options.size(), 3u);
    // Each further option adds 50, so three options make 195 + 50 = 245.
    EXPECT_DOUBLE_EQ(screen->cellHeightList()[0], 245);
    type(*questionCell(*screen, 0)->optTextViewList()[2], "13:00");
    write(*screen, 1, "Anything else?", {});
    // The last question's options were all removed by hand: it goes with "赞" and "踩".
    write(*screen, 2, "Happy?", {});
    // Emptied in the model only, to reach the state in which the composer has to supply its own
    // two options.
    screen->questions()[2]->options.clear();

    auto reward = openReward(*screen);
    ASSERT_TRUE(reward);
    reward->openPicker();
    // Row 2 means 30, as the wheel begins at 10 and rises by 10.
    reward->picker()->turnTo(2, 0);
    reward->selectReward();
    reward->submitReward();
    settle();
    EXPECT_EQ(topController(), screen);
    EXPECT_TRUE(screen->rewardBtn()->isSelected());
    // Turns overt from 1 to 0 and brings up a hint, which is closed on the next line so that it
    // does not stay over the composer.
    screen->setOvert();
    UIAlertView::dismissAll();
    // Set when the composer is already open, yet the body carries notifyAll 2: the group's mode is
    // read on submitting, not on opening.
    HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group)->mode = 2;

    // Counted before submitting, to tell the board's new questions from those it asked when it was
    // first shown.
    const size_t unjoined = framesOf(kUnjoined);
    const size_t queries = framesOf(kQueryNew);
    screen->submitSurvey();
    waitFor([&] { return topController() != screen; }, "the composer to close");
    waitFor([&] { return framesOf(kUnjoined) > unjoined && framesOf(kQueryNew) > queries; }, "the board's questions");
    settle();
    const auto body = bodiesOf(kCreateSurvey).back();
    EXPECT_EQ(body.value("notifyAll", 0), 2);
    const auto& survey = body["survey"];
    EXPECT_EQ(survey.value("organizer", ""), "Facilities");
    EXPECT_EQ(survey.value("title", ""), "Canteen");
    EXPECT_EQ(survey.value("rewardHVB", 0), 30);
    EXPECT_EQ(survey.value("overt", -1), 0);
    EXPECT_EQ(survey.value("qunId", int64_t{0}), group);
    EXPECT_EQ(survey.value("creatorLoginName", ""), kMobile);
    const auto& questions = survey["activityInfos"];
    ASSERT_EQ(questions.size(), 3u);
    struct Expected {
        int category;
        std::string content;
        std::vector<std::string> options;
    };
    const std::vector<Expected> expected{{3, "Lunch time?", {"12:00", "12:30", "13:00"}},
                                         {5, "Anything else?", {""}},
                                         {3, "Happy?", {"赞", "踩"}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(questions[i].value("category", 0), expected[i].category);
        EXPECT_EQ(questions[i].value("content", ""), expected[i].content);
        // No limit was chosen, so each question goes with 1, the essay question included.
        EXPECT_EQ(questions[i].value("voteLimit", 0), 1);
        std::vector<std::string> options;
        for (const auto& option : questions[i]["activityOptions"]) options.push_back(option.value("content", "?"));
        EXPECT_EQ(options, expected[i].options);
    }
    // Exactly one more of each: the settle above gave a repeated question time to show up.
    EXPECT_EQ(framesOf(kUnjoined), unjoined + 1);
    EXPECT_EQ(framesOf(kQueryNew), queries + 1);
    // The board's answer brings the survey into the group's stored activities, titled, as a survey.
    waitFor([&] { return !HVActivityDataManager().getAllActivity(group).empty(); }, "the board's answer");
    const auto stored = HVActivityDataManager().getAllActivity(group);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->category, HVModelActivity::kSurvey);
    EXPECT_EQ(stored[0]->title.value_or(""), "Canteen");
}

// Each table row fills the form a little further than the one before, and the expected message
// shows which check stopped it: organiser, title, presence of questions, question text, then
// option text.
TEST_F(HVUIStartSurveyControllerTest, ChecksGoInOrderAndNameTheFirstGap) {
    struct Case {
        const char* name;
        std::string organizer;
        std::string title;
        std::function<void(HVUIStartSurveyController&)> arrange;
        std::string message;
    };
    const std::vector<Case> cases{
        {"no organiser, no title", "", "", {}, "请输入发起人或单位名称"},
        {"a title of spaces", "Me", "   ", {}, "请输入调查主题"},
        {"no question", "Me", "T", {}, "请输入调查内容"},
        {"second question without text", "Me", "T",
         [&](HVUIStartSurveyController& screen) {
             screen.addEssayQuestion();
             screen.addEssayQuestion();
             // Only question 0 gets a text. Messages count from 1, so the gap at index 1 is
             // reported as question 2.
             write(screen, 0, "First", {});
         },
         "第2题题目内容不能为空！"},
        {"second option of the second question empty", "Me", "T",
         [&](HVUIStartSurveyController& screen) {
             screen.addEssayQuestion();
             screen.addChoiceQuestion();
             write(screen, 0, "Essay", {});
             // One text for two options leaves the second empty, and the message names question 2,
             // option 2.
             write(screen, 1, "Choice", {"a"});
         },
         "第2题选项2内容不能为空！"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto screen = openComposer();
        if (!each.organizer.empty()) driver().typeText(*screen->organizer(), each.organizer);
        if (!each.title.empty()) driver().typeText(*screen->surveyTitle(), each.title);
        // The first three cases carry an empty std::function, and calling one would throw.
        if (each.arrange) each.arrange(*screen);
        screen->submitSurvey();
        EXPECT_EQ(alertText(), "发起失败|" + each.message);
        EXPECT_TRUE(screen->submitButton()->isEnabled());
        UIAlertView::dismissAll();
        navigation->popToRootViewControllerAnimated(false);
    }
    // Over all the cases together no request may have left the device; every gap is found before
    // sending.
    EXPECT_EQ(framesOf(kCreateSurvey), 0u);
}

// After a refusal the composer must stay open, with the waiting view gone and the button working
// again.
TEST_F(HVUIStartSurveyControllerTest, ARefusalLeavesTheSurveyForAnotherTryWithoutARechargeButton) {
    service.on(kCreateSurvey, service::Script::answerState(9, "群币不足"));
    auto screen = openComposer();
    driver().typeText(*screen->organizer(), "Me");
    driver().typeText(*screen->surveyTitle(), "T");
    screen->addEssayQuestion();
    write(*screen, 0, "Why?", {});
    screen->submitSurvey();
    // Checked before waiting, while the answer is still outstanding; the wait that follows relies
    // on the button having been off.
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    waitFor([&] { return screen->submitButton()->isEnabled(); }, "the refusal");
    EXPECT_EQ(alertText(), "发起失败|群币不足");
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->numberOfButtons(), 1);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(topController(), screen);
    // The counterpart to the value 2 sent for a group in mode 2.
    EXPECT_EQ(bodiesOf(kCreateSurvey).back()["notifyAll"], 1);
}

// All cases share one composer, so each has to leave the reward unticked for the next. The wheel
// has ten rows, and row n means (n + 1) * 10.
TEST_F(HVUIStartSurveyControllerTest, TheRewardWheelRunsFromTenToAHundredAndOnlyConfirmingCommits) {
    auto screen = openComposer();
    struct Case {
        const char* name;
        std::function<void(HVUIStartSurveyRewardController&)> choose;
        bool confirm;
        int64_t reward;
    };
    const std::vector<Case> cases{
        {"confirmed at once", {}, true, 10},
        {"the last row", [](HVUIStartSurveyRewardController& reward) {
             // The last index is 10 - 1 = 9, which gives 100.
             reward.openPicker();
             reward.picker()->turnTo(reward.picker()->numberOfRowsInComponent(0) - 1, 0);
             reward.selectReward();
         }, true, 100},
        {"turned then cancelled", [](HVUIStartSurveyRewardController& reward) {
             reward.openPicker();
             // Row 4 would mean 50, but cancelling puts the amount back to 10, and that is what
             // gets confirmed.
             reward.picker()->turnTo(4, 0);
             reward.cancelSelect();
             EXPECT_EQ(reward.amountText(), "每题10群币");
         }, true, 10},
        {"chosen then left by the back button", [](HVUIStartSurveyRewardController& reward) {
             reward.openPicker();
             // Row 5 means 60 and is shown on the reward screen, yet the survey keeps 0 because
             // the screen is left without confirming.
             reward.picker()->turnTo(5, 0);
             reward.selectReward();
             EXPECT_EQ(reward.amountText(), "每题60群币");
         }, false, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto reward = openReward(*screen);
        ASSERT_TRUE(reward);
        EXPECT_EQ(reward->picker()->numberOfRowsInComponent(0), 10);
        if (each.choose) each.choose(*reward);
        settle();
        // The only difference between a reward that counts and one that is dropped is which of
        // these two ends the screen.
        each.confirm ? reward->submitReward() : reward->backToDetailViewController();
        settle();
        EXPECT_EQ(screen->survey()->reward, each.reward);
        EXPECT_EQ(screen->rewardBtn()->isSelected(), each.confirm);
        // Unticking gives the reward up at once.
        if (each.confirm) {
            screen->setReward();
            EXPECT_EQ(screen->survey()->reward, 0);
            EXPECT_EQ(topController(), screen);
        }
    }
}

// The option rows are white only inside the group's inset, under the question's own input box;
// the table's grey shows at both edges.
TEST_F(HVUIStartSurveyControllerTest, OptionRowsKeepTheInsetOfTheQuestionAboveThem) {
    auto screen = openComposer();
    screen->addChoiceQuestion();
    settle();
    const auto cell = questionCell(*screen, 0);
    ASSERT_TRUE(cell);
    const auto& options = cell->subTableView();
    // The second option row, in the coordinates of the question's own table.
    const Rect row = options->rectForRowAtIndexPath({1, 0});
    // A scale of 1 makes one pixel of one point, so the row's coordinates can index the bitmap
    // directly.
    GraphicsContext context(options->bounds().size, 1);
    options->renderInContext(context);
    const auto shade = [&](double x) {
        // Samples halfway down the row, away from its top and bottom edges, and drops the alpha
        // value.
        const uint8_t* pixel = context.bitmap().pixel(static_cast<int>(x), static_cast<int>(row.minY() + row.size.height / 2));
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    const std::vector<int> grey{234, 237, 241};
    const std::vector<int> white{255, 255, 255};
    // 5 points in from either side is still grey and 15 points in is white, so the inset has to
    // end between them.
    EXPECT_EQ(shade(row.minX() + 5), grey);
    EXPECT_EQ(shade(row.maxX() - 5), grey);
    EXPECT_EQ(shade(row.minX() + 15), white);
}

TEST_F(HVUIStartSurveyControllerTest, TheRewardExplanationIsShownWholeDownToItsLastLine) {
    // Lines half again as tall as the deterministic rule's, as the program's fonts make them.
    TextMeasurer::install(std::make_shared<test::TallLineMeasurer>(1.5));
    auto screen = openComposer();
    auto reward = openReward(*screen);
    ASSERT_TRUE(reward);
    std::shared_ptr<UILabel> explanation;
    for (const auto& label : test::findViews<UILabel>(reward->view())) {
        // Recognised by how its text ends, which is also the part that would be cut off first.
        if (label->text().ends_with("4500群币-3500群币=1000群币")) explanation = label;
    }
    ASSERT_TRUE(explanation);
    // Two ways to lose the last line are checked: a label too low for its text at its own width,
    // and a label that reaches past the view holding it.
    EXPECT_LE(explanation->sizeThatFits({explanation->frame().size.width, 0}).height, explanation->frame().size.height);
    EXPECT_LE(explanation->frame().maxY(), explanation->superview()->frame().size.height);
}

// First the anonymity hint, then the deletion of questions down to an empty list. Each setOvert
// call flips overt between 1 and 0.
TEST_F(HVUIStartSurveyControllerTest, AnonymityHintShowsUntilDeclinedAndDeletingQuestionsRenumbers) {
    auto screen = openComposer();
    EXPECT_EQ(screen->survey()->overt, 1);
    screen->setOvert();
    EXPECT_EQ(screen->survey()->overt, 0);
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    std::shared_ptr<UIButton> box;
    for (const auto& view : UIAlertView::visibleAlerts().back()->subviews()) {
        // The tick box is the button among the alert's direct subviews; with several, the last one
        // would be kept.
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) box = button;
    }
    ASSERT_TRUE(box);
    // Ticking the box declines the hint for later. Its effect shows at the second change to
    // anonymity, which must bring no alert.
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    UIAlertView::dismissAll();
    // Back to 1 first, because the hint belongs to the change from 1 to 0 and that change has to
    // be made again.
    screen->setOvert();
    EXPECT_EQ(screen->survey()->overt, 1);
    screen->setOvert();
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    screen->addChoiceQuestion();
    screen->addEssayQuestion();
    screen->addEssayQuestion();
    // Marks the last question, so it can be recognised after moving up, and raises the keyboard
    // that the end of the case expects to be gone.
    write(*screen, 2, "Third", {});
    ASSERT_TRUE(UIKeyboard::shared().isVisible());
    // The first question's delete control, then its confirmation, which speaks the app's language.
    const auto first = screen->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first && first->editingControl());
    first->editingControl()->sendActionsForControlEvents(UIControl::touchUpInside);
    // The first press only reveals the confirmation; the question goes when that is pressed too.
    ASSERT_TRUE(first->showingDeleteConfirmation());
    EXPECT_EQ(first->deleteConfirmationButton()->currentTitle(), "删除");
    first->deleteConfirmationButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    ASSERT_EQ(screen->questions().size(), 2u);
    // "Third" had number 3 and now sits at index 1 as number 2, with its text kept. The 195 of the
    // removed choice question has left the height list with it.
    EXPECT_EQ(questionCell(*screen, 1)->quesitonLabel()->text(), "2、");
    EXPECT_EQ(questionCell(*screen, 1)->activityEditText()->getSendMsgText(), "Third");
    EXPECT_EQ(screen->cellHeightList(), (std::vector<double>{55, 55}));
    // Removes row 0 twice, as the second question moves up after the first removal.
    for (int left = 1; left >= 0; --left) {
        screen->tableView()->dataSource()->commitEditingStyle(*screen->tableView(), UITableViewCell::EditingStyle::remove, {0, 0});
    }
    EXPECT_TRUE(screen->questions().empty());
    // With no question left the focus index is -1, and the keyboard closes because the editor it
    // served is gone.
    EXPECT_EQ(screen->focusQuestionIndex(), -1);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

// A question's table fills its row and no more: a taller one covered the row below it and the tip
// under the last question.
TEST_F(HVUIStartSurveyControllerTest, EachQuestionsTableFillsItsRowAndNoMore) {
    auto screen = openComposer();
    screen->addChoiceQuestion();
    screen->addEssayQuestion();
    screen->addChoiceQuestion();
    screen->adjuctToViewModeWithDuration(0);
    settle();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const auto cell = questionCell(*screen, index);
        ASSERT_TRUE(cell);
        // Compared as whole rectangles, so a shifted table fails as well as one that is too tall.
        EXPECT_EQ(cell->subTableView()->frame(), cell->contentView()->bounds());
        // Ties the height on screen to the list the composer keeps, which must change together
        // with the questions.
        EXPECT_EQ(cell->frame().size.height, screen->cellHeightList()[static_cast<size_t>(index)]);
    }
}

}  // namespace
}  // namespace quenta
