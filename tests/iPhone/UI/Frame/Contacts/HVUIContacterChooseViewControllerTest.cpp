/*
 * Drives the contact chooser through its own views and checks the count label, the done button and
 * the records handed to a recording delegate. A test seeds members and groups through the fixture,
 * opens the chooser, chooses people in the directory or group segment, and then taps done or
 * cancel. Ticks meant to count come after opening, because opening clears the directory's
 * selection, which lives in a shared manager. Ticks set straight in the directory need
 * updateSelectedCount() before the count is read. Two tests hold the directory's file with a
 * second writer to show that the screen does not wait for it.
 */
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISearchBar.h"
#include "iPhone/UI/Contacts/HVUIGroupChooseView.h"
#include "iPhone/UI/Contacts/HVUIGroupMemberChooseController.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Records = std::vector<std::shared_ptr<HVModelUniversalContacter>>;

class RecordingChooseDelegate : public ContacterChooseDelegate {
public:
    // One entry is kept per call, so the size of results tells how often the chooser handed a
    // choice over, and an empty vector means it never did.
    void contacterSelectDone(const Records& contacts, UIViewController&, RequestType) override { results.push_back(contacts); }
    std::vector<Records> results;
};

// Sorting makes the comparison independent of the order in which the chooser gathers its sources.
// Duplicates stay, so a person chosen through two groups appears twice, and a record without a
// value becomes an empty string instead of vanishing.
std::vector<std::string> mobilesOf(const Records& records) {
    std::vector<std::string> mobiles;
    for (const auto& record : records) mobiles.push_back(record->value().value_or(""));
    std::sort(mobiles.begin(), mobiles.end());
    return mobiles;
}

class HVUIContacterChooseViewControllerTest : public test::ContactsScreenFixture {
protected:
    // Data has to be seeded before this call. The bottom bar flag is set ahead of the push because
    // UIKit reads it while pushing.
    void open() {
        chooser->setDelegate(delegate);
        chooser->setHidesBottomBarWhenPushed(true);
        push(chooser);
    }
    // The directory search's list of hits, shown in the chooser's view with that many rows.
    std::shared_ptr<UITableView> shownResults(int rows) const {
        // The chooser's view holds several tables, so the hit list is picked by its state:
        // visible, with the expected number of rows, and starting below the top of its superview.
        // Null means no table fits, so callers assert the result first.
        for (const auto& table : test::findViews<UITableView>(chooser->view())) {
            if (!table->isHidden() && table->numberOfRowsInSection(0) == rows && table->frame().origin.y > 0) return table;
        }
        return nullptr;
    }
    // Slot 0 of viewArray is the directory and slot 1 the groups, in the order of the segments.
    std::shared_ptr<HVUIGroupChooseView> groups() const {
        return std::dynamic_pointer_cast<HVUIGroupChooseView>(chooser->viewArray().at(1));
    }
    // Tests look rows up by name so that they do not depend on the order of the group list. The
    // result is -1 for a group that is not offered.
    int rowOf(const std::string& name) const {
        const auto& all = groups()->arrHVGroup();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i]->name() == name) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<std::string> groupNames() const {
        std::vector<std::string> names;
        for (const auto& group : groups()->arrHVGroup()) names.push_back(group->name());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Opens a group's member screen and taps the given rows.
    void chooseMembers(const std::string& group, std::initializer_list<int> rows) {
        // The rows are toggled, not set: choosing {0, 1, 2, 3, 4} and later {1} leaves four
        // members chosen. The pauses let the push and the pop finish, so top() is the member
        // screen here and the chooser again afterwards. A failed assertion leaves this helper but
        // not the test that called it.
        groups()->openGroup(rowOf(group));
        advance(1s);
        auto members = std::dynamic_pointer_cast<HVUIGroupMemberChooseController>(top());
        ASSERT_TRUE(members);
        for (const int row : rows) members->changeMemberSelect(row);
        members->popBack();
        advance(1s);
    }
    std::string count() const { return chooser->countLabel()->text(); }

    // Built with the fixture, before the test body seeds anything, so the chooser must read its
    // data when it is opened and not in its constructor.
    std::shared_ptr<HVUIContacterChooseViewController> chooser = std::make_shared<HVUIContacterChooseViewController>();
    std::shared_ptr<RecordingChooseDelegate> delegate = std::make_shared<RecordingChooseDelegate>();
};

