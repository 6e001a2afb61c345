/*
 * Drives the activity composer for votes, notices and sign-ups from opening to the creation
 * request, then checks the JSON body that was sent, the alerts and what the screen still shows.
 * Typing into an editor gives it the focus, and the focus decides where the next picked picture
 * goes, so the order of typing and picking is part of each scenario. Requests are counted before
 * an action and compared afterwards, because the recorded bodies pile up over a case and the last
 * one is the one examined. The scripted answer to kCreate decides whether a submission ends in
 * success or in a refusal that leaves the composer open.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Activity/HVUIStartActivityViewControllerTest.h"

namespace quenta::test {
namespace {

// Needed by the table of kinds alone, so it stays here instead of beside kNotice and kVote in the
// fixture's header.
constexpr int32_t kSignUp = 2;

TEST_F(HVUIStartActivityViewControllerTest, AVoteWithPicturesIsStoredUploadedCreatedAndTheBoardAskedAgain) {
    auto screen = openComposer(kVote, group);
    EXPECT_EQ(screen->title(), "发起投票");
    EXPECT_EQ(screen->submitButton()->title(), "发起");
    EXPECT_EQ(screen->activityEditText()->placeholder(), "请输入投票正文");
    EXPECT_TRUE(screen->optTextViewList().empty());

    // The first tap on the hint creates two rows at once. A further tap adds a single one, so two
    // taps make three rows.
    addRows(*screen);
    ASSERT_EQ(screen->optTextViewList().size(), 2u);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    type(*screen->activityEditText(), "Where to lunch?");
    type(*screen->optTextViewList()[0], "Noodles");
    // Option 0 was typed into last, so the picture belongs to it and not to the main text.
    screen->imagePicked(picture(UIColor::rgba(1, 0, 0)));
    ASSERT_TRUE(screen->optionImage(0));
    EXPECT_FALSE(screen->optionImage(1));
    type(*screen->optTextViewList()[1], "Rice");
    // Typing nothing only moves the focus back to the main text; "Where to lunch?" survives, as
    // the body shows below. Without this step the blue picture would go to option 1.
    type(*screen->activityEditText(), "");
    screen->imagePicked(picture(UIColor::rgba(0, 0, 1)));
    EXPECT_TRUE(screen->activityEditText()->hasImage());

    // Both counts are taken before submitting, so that questions the board asked earlier are not
    // mistaken for the new ones.
    const size_t unjoined = framesOf(kUnjoined);
    const size_t queries = framesOf(kQueryNew);
    screen->submitActivity();
    // Checked before any waiting: the button must be off as soon as the request is under way, or a
    // second press could create the vote twice.
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    waitFor([&] { return topController() != screen; }, "the composer to close");
    waitFor([&] { return framesOf(kUnjoined) > unjoined && framesOf(kQueryNew) > queries; }, "the board's questions");
    // Lets any surplus request arrive, so that the exact "+ 1" comparisons below can catch a board
    // asked twice.
    settle();

    const auto body = bodiesOf(kCreate).back();
    EXPECT_EQ(body.value("category", 0), kVote);
    EXPECT_EQ(body.value("qunId", int64_t{0}), group);
    EXPECT_EQ(body.value("creatorLoginName", ""), kMobile);
    EXPECT_EQ(body.value("content", ""), "Where to lunch?");
    EXPECT_EQ(body.value("voteLimit", 0), 1);
    // The default of -1 makes a missing field fail; 0 would look like an anonymous vote.
    EXPECT_EQ(body.value("overt", -1), 1);
    EXPECT_EQ(body.value("notifyAll", 0), 1);
    EXPECT_EQ(optionTexts(body), (std::vector<std::string>{"Noodles", "Rice"}));
    const std::string mainPicture = body.value("resourceId", "");
    const std::string optionPicture = body["options"][0].value("resourceId", "");
    // Each picture must be in the local image files and also in the resource service, under the
    // same id that the body names.
    for (const auto& id : {mainPicture, optionPicture}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(pictureStored(id));
        EXPECT_TRUE(resources.store().find(id));
    }
    EXPECT_NE(mainPicture, optionPicture);
    // An option without a picture leaves the key out altogether; an empty id would fail here.
    EXPECT_FALSE(body["options"][1].contains("resourceId"));
    EXPECT_EQ(framesOf(kUnjoined), unjoined + 1);
    EXPECT_EQ(framesOf(kQueryNew), queries + 1);
    // The board starts from time 0, and the default of -1 keeps an absent field from passing as
    // that.
    EXPECT_EQ(bodiesOf(kQueryNew).back().value("lastSynchTime", -1), 0);
}

TEST_F(HVUIStartActivityViewControllerTest, ARefusalKeepsEverythingOffersNoRechargeAndTheRetrySendsNewPictureIds) {
    // Replaces the handler for the whole case, so the second submission is refused as well. Only
    // the body it sends matters.
    service.on(kCreate, service::Script::answerState(9, "群币不足"));
    auto screen = openComposer(kVote, group);
    type(*screen->activityEditText(), "Lunch?");
    screen->imagePicked(picture(UIColor::rgba(0, 1, 0)));

    submit(*screen);
    EXPECT_EQ(alertText(), "发起失败|群币不足");
    // A single button means the alert can merely be closed; an offer to recharge would need a
    // second one.
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->numberOfButtons(), 1);
    EXPECT_EQ(topController(), screen);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(screen->activityEditText()->getSendMsgText(), "Lunch?");
    // No rows: the vote went with "赞" and "踩", which the next add drops again.
    const auto first = bodiesOf(kCreate).back();
    EXPECT_EQ(optionTexts(first), (std::vector<std::string>{"赞", "踩"}));
    EXPECT_TRUE(screen->optTextViewList().empty());
    driver().pressAlertButton(0);
    addRows(*screen);
    EXPECT_EQ(screen->optTextViewList().size(), 2u);
    EXPECT_EQ(screen->tableView()->textForOptionsAtRow(0), "");
    EXPECT_EQ(screen->tableView()->numberOfOptions(), 2);

    type(*screen->optTextViewList()[0], "Yes");
    type(*screen->optTextViewList()[1], "No");
    submit(*screen);
    const auto second = bodiesOf(kCreate).back();
    EXPECT_EQ(optionTexts(second), (std::vector<std::string>{"Yes", "No"}));
    // The retry stores the main picture again under a new id, so the two bodies must differ even
    // though the picture was not picked again.
    EXPECT_NE(second.value("resourceId", ""), first.value("resourceId", ""));
    EXPECT_TRUE(pictureStored(second.value("resourceId", "")));
}

// An option picture removed after a refused submission is not sent again with the retry.
TEST_F(HVUIStartActivityViewControllerTest, APictureRemovedAfterARefusalIsNotSentAgain) {
    // Kept so that the ordinary answer can be put back for the retry once the refusal has been
    // shown.
    const auto create = service.handlerOf(kCreate);
    service.on(kCreate, service::Script::answerState(9, "群币不足"));
    auto screen = openComposer(kVote, group);
    addRows(*screen);
    type(*screen->activityEditText(), "Lunch?");
    type(*screen->optTextViewList()[0], "Noodles");
    screen->imagePicked(picture(UIColor::rgba(1, 0, 0)));
    type(*screen->optTextViewList()[1], "Rice");
    submit(*screen);
    ASSERT_EQ(alertText(), "发起失败|群币不足");
    // Makes sure the picture really went out the first time; otherwise its absence from the retry
    // would prove nothing.
    ASSERT_FALSE(bodiesOf(kCreate).back()["options"][0].value("resourceId", "").empty());
    driver().pressAlertButton(0);

    auto cell = std::dynamic_pointer_cast<HVUIActivityTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    screen->imageClick(*cell->optImage());
    // Button 1 is "删除", after "图片" and before "取消".
    driver().pressSheetButton(1);
    ASSERT_FALSE(screen->optionImage(0));
    service.on(kCreate, create);
    // The refused body is already recorded, so the wait must see a larger count before back() can
    // mean the retry.
    const size_t refused = framesOf(kCreate);
    screen->submitActivity();
    waitFor([&] { return framesOf(kCreate) > refused; }, "the retry");
    settle();
    const auto retry = bodiesOf(kCreate).back();
    EXPECT_EQ(optionTexts(retry), (std::vector<std::string>{"Noodles", "Rice"}));
    EXPECT_FALSE(retry["options"][0].contains("resourceId")) << retry["options"][0].dump();
}

// Runs one composer per table row. The group's mode is set before the composer opens, "arrange"
// works the controls of that kind, and the expected columns are compared with the last body sent.
TEST_F(HVUIStartActivityViewControllerTest, EachKindSendsItsOptionsLimitOpennessAndSmsModeByGroup) {
    // Changes the stored group itself, so a mode stays in force until the next table row sets its
    // own. The group must be in the store, as the result is dereferenced unchecked.
    const auto setMode = [&](int64_t mode) { HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group)->mode = mode; };
    struct Case {
        const char* name;
        int32_t kind;
        int64_t mode;
        bool unknownGroup;
        std::function<void(HVUIStartActivityViewController&)> arrange;
        std::vector<std::string> options;
        int voteLimit;
        int overt;
        int notifyAll;
    };
    // The cast to a reference throws std::bad_cast if the composer holds another kind of table,
    // which fails the case at once.
    const auto noticeTable = [](HVUIStartActivityViewController& screen) -> HVUIActivityNoticeTableView& {
        return dynamic_cast<HVUIActivityNoticeTableView&>(*screen.tableView());
    };
    const std::vector<Case> cases{
        {"notice asking a receipt", kNotice, 0, false,
         [&](HVUIStartActivityViewController& screen) {
             // A requested receipt travels as one option with empty text and a limit of 1, while a
             // notice without it has no options and a limit of 0.
             noticeTable(screen).receiptBox()->sendActionsForControlEvents(UIControl::touchUpInside);
             EXPECT_TRUE(screen.optTextViewList().empty());
         },
         {""}, 1, 0, 1},
        {"notice to every member", kNotice, 0, false,
         [&](HVUIStartActivityViewController& screen) {
             noticeTable(screen).sendModeBox()->sendActionsForControlEvents(UIControl::touchUpInside);
         },
         {}, 0, 0, 2},
        {"notice in a group copying everyone", kNotice, 2, false,
         [&](HVUIStartActivityViewController& screen) { EXPECT_FALSE(noticeTable(screen).sendModeBox()); }, {}, 0, 0, 2},
        {"sign-up activity", kSignUp, 0, false,
         [&](HVUIStartActivityViewController& screen) {
             // An ASSERT inside a lambda leaves only the lambda, so the loop would still submit
             // this case and compare its body.
             ASSERT_EQ(screen.optTextViewList().size(), 2u);
             EXPECT_FALSE(screen.tableView()->dataSource()->canEditRowAtIndexPath(*screen.tableView(), {1, 0}));
             // A picture with an answer focused goes to the main text: the answers take none.
             auto& answer = *screen.optTextViewList()[0];
             // Reports the focus by hand, because typing through the driver is not needed and the
             // fixed answer must keep its text.
             screen.richTextViewTextViewDidBeginEditing(answer, *answer.textViewContent());
             screen.imagePicked(picture(UIColor::white(0.5)));
             EXPECT_FALSE(screen.optionImage(0));
             EXPECT_TRUE(screen.activityEditText()->hasImage());
         },
         {"参加", "抱歉，无法参加"}, 1, 1, 1},
        {"vote in a group copying everyone", kVote, 1, false,
         [&](HVUIStartActivityViewController& screen) { EXPECT_FALSE(voteTable(screen).anonymityBtn()); }, {"赞", "踩"}, 1, 0, 2},
        {"anonymous vote in a group the store lacks", kVote, 0, true,
         [&](HVUIStartActivityViewController& screen) {
             voteTable(screen).anonymityBtn()->sendActionsForControlEvents(UIControl::touchUpInside);
         },
         {"赞", "踩"}, 1, 0, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        setMode(each.mode);
        auto screen = openComposer(each.kind, each.unknownGroup ? 424242 : group);
        type(*screen->activityEditText(), "Friday");
        each.arrange(*screen);
        submit(*screen);
        const auto body = bodiesOf(kCreate).back();
        EXPECT_EQ(body.value("category", 0), each.kind);
        EXPECT_EQ(optionTexts(body), each.options);
        EXPECT_EQ(body.value("voteLimit", 0), each.voteLimit);
        EXPECT_EQ(body.value("overt", -1), each.overt);
        EXPECT_EQ(body.value("notifyAll", 0), each.notifyAll);
        // Each case starts from the root screen with no alert left over, so composers do not stack
        // up.
        navigation->popToRootViewControllerAnimated(false);
        UIAlertView::dismissAll();
    }
}

// Follows one picture through a row's deletion, its own removal by the sheet, and last a document
// that takes the place of a picture in the main text.
TEST_F(HVUIStartActivityViewControllerTest, OptionPicturesFollowTheirRowsAndTheLaterAttachmentWins) {
    auto screen = openComposer(kVote, group);
    addRows(*screen);
    addRows(*screen);
    ASSERT_EQ(screen->optTextViewList().size(), 3u);
    // The focus goes to the row just added: two taps give rows 0 to 2, so it stands at 2.
    EXPECT_EQ(screen->focusTextViewIndex(), 2);
    for (int row : {1, 2}) {
        type(*screen->optTextViewList()[static_cast<size_t>(row)], "row" + std::to_string(row));
        // The greys are 0.25 for row 1 and 0.5 for row 2. Each lands in the row typed into just
        // before.
        screen->imagePicked(picture(UIColor::white(row / 4.0)));
    }
    // Held as a pointer, so the later comparison shows that the very same image moved up and not a
    // copy of the deleted row's.
    const auto third = screen->optionImage(2);

    // Deleting the second row drops its picture; the third takes its place and number.
    screen->tableView()->dataSource()->commitEditingStyle(*screen->tableView(), UITableViewCell::EditingStyle::remove, {1, 0});
    ASSERT_EQ(screen->optTextViewList().size(), 2u);
    EXPECT_EQ(screen->optionImage(1), third);
    EXPECT_EQ(screen->tableView()->textForOptionsAtRow(1), "row2");
    auto cell = std::dynamic_pointer_cast<HVUIActivityTableViewCell>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->optTittle()->text(), "选项2");
    EXPECT_FALSE(cell->optImage()->isHidden());

    // The thumbnail's sheet drops the picture and gives the editor its width back.
    screen->imageClick(*cell->optImage());
    const auto sheets = UIActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "图片修改");
    EXPECT_EQ(sheets[0]->buttonTitles(), (std::vector<std::string>{"图片", "删除", "取消"}));
    driver().pressSheetButton(1);
    EXPECT_FALSE(screen->optionImage(1));
    // Without a thumbnail the editor is 70 narrower than the table.
    EXPECT_DOUBLE_EQ(screen->optTextViewList()[1]->frame().size.width, screen->tableView()->bounds().size.width - 70);

    // A document after a picture replaces it: the item names the document.
    type(*screen->activityEditText(), "Plans");
    screen->imagePicked(picture(UIColor::rgba(1, 1, 0)));
    HVModelDocument document;
    document.resourceId = "doc-2024-plan";
    document.documentName = "plan.pdf";
    document.mimeType = "application/pdf";
    screen->activityEditText()->addFile(document);
    EXPECT_FALSE(screen->activityEditText()->hasImage());
    // Row 0 has had no text so far; the other row still holds "row2".
    type(*screen->optTextViewList()[0], "a");
    submit(*screen);
    EXPECT_EQ(bodiesOf(kCreate).back().value("resourceId", ""), "doc-2024-plan");
}

// A reload takes the option rows back from the table's pool, and every row shows its own option's
// editor, title and picture: a reused cell hands over the editor it showed without taking one from
// the row that shows it now.
TEST_F(HVUIStartActivityViewControllerTest, AReloadReusesTheOptionRowsAndEachShowsItsOwnEditor) {
    auto screen = openComposer(kVote, group);
    addRows(*screen);
    addRows(*screen);
    auto& table = *screen->tableView();
    type(*screen->optTextViewList()[1], "with picture");
    screen->imagePicked(picture(UIColor::white(0.5)));
    const size_t options = screen->optTextViewList().size();
    ASSERT_EQ(options, 3u);
    // Collects the cells by pointer, so the final size tells how many different cells were ever
    // made.
    std::set<std::shared_ptr<UITableViewCell>> made;
    // Pass 0 checks the first layout without a reload; passes 1 to 3 each reload first.
    for (int reload = 0; reload <= 3; ++reload) {
        SCOPED_TRACE(reload);
        if (reload > 0) table.reloadData();
        table.layoutIfNeeded();
        for (size_t row = 0; row < options; ++row) {
            const auto cell = std::dynamic_pointer_cast<HVUIActivityTableViewCell>(table.cellForRowAtIndexPath({static_cast<int>(row), 0}));
            ASSERT_TRUE(cell);
            made.insert(cell);
            EXPECT_EQ(cell->inputText(), screen->optTextViewList()[row]);
            // Checked from the editor's side too: a cell could still point to an editor that
            // another cell has since taken into its own content view.
            EXPECT_EQ(screen->optTextViewList()[row]->superview(), cell->contentView()) << "row " << row;
            EXPECT_EQ(cell->optTittle()->text(), "选项" + std::to_string(row + 1));
            // Row 1 alone was given a picture, so a thumbnail in another row would be left over
            // from reuse.
            EXPECT_EQ(cell->optImage()->isHidden(), row != 1);
        }
    }
    EXPECT_EQ(made.size(), options) << "three reloads made no new cell";
}

// Wheel row n stands for a limit of n + 1, so with three options the rows 0 to 2 mean 1 to 3. The
// limit may not exceed the number of options left.
TEST_F(HVUIStartActivityViewControllerTest, TheLimitChooserRisesOnTheCurrentLimitAndTheLimitFollowsRemovals) {
    auto screen = openComposer(kVote, group);
    auto& vote = voteTable(*screen);
    EXPECT_TRUE(vote.votingBtn()->isHidden());
    addRows(*screen);
    addRows(*screen);
    EXPECT_FALSE(vote.votingBtn()->isHidden());
    EXPECT_TRUE(vote.footerViewTips()->isHidden());
    EXPECT_EQ(vote.votingLabel()->text(), "最多可选1项");

    // Raises the keyboard, so that its absence after the button press shows the chooser put it
    // away.
    type(*screen->activityEditText(), "Pick");
    vote.votingBtn()->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    const auto& chooser = vote.pickerView();
    ASSERT_EQ(chooser->superview(), screen->view());
    const double height = screen->view()->bounds().size.height;
    EXPECT_DOUBLE_EQ(chooser->frame().origin.y, height - HVUIActivityVoteTableView::kChooserHeight);
    const auto& wheel = *vote.votingModePicker();
    EXPECT_EQ(wheel.numberOfRowsInComponent(0), 3);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(wheel.viewForRow(2, 0))->text(), "3项");

    vote.votingModePicker()->turnTo(2, 0);
    // Turning the wheel already changes the activity's limit, before selectVotingMode closes the
    // chooser.
    EXPECT_EQ(vote.activity()->voteLimit, 3);
    vote.selectVotingMode();
    EXPECT_EQ(vote.votingLabel()->text(), "最多可选3项");
    // The chooser leaves its parent view only after sliding out, so time is moved on and the run
    // loop gets a turn.
    advance(300ms);
    RunLoop::main().runPending();
    EXPECT_FALSE(chooser->superview());

    // With two options left a limit of 3 is impossible and drops to 2, in the activity and in the
    // label.
    screen->deleteOptionRow(2);
    EXPECT_EQ(vote.activity()->voteLimit, 2);
    EXPECT_EQ(vote.votingLabel()->text(), "最多可选2项");
    // Reopened, it stands on the limit as it is now.
    vote.changeVoteMode();
    EXPECT_EQ(vote.votingModePicker()->selectedRowInComponent(0), 1);
}

}  // namespace
}  // namespace quenta::test