TEST_F(HVUIContacterChooseViewControllerTest, FreshChooserShowsTheTreeNothingChosenAndClearsAnEarlierSelection) {
    addDirectoryMembers(1, 3);
    selectDirectoryMember(2);  // left by an earlier chooser
    open();
    EXPECT_EQ(chooser->navigationItem().title(), "选择联系人");
    const auto& segments = *chooser->contactSegment();
    ASSERT_EQ(segments.numberOfSegments(), 2);
    EXPECT_EQ(segments.titleForSegmentAtIndex(0), "企业通讯录");
    EXPECT_EQ(segments.titleForSegmentAtIndex(1), "群组");
    EXPECT_FALSE(chooser->viewArray()[0]->contacterView()->isHidden());
    EXPECT_TRUE(chooser->viewArray()[1]->contacterView()->isHidden());
    EXPECT_EQ(count(), "（已选0人）");
    EXPECT_FALSE(chooser->doneBtn()->isEnabled());
    // The label alone would not prove this: the selection belongs to the shared manager and would
    // otherwise outlive the chooser that made it.
    EXPECT_EQ(HVOrganizaionManager::getInstance()->numOfSelectMembers(), 0u);

    // UIKit sends no action when the index is set from code, so the handler is called by hand.
    chooser->contactSegment()->setSelectedSegmentIndex(1);
    chooser->segmentedChange();
    EXPECT_TRUE(chooser->viewArray()[0]->contacterView()->isHidden());
    EXPECT_FALSE(chooser->viewArray()[1]->contacterView()->isHidden());
}

TEST_F(HVUIContacterChooseViewControllerTest, GroupsHidingNumbersAreOfferedToTheirManagersOnlyAndLeftMembersNever) {
    addGroup(11, "公开群");
    // Groups 12 and 13 both hide their numbers. The user manages 13 but not 12, so 12 is the one
    // missing from the list.
    addGroup(12, "隐私群", 1);
    addGroup(13, "我管的隐私群", 1, true);
    // Four members, one of whom has left, which gives the three expected below.
    addMembers(11, 4, "甲", 1);
    open();
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"公开群", "我管的隐私群"}));
    groups()->selectGroup(rowOf("公开群"));
    EXPECT_EQ(count(), "（已选3人）") << "the member who left is not chosen";
    // The member who left is missing from the group's own list as well, not merely skipped while
    // counting.
    const auto& listed = *groups()->arrHVGroup()[static_cast<size_t>(rowOf("公开群"))]->arrMember();
    EXPECT_EQ(listed.size(), 3u);
}

TEST_F(HVUIContacterChooseViewControllerTest, GroupCheckChoosesTheRestOfAPartlyChosenGroupThenUnchoosesAll) {
    addGroup(21, "五人组");
    addMembers(21, 5, "乙");
    open();
    const int row = rowOf("五人组");
    // Three of five are chosen, so the group's check stays off: it stands for the whole group, not
    // for a part of it.
    chooseMembers("五人组", {0, 2, 4});
    EXPECT_EQ(count(), "（已选3人）");
    EXPECT_FALSE(groups()->checkButtonAtRow(row)->isSelected());

    // The check first completes the group, from 3 to 5, and a second tap then empties it, from 5
    // to 0. Counting the three earlier members again would give 8.
    groups()->selectGroup(row);
    EXPECT_EQ(count(), "（已选5人）") << "two more, not five more";
    EXPECT_TRUE(groups()->checkButtonAtRow(row)->isSelected());
    groups()->selectGroup(row);
    EXPECT_EQ(count(), "（已选0人）");
    EXPECT_FALSE(chooser->doneBtn()->isEnabled());

    chooseMembers("五人组", {0, 1, 2, 3, 4});
    EXPECT_TRUE(groups()->checkButtonAtRow(row)->isSelected()) << "every member chosen one by one";
    // Row 1 is already chosen, so this tap takes it out: 5 - 1 = 4, and the group's check goes off
    // with it.
    chooseMembers("五人组", {1});
    EXPECT_FALSE(groups()->checkButtonAtRow(row)->isSelected());
    EXPECT_EQ(count(), "（已选4人）");
}

TEST_F(HVUIContacterChooseViewControllerTest, DoneHandsEveryChosenRecordAndTheSamePersonInTwoGroupsTwice) {
    addGroup(31, "一组");
    addGroup(32, "二组");
    addMember(31, "王五", "13700000555");
    addMember(32, "王五", "13700000555");
    addDirectoryMembers(100, 2);
    open();
    // Members 100 and 101, whose numbers end in their ids: 13810000100 and 13810000101.
    selectDirectoryMembers(100, 2);
    chooser->updateSelectedCount();  // what the tree does after a tap
    // Two directory members and one from each group make 4. The number shared by both groups is
    // not merged, neither in the count nor in what the delegate receives.
    groups()->selectGroup(rowOf("一组"));
    groups()->selectGroup(rowOf("二组"));
    EXPECT_EQ(count(), "（已选4人）");
    ASSERT_TRUE(chooser->doneBtn()->isEnabled());
    ASSERT_TRUE(driver().tap(*chooser->doneBtn()));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(mobilesOf(delegate->results[0]),
              (std::vector<std::string>{"13700000555", "13700000555", "13810000100", "13810000101"}));
    EXPECT_EQ(top(), chooser) << "the delegate decides what comes next";
}

TEST_F(HVUIContacterChooseViewControllerTest, DirectoryMembersWithoutMobileAreNotChosen) {
    // The empty last argument leaves both members without a mobile number. They are ticked below,
    // yet the count stays at 0 and done stays disabled.
    addDirectoryMembers(1, 2, "");
    open();
    selectDirectoryMembers(1, 2);
    chooser->updateSelectedCount();
    EXPECT_EQ(count(), "（已选0人）");
    EXPECT_FALSE(chooser->doneBtn()->isEnabled());
}

TEST_F(HVUIContacterChooseViewControllerTest, FromAThousandTheSumIsShownAndMoreThanTheCapIsRefusedNotCut) {
    addDirectoryMembers(1, 1200);
    addGroup(41, "小组");
    addMembers(41, 3, "丙");
    open();
    // Kept below one thousand first, so that the same sum can be checked on both sides of it: 990
    // + 3 = 993 here and 1001 + 3 = 1004 further down.
    selectDirectoryMembers(1, 990);
    chooser->updateSelectedCount();
    EXPECT_EQ(count(), "（已选990人）");
    groups()->selectGroup(rowOf("小组"));
    EXPECT_EQ(count(), "（已选993人）");
    // The range starts at member 1 again and overlaps the 990 already selected. Members selected
    // twice count once, so the directory holds 1001 and not 1991.
    selectDirectoryMembers(1, 1001);
    chooser->updateSelectedCount();
    EXPECT_EQ(count(), "（已选1004人）") << "the sum of the sources";
    // The cap of 1001 applies to the directory's share alone. With exactly 1001 from there and 3
    // from the group, all 1004 pass.
    ASSERT_TRUE(driver().tap(*chooser->doneBtn()));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].size(), 1004u) << "the current selections, not the earlier count's";

    // Now the directory's share is 1200, above 1001. Nothing is handed over, not even the first
    // 1001, and the alert names the directory's 1200 instead of the total of 1203.
    selectDirectoryMembers(1, 1200);
    chooser->updateSelectedCount();
    EXPECT_EQ(count(), "（已选1203人）");
    ASSERT_TRUE(driver().tap(*chooser->doneBtn()));
    EXPECT_EQ(delegate->results.size(), 1u) << "refused";
    const auto alert = driver().currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "企业通讯录一次最多可选1001人，现已选1200人，请减少后再试。");
}

TEST_F(HVUIContacterChooseViewControllerTest, MemberRowsShowTheNameOrElseTheNumberAndMarkTheUser) {
    addGroup(61, "午餐");
    addMember(61, "", "13800000002");
    addMember(61, "林", "13800000001");
    addMember(61, "", kMobile);
    open();
    groups()->openGroup(rowOf("午餐"));
    advance(1s);
    const auto members = std::dynamic_pointer_cast<HVUIGroupMemberChooseController>(top());
    ASSERT_TRUE(members);
    // Loading and laying out the table first makes sure its cells exist when they are asked for by
    // row.
    members->memberTableView()->reloadData();
    members->memberTableView()->layoutIfNeeded();
    ASSERT_EQ(members->memberTableView()->numberOfRowsInSection(0), 3);
    // Row texts (name, number) and whether the row carries the registered mark, by number.
    std::map<std::string, std::pair<std::vector<std::string>, bool>> shown;
    for (int row = 0; row < 3; ++row) {
        const auto cell = members->memberTableView()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        std::vector<std::string> texts;
        bool marked = false;
        for (const auto& view : cell->contentView()->subviews()) {
            // The cell's built-in labels and image view are skipped, so what remains are the row's
            // own two labels and its mark.
            if (view == cell->textLabel() || view == cell->detailTextLabel() || view == cell->imageView()) continue;
            if (const auto label = std::dynamic_pointer_cast<UILabel>(view)) texts.push_back(label->text());
            marked = marked || (std::dynamic_pointer_cast<UIImageView>(view) && !view->isHidden());
        }
        ASSERT_EQ(texts.size(), 2u);
        // The name label comes before the number label, so texts[1] is the number. Keying by it
        // avoids relying on the row order, and it stays distinct even for the two members without
        // a name.
        shown[texts[1]] = {texts, marked};
    }
    using Texts = std::vector<std::string>;
    EXPECT_EQ(shown["13800000002"], std::make_pair(Texts{"13800000002", "13800000002"}, false)) << "no name: its number";
    EXPECT_EQ(shown["13800000001"], std::make_pair(Texts{"林", "13800000001"}, false));
    EXPECT_EQ(shown[kMobile], std::make_pair(Texts{kMobile, kMobile}, true)) << "the user is marked";
}

TEST_F(HVUIContacterChooseViewControllerTest, CancelPopsWithoutCallingTheDelegate) {
    addGroup(51, "组");
    addMembers(51, 2, "丁");
    open();
    // Something is chosen before cancelling, so an empty result shows that the choice was dropped
    // and not that there was none.
    groups()->selectGroup(0);
    const auto cancel = chooser->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->title(), "取消");
    cancel->tap();
    advance(1s);
    EXPECT_EQ(top(), root);
    EXPECT_TRUE(delegate->results.empty());
}

// Another writer (a directory download) may hold the directory's file for a while: the person's
// folds and ticks show at once from what the tree holds, and done hands every member ticked
// before it; the file takes the marks once the writer lets go.
TEST_F(HVUIContacterChooseViewControllerTest, FoldsAndTicksMadeWhileAnotherWriterHoldsTheDirectoryShowAtOnceAndDoneHandsTheTicked) {
    addBranch(1, 0, "Org");
    addDirectoryMembers(10, 2);
    const auto directory = HVOrganizaionManager::getInstance();
    directory->makeStructSequeueAndLevel();
    open();
    const auto tree = std::dynamic_pointer_cast<UITableView>(chooser->viewArray().at(0)->contacterView());
    ASSERT_TRUE(tree);
    tree->layoutIfNeeded();
    // One row is the folded branch. Unfolded, the table has three: the branch at row 0 and members
    // 10 and 11 at rows 1 and 2.
    ASSERT_EQ(tree->numberOfRowsInSection(0), 1);
    // What the branch's row shows.
    const auto unfolded = [&] { return directory->structForDisplayAtRow(0)->unfold.value_or(0) != 0; };
    // Writes left over from opening have to reach the file before the other writer takes it, so
    // that those waiting behind it come from the taps below.
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(10)));

    test::EventLog log;
    test::OtherStoreWriter writer(log.recorder(), directory->dbQueue());
    ASSERT_TRUE(driver().selectRow(*tree, {0, 0}));
    EXPECT_EQ(tree->numberOfRowsInSection(0), 3) << "unfolded at once";
    EXPECT_TRUE(unfolded());
    ASSERT_TRUE(driver().selectRow(*tree, {0, 0}));
    EXPECT_EQ(tree->numberOfRowsInSection(0), 1) << "folded at once";
    EXPECT_FALSE(unfolded());
    // The branch is unfolded a third time because its members have no rows while it is folded. Row
    // 2 is then member 11, whose number 13810000011 is expected from the delegate.
    ASSERT_TRUE(driver().selectRow(*tree, {0, 0}));
    ASSERT_EQ(tree->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(driver().selectRow(*tree, {0, 2}));
    EXPECT_EQ(count(), "（已选1人）");
    // The file cannot have taken the taps yet, so this reload shows that the tree is read from
    // memory and not from the older marks on disk.
    tree->reloadData();
    EXPECT_EQ(tree->numberOfRowsInSection(0), 3) << "a read after the taps keeps them";
    EXPECT_TRUE(unfolded());
    ASSERT_TRUE(driver().tap(*chooser->doneBtn()));
    // Logged before the writer is released. The order of the two events proves that done did not
    // wait for the file.
    log("done");
    writer.letGo();

    EXPECT_EQ(log.events(), (std::vector<std::string>{"done", "the other writer let go"}));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(mobilesOf(delegate->results[0]), std::vector<std::string>{"13810000011"});
    // With the writer gone the queued marks can be written. Running the loop afterwards lets any
    // follow-up work finish before the file and the tree are compared.
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(10)));
    loop().runPending();
    EXPECT_EQ(directory->numOfSelectMembers(), 1u) << "the file holds the tick";
    EXPECT_EQ(tree->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(unfolded());
}

// The chooser opened before the directory's store is open, while another writer holds its file:
// its directory segment shows the loading strip at once, and the tree in its place once the store
// opens.
TEST_F(HVUIContacterChooseViewControllerTest, OpenedWhileTheDirectoryOpensBehindAnotherWriterItLoadsThenShowsTheTree) {
    addBranch(1, 0, "Org");
    addDirectoryMembers(10, 2);
    // The queue is fetched before the manager is reset, so that the writer can take hold of the
    // file ahead of the new manager's opening.
    const auto file = HVOrganizaionManager::getInstance()->dbQueue();
    HVOrganizaionManager::getInstance()->makeStructSequeueAndLevel();
    HVOrganizaionManager::reset();  // a new program on the same data
    test::EventLog log;
    // Registered before the chooser is shown, so the opening cannot be missed. The closure refers
    // to the local log, which is why the observer is removed again within this test.
    HVNotificationCenter::addObserver(this, [&](const Notification&) { log("the store opened"); }, HVOrganizaionManager::kOpened);
    const auto directoryView = [&] { return chooser->viewArray().at(0)->contacterView(); };
    {
        test::OtherStoreWriter writer(log.recorder(), file);
        // The push runs as a single event, and the checks after it run no further events, so they
        // see what the chooser shows at once and not after a wait.
        RunLoopWork::runAsEvent([&] {
            chooser->setDelegate(delegate);
            navigation->pushViewController(chooser, false);
        });
        log("the chooser shown");
        EXPECT_TRUE(test::findViews<UITableView>(directoryView()).empty());
        EXPECT_EQ(test::labelTexts(directoryView()), std::vector<std::string>{"数据加载中..."});
        EXPECT_EQ(count(), "（已选0人）");
        writer.letGo();
    }
    // The view is looked up afresh on each pass, because the tree replaces the loading strip in
    // slot 0 of viewArray instead of being placed inside it.
    ASSERT_TRUE(loop().runUntil([&] { return std::dynamic_pointer_cast<UITableView>(directoryView()) != nullptr; }))
        << "waiting for the tree";
    HVNotificationCenter::removeObserver(this);

    EXPECT_EQ(log.events(), (std::vector<std::string>{"the chooser shown", "the other writer let go", "the store opened"}));
    const auto tree = std::dynamic_pointer_cast<UITableView>(directoryView());
    EXPECT_EQ(tree->superview(), chooser->view());
    EXPECT_FALSE(tree->isHidden());
    tree->layoutIfNeeded();
    EXPECT_EQ(tree->numberOfRowsInSection(0), 1) << "the branch";
}

// The directory's search bar moves up over the segments while it is used and stays in sight above
// them, with its 确定 to end the search; the results it lists leave the done bar below them, so a
// person ticks a found member and hands the choice on without leaving the search.
TEST_F(HVUIContacterChooseViewControllerTest, SearchStaysInSightOverTheSegmentsAndLeavesTheDoneBarUsable) {
    addDirectoryMembers(1, 3);
    open();
    advance(1s);
    const auto bars = test::findViews<UISearchBar>(chooser->view());
    ASSERT_EQ(bars.size(), 1u);
    auto& bar = *bars[0];
    auto& field = *bar.searchField();
    ASSERT_TRUE(driver().tap(field));
    // Of the three members only number 2 matches this text, so the hit list has one row and the
    // number handed over ends in 2.
    driver().typeText(field, "员工2");
    advance(1s);
    // A tap reports failure when another view lies over its target. That is how this test tells a
    // control in sight from a covered one.
    EXPECT_TRUE(driver().tap(field)) << "the search row is covered";
    EXPECT_EQ(field.text(), "员工2");
    EXPECT_EQ(bar.cancelButton()->titleForState(UIControl::normal), "确定");

    // The return key runs the search. The list is fetched after the pause, once the hits have been
    // laid out.
    field.returnKeyPressed();
    advance(1s);
    const auto results = shownResults(1);
    ASSERT_TRUE(results);
    ASSERT_TRUE(driver().selectRow(*results, {0, 0}));
    EXPECT_EQ(count(), "（已选1人）");
    EXPECT_TRUE(driver().tap(*chooser->doneBtn())) << "the done bar is covered by the results";
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(mobilesOf(delegate->results[0]), std::vector<std::string>{"13810000002"});

    // The button titled 确定 is the search bar's cancel button: it ends the search and leaves the
    // tick made during it.
    EXPECT_TRUE(driver().tap(*bar.cancelButton()));
    advance(1s);
    EXPECT_TRUE(driver().tap(*chooser->contactSegment())) << "the segments come back when the search ends";
}

// Many hits: the list reaches down to the done bar, not short of it, and its last row scrolls
// into sight whole above the bar.
TEST_F(HVUIContacterChooseViewControllerTest, TheHitListEndsAtTheDoneBarAndShowsItsLastRow) {
    addDirectoryMembers(1, 12);
    open();
    advance(1s);
    auto& field = *test::findViews<UISearchBar>(chooser->view()).at(0)->searchField();
    ASSERT_TRUE(driver().tap(field));
    // All twelve members share this text in their names, so each of them is a hit.
    driver().typeText(field, "员工");
    field.returnKeyPressed();
    advance(1s);
    const auto results = shownResults(12);
    ASSERT_TRUE(results);
    UITableView& list = *results;
    const auto& doneBar = chooser->doneBtn()->superview();
    // Converting to a null view gives window coordinates, which makes the edges of the bar and the
    // list comparable although they may have different superviews.
    const double barTop = doneBar->convertRectToView(doneBar->bounds(), nullptr)->minY();
    // Equality rules out both a gap above the bar and rows hidden behind it.
    EXPECT_EQ(list.convertRectToView(list.bounds(), nullptr)->maxY(), barTop);
    // Scrolling without animation puts the last row in place at once, so its cell can be measured
    // without a pause.
    list.scrollToRowAtIndexPath({0, 11}, UITableView::ScrollPosition::bottom, false);
    const auto last = list.cellForRowAtIndexPath({0, 11});
    ASSERT_TRUE(last);
    EXPECT_LE(last->convertRectToView(last->bounds(), nullptr)->maxY(), barTop);
}

}  // namespace
}  // namespace quenta
