/*
 * Runs a UITableView inside a key window against scripted data source and delegate callbacks, and
 * checks the geometry, cells and events that come out. Content holds the row counts and the
 * default callbacks; the fixture builds the window, adds the table and attaches the Content to it.
 * A table test sets the counts, replaces the callbacks it cares about and then reloads, so that
 * the table measures and fills itself from those answers. Later steps scroll, tap, swipe or delete
 * through the table, the driver or the touch router, and the table's state is compared with
 * numbers worked out from row heights. The tests of cell styles lay out cells on their own, with
 * no table around them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// A cell that counts how it is made, reused and laid out.
class CountingCell : public UITableViewCell {
public:
    // The count goes up on construction only, so it tells new cells apart from recycled ones.
    explicit CountingCell(std::string identifier) : UITableViewCell(Style::subtitle, std::move(identifier)) { ++made; }
    void prepareForReuse() override { ++reused; }
    void layoutSubviews() override {
        // The base class lays out first, then the editing state is recorded, which gives one entry
        // per layout pass in the order they ran.
        UITableViewCell::layoutSubviews();
        layoutsWhileEditing.push_back(isEditing());
    }
    // Static, so it is shared by all cells and would carry over from test to test; the fixture
    // sets it back to 0.
    static inline int made = 0;
    int reused = 0;
    std::vector<bool> layoutsWhileEditing;
};

// Rows in sections by count; cells of the identifier "even" or "odd" by row, reused when free.
struct Content {
    std::vector<int> rows;
    // Gets one entry per request, whether a recycled cell or a new one answers it.
    std::vector<NSIndexPath> cellsAsked;
    std::vector<std::string> calls;
    // Counts only in a test that installs a height callback which raises it; the default callbacks
    // leave it at 0.
    int heightsAsked = 0;

    // Shared with the attached table, so a callback assigned here after attach() still reaches
    // that table.
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate = std::make_shared<UITableViewDelegate>();

    // The callbacks capture this, so a Content has to stay where it was built: a copy or a moved
    // one would carry lambdas that still read the first object's rows.
    Content() {
        source->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(rows.size()); };
        // at() throws for a section beyond the list, so a table that asks past the count it was
        // given makes the test fail instead of reading stray memory.
        source->numberOfRowsInSection = [this](UITableView&, int section) { return rows.at(section); };
        source->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath at) -> std::shared_ptr<UITableViewCell> {
            cellsAsked.push_back(at);
            // Two identifiers by parity, row 3 being "odd" and row 4 "even", so that a cell
            // recycled under the wrong identifier shows up.
            const std::string identifier = at.row % 2 ? "odd" : "even";
            auto cell = table.dequeueReusableCellWithIdentifier(identifier);
            // The reuse queue answers null when it has no free cell of this identifier; only then
            // is a new one made.
            if (!cell) cell = std::make_shared<CountingCell>(identifier);
            // Set on new and recycled cells alike, because a recycled one still carries the text
            // of its former row. Row 4 of section 1 reads "1.4".
            cell->textLabel()->setText(std::to_string(at.section) + "." + std::to_string(at.row));
            return cell;
        };
    }
    // May be called for a second table too, as the grouped tests do; both tables then draw on the
    // same rows and callbacks.
    void attach(UITableView& table) {
        table.setDataSource(source);
        table.setTableDelegate(delegate);
    }
};

class UITableViewTest : public test::ScreenTest {
protected:
    // The members below are already built when this body runs, and content.rows is still empty, so
    // the table has no sections until a test fills the rows and reloads.
    UITableViewTest() {
        CountingCell::made = 0;
        window->makeKeyAndVisible();
        window->addSubview(table);
        content.attach(*table);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    // At 440 points high the view holds exactly ten rows of the default 44. Its origin is the
    // window's origin, so a point in the window is a content point less the scroll offset.
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 440));
    Content content;
};

// Fractional heights must add up unrounded: the sum is 220.7, and row 0 of section 1 starts at
// 148.7.
TEST_F(UITableViewTest, ContentSizeAddsTheTableViewsHeadersRowsAndFootersAsAnswered) {
    content.rows = {2, 1, 0};
    content.source->titleForHeaderInSection = [](UITableView&, int section) -> std::optional<std::string> {
        // In the plain style a header with no title takes no height, so only section 1 adds the
        // default 22.
        return section == 1 ? std::optional<std::string>("B") : std::nullopt;
    };
    content.delegate->heightForRowAtIndexPath = [](UITableView&, NSIndexPath at) { return at.row == 0 ? 62.0 : 20.5; };
    content.delegate->heightForFooterInSection = [](UITableView&, int section) { return section == 0 ? 0.2 : 0.0; };
    table->setTableHeaderView(std::make_shared<UIView>(makeRect(0, 0, 320, 44)));
    table->setTableFooterView(std::make_shared<UIView>(makeRect(0, 0, 320, 10)));
    table->reloadData();

    // 44 | s0: no title, rows 62 + 20.5, footer 0.2 | s1: titled header 22, row 62 | s2: nothing | 10
    EXPECT_DOUBLE_EQ(table->contentSize().height, 44 + 62 + 20.5 + 0.2 + 22 + 62 + 10);
    // 44 for the table's header view plus 62 for row 0 puts row 1 at 106.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), makeRect(0, 106, 320, 20.5));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), makeRect(0, 44 + 62 + 20.5 + 0.2 + 22, 320, 62));
    EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 22);
    // The table's footer view comes after the last section, here at 220.7 - 10 = 210.7.
    EXPECT_EQ(table->tableFooterView()->frame().minY(), table->contentSize().height - 10);
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}), Rect{});  // out of range
}

TEST_F(UITableViewTest, GroupedSectionsTakeZeroHeightsAndTheirViewsLiterally) {
    auto grouped = std::make_shared<UITableView>(makeRect(0, 0, 320, 440), UITableView::Style::grouped);
    window->addSubview(grouped);
    content.attach(*grouped);
    content.rows = {1, 1};
    auto headerView = std::make_shared<UIView>(makeRect(0, 0, 320, 20));
    // An answer of 0 is taken as it stands and not swapped for the default spacing, even though a
    // view is supplied for that header. The total is 20 + 44 + 10 for section 0 and 0 + 44 + 10
    // for section 1, 128 in all.
    content.delegate->heightForHeaderInSection = [](UITableView&, int section) { return section == 0 ? 20.0 : 0.0; };
    content.delegate->viewForHeaderInSection = [&](UITableView&, int section) {
        return section == 0 ? headerView : std::make_shared<UIView>();
    };
    grouped->reloadData();

    // Section 1 asks for no header and no footer spacing is given: the default grouped spacing.
    EXPECT_DOUBLE_EQ(grouped->contentSize().height, 20 + 44 + 10 + 0 + 44 + 10);
    // The view supplied by the delegate is itself put into the table, not wrapped in another one.
    EXPECT_EQ(headerView->superview(), grouped);
    EXPECT_EQ(headerView->frame(), makeRect(0, 0, 320, 20));
    // Grouped cells inset their content.
    const auto cell = grouped->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    // 10 points are taken from both sides: 320 - 2 * 10 = 300.
    EXPECT_EQ(cell->contentView()->frame(), makeRect(10, 0, 300, 44));
}

// A grouped header's title without a height of its own gets room for its line, so it never runs
// into the section above; an empty title keeps the grouped spacing.
TEST_F(UITableViewTest, AGroupedHeadersTitleGetsRoomForItsLine) {
    auto grouped = std::make_shared<UITableView>(makeRect(0, 0, 320, 440), UITableView::Style::grouped);
    window->addSubview(grouped);
    content.attach(*grouped);
    content.rows = {1, 1};
    content.source->titleForHeaderInSection = [](UITableView&, int section) -> std::optional<std::string> {
        // Section 1 answers with an empty string rather than nullopt, which must count as having
        // no title.
        return section == 0 ? std::optional<std::string>("请输入") : std::optional<std::string>("");
    };
    grouped->reloadData();

    const Rect header = grouped->rectForHeaderInSection(0);
    // Strictly greater, so the header holds the line of text and some room around it.
    EXPECT_GT(header.size.height, TextMeasurer::current().lineHeight(UIFont::boldSystemFontOfSize(17)));
    EXPECT_DOUBLE_EQ(grouped->rectForHeaderInSection(1).size.height, UITableView::kGroupedSectionSpacing);
    const auto title = test::findViewWithText(grouped, "请输入");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->superview()->frame(), header) << "the title's view fills its header, clear of the row below";
    EXPECT_LE(header.maxY(), grouped->rectForRowAtIndexPath({0, 0}).minY());
}

// A grouped footer's title is a note: regular type, centred, wrapped; the footer holds all its lines.
TEST_F(UITableViewTest, AGroupedFootersTitleIsACentredNoteTheFooterGrowsToHold) {
    auto grouped = std::make_shared<UITableView>(makeRect(0, 0, 320, 440), UITableView::Style::grouped);
    window->addSubview(grouped);
    content.attach(*grouped);
    content.rows = {1, 1};
    content.source->titleForFooterInSection = [](UITableView&, int section) -> std::optional<std::string> {
        // Two line breaks make three lines, which gives the footer a known height to grow to.
        return section == 0 ? std::optional<std::string>("一\n二\n三") : std::optional<std::string>("");
    };
    grouped->reloadData();

    const double threeLines = 3 * TextMeasurer::current().lineHeight(UIFont::systemFontOfSize(15));
    // The footer is the three lines plus 12 points of room around them; the label itself, checked
    // below, takes just the lines.
    EXPECT_DOUBLE_EQ(grouped->rectForFooterInSection(0).size.height, threeLines + 12);
    EXPECT_DOUBLE_EQ(grouped->rectForFooterInSection(1).size.height, 10) << "no note: the grouped spacing";
    const auto note = std::dynamic_pointer_cast<UILabel>(test::findViewWithText(grouped, "一\n二\n三"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->font(), UIFont::systemFontOfSize(15));
    EXPECT_EQ(note->textAlignment(), UITextAlignment::center);
    // Zero means no limit on lines; with a limit of one the note would be cut after its first
    // line.
    EXPECT_EQ(note->numberOfLines(), 0);
    EXPECT_EQ(note->superview()->frame(), grouped->rectForFooterInSection(0));
    EXPECT_DOUBLE_EQ(note->frame().size.height, threeLines);
}

TEST_F(UITableViewTest, TenThousandRowsAskEveryHeightButMakeOnlyTheVisibleCells) {
    content.rows = {10000};
    // Heights are needed for the rows out of view as well, since the content size is their sum:
    // 10000 * 62 = 620000.
    content.delegate->heightForRowAtIndexPath = [&](UITableView&, NSIndexPath) {
        ++content.heightsAsked;
        return 62.0;
    };
    table->reloadData();

    // Exactly one question per row: asking again for a row during the reload would push the count
    // past 10000.
    EXPECT_EQ(content.heightsAsked, 10000);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 620000);
    // Row 7 starts at 7 * 62 = 434, just inside the view, and row 8 at 496, outside it.
    EXPECT_EQ(table->visibleCells().size(), 8u);  // rows 0-7 meet the 440 points in view
    EXPECT_EQ(CountingCell::made, 8);
    EXPECT_EQ(content.cellsAsked.size(), 8u);
}

TEST_F(UITableViewTest, ScrollingHandsCellsBackForReuseUnderTheirOwnIdentifier) {
    content.rows = {100};
    table->reloadData();
    const auto firstScreen = table->visibleCells();
    // Row 10 starts at 440, right on the lower edge, and does not count as visible.
    ASSERT_EQ(firstScreen.size(), 10u);  // 440 / 44

    // Moves a whole screen on to rows 10-19. Five even and five odd cells come free and five of
    // both are needed, so no new cell has to be made.
    table->setContentOffset({0, 440});
    EXPECT_EQ(CountingCell::made, 10);  // the next screen is made of the recycled cells
    for (const auto& cell : table->visibleCells()) {
        const auto at = table->indexPathForCell(*cell);
        ASSERT_TRUE(at);
        EXPECT_EQ(cell->reuseIdentifier(), at->row % 2 ? "odd" : "even");
        // A cell is prepared once for its one reuse; cells that were freshly made would show 0.
        EXPECT_EQ(std::static_pointer_cast<CountingCell>(cell)->reused, 1);
        EXPECT_EQ(cell->textLabel()->text(), "0." + std::to_string(at->row));
        EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*at));
    }
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (NSIndexPath{0, 10}));
    // A row that has left the view has no cell any more, since its cell now serves another row.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
}

// Rows of unequal height, 30 + row, make a wrong sum visible. Section 0 takes 30 + 31 + 32 = 93
// and section 1 takes 790, so the content is 883 high and the largest offset is 883 - 440 = 443.
TEST_F(UITableViewTest, ScrollingToARowPlacesItExactly) {
    content.rows = {3, 20};
    content.delegate->heightForRowAtIndexPath = [](UITableView&, NSIndexPath at) { return 30.0 + at.row; };
    table->reloadData();
    const double bottomOffset = table->contentSize().height - 440;

    struct Case {
        NSIndexPath row;
        UITableView::ScrollPosition position;
        double offset;
    };
    // This row starts at 93 + 345 = 438 and is 40 high. Its centre at 458 less half the view, 220,
    // gives the offset 238.
    const Rect middleRow = table->rectForRowAtIndexPath({1, 10});
    // The cases run in order on one table without a reset, so their order matters. Position none
    // scrolls only as far as needed, which from offset 0 brings the last row to the lower edge,
    // and the out-of-range rows expect the offset left by the case before them.
    const Case cases[] = {
        {{1, 19}, UITableView::ScrollPosition::bottom, bottomOffset},
        {{1, 19}, UITableView::ScrollPosition::top, bottomOffset},  // kept inside the content
        {{1, 10}, UITableView::ScrollPosition::middle, middleRow.center().y - 220},
        {{0, 0}, UITableView::ScrollPosition::top, 0},
        {{1, 19}, UITableView::ScrollPosition::none, bottomOffset},
        {{1, 20}, UITableView::ScrollPosition::top, bottomOffset},  // out of range: stays
        {{-1, 0}, UITableView::ScrollPosition::top, bottomOffset},
    };
    for (const auto& c : cases) {
        table->scrollToRowAtIndexPath(c.row, c.position, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset) << c.row.section << "." << c.row.row;
    }
    EXPECT_TRUE(table->cellForRowAtIndexPath({1, 19}));
}

TEST_F(UITableViewTest, SwipeDeleteCommitsTheRowAndTheRowGoes) {
    content.rows = {5};
    std::vector<NSIndexPath> committed;
    content.source->commitEditingStyle = [&](UITableView& t, UITableViewCell::EditingStyle style, NSIndexPath at) {
        EXPECT_EQ(style, UITableViewCell::EditingStyle::remove);
        committed.push_back(at);
        // The count must drop before deleteRowsAtIndexPaths is called, because the table then
        // takes its number of rows from the data source again.
        content.rows[0] -= 1;
        t.deleteRowsAtIndexPaths({at}, UITableView::RowAnimation::fade);
    };
    content.delegate->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("删除");
    };
    table->reloadData();

    ASSERT_TRUE(table->swipeRow({0, 2}));
    const auto cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell->deleteConfirmationButton());
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    EXPECT_TRUE(cell->isEditing());  // laid out again for the button
    // The content gives up the button's width, so the row's text does not run under the button.
    EXPECT_LT(cell->contentView()->frame().maxX(), 320 - UITableViewCell::kDeleteButtonWidth);

    // The tap runs the commit callback above, which deletes the row while the tap is still being
    // handled.
    ASSERT_TRUE(driver().tap(*cell->deleteConfirmationButton()));
    EXPECT_EQ(committed, (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->visibleCells().size(), 4u);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 4 * 44);
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());

    // Four rows are left, so row 3 is now the last one; its path is valid only after the first
    // deletion.
    EXPECT_TRUE(driver().swipeDelete(*table, {0, 3}));
    EXPECT_EQ(committed.back(), (NSIndexPath{0, 3}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

TEST_F(UITableViewTest, OnlyRowsThatMayBeDeletedOfferTheDeleteButton) {
    content.rows = {3};
    table->reloadData();
    EXPECT_FALSE(driver().swipeDelete(*table, {0, 0}));  // no commitEditingStyle: no swipe at all

    int commits = 0;
    // Set with no reload after it: the swipe asks these callbacks when it happens, so the new
    // answers count at once.
    content.source->commitEditingStyle = [&](UITableView&, UITableViewCell::EditingStyle, NSIndexPath) { ++commits; };
    content.source->canEditRowAtIndexPath = [](UITableView&, NSIndexPath at) { return at.row != 1; };
    EXPECT_FALSE(table->swipeRow({0, 1}));
    // There are three rows, so row 7 does not exist and the swipe is refused rather than passed on
    // to the data source.
    EXPECT_FALSE(table->swipeRow({0, 7}));
    EXPECT_TRUE(table->swipeRow({0, 0}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->deleteConfirmationButton()->currentTitle(), UITableView::kDefaultDeleteTitle);

    // A tap on another row only takes the button away.
    bool selected = false;
    content.delegate->didSelectRowAtIndexPath = [&](UITableView&, NSIndexPath) { selected = true; };
    // The result is true because the tap reached the row, not because the row was selected; the
    // flag below shows that the delegate heard nothing.
    EXPECT_TRUE(driver().selectRow(*table, {0, 2}));
    EXPECT_FALSE(selected);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showingDeleteConfirmation());
    EXPECT_EQ(commits, 0);

    table->setEditing(true, false);
    EXPECT_FALSE(table->swipeRow({0, 0}));  // no swipe in editing mode
}

TEST_F(UITableViewTest, EditingLaysTheCellsOutAgainIndented) {
    content.rows = {2};
    table->reloadData();
    auto cell = std::static_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 0}));
    // Drops the passes from the first load, so that only those caused by switching the mode are
    // compared.
    cell->layoutsWhileEditing.clear();

    table->setEditing(true, true);
    // A single entry of true means one layout pass, run after the editing flag was set; laying out
    // before that would record false.
    EXPECT_EQ(cell->layoutsWhileEditing, (std::vector<bool>{true}));
    EXPECT_EQ(cell->contentView()->frame().minX(), UITableViewCell::kEditingIndent);
    table->setEditing(false, true);
    EXPECT_EQ(cell->layoutsWhileEditing, (std::vector<bool>{true, false}));
    EXPECT_EQ(cell->contentView()->frame().minX(), 0);
}

// While editing, the rows that may be deleted show a delete control in their indent; a tap on it
// offers the confirmation, whose button deletes the row. The other rows keep their content at the left.
TEST_F(UITableViewTest, EditingRowsOfferTheirDeletionThroughTheirDeleteControl) {
    content.rows = {3};
    std::vector<NSIndexPath> committed;
    content.source->commitEditingStyle = [&](UITableView& t, UITableViewCell::EditingStyle, NSIndexPath at) {
        committed.push_back(at);
        content.rows[0] -= 1;
        t.deleteRowsAtIndexPaths({at}, UITableView::RowAnimation::fade);
    };
    content.source->canEditRowAtIndexPath = [](UITableView&, NSIndexPath at) { return at.row != 1; };
    // Editing is switched on before the reload, so the cells are filled for a table that is
    // already in editing mode.
    table->setEditing(true, false);
    table->reloadData();

    const auto fixed = table->cellForRowAtIndexPath({0, 1});
    EXPECT_EQ(fixed->contentView()->frame().minX(), 0);
    // The control may not have been made at all, or may be there but hidden; both leave the row
    // without a visible control.
    EXPECT_TRUE(!fixed->editingControl() || fixed->editingControl()->isHidden());
    const auto last = table->cellForRowAtIndexPath({0, 2});
    EXPECT_EQ(last->contentView()->frame().minX(), UITableViewCell::kEditingIndent);
    ASSERT_TRUE(last->editingControl());
    EXPECT_FALSE(last->editingControl()->isHidden());
    EXPECT_EQ(last->editingControl()->frame().size.width, UITableViewCell::kEditingIndent);

    // The tap on the control deletes nothing by itself: it only puts up the confirmation, and the
    // data source hears of the row when that button is tapped.
    ASSERT_TRUE(driver().tap(*last->editingControl()));
    ASSERT_TRUE(last->deleteConfirmationButton());
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation(), (NSIndexPath{0, 2}));
    ASSERT_TRUE(driver().tap(*last->deleteConfirmationButton()));
    EXPECT_EQ(committed, (std::vector<NSIndexPath>{{0, 2}}));

    // The confirmation taken away, the row that stays is an editing row again.
    const auto first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(driver().tap(*first->editingControl()));
    // The table is already editing. Setting the mode again still takes the confirmation away, and
    // the row gets its control and its indent back.
    table->setEditing(true, false);
    EXPECT_FALSE(first->showingDeleteConfirmation());
    EXPECT_TRUE(first->isEditing());
    EXPECT_FALSE(first->editingControl()->isHidden());
    EXPECT_EQ(first->contentView()->frame().minX(), UITableViewCell::kEditingIndent);
    // Still the one deletion from before: a confirmation that is taken away commits nothing.
    EXPECT_EQ(committed.size(), 1u);
}

TEST_F(UITableViewTest, ATapSelectsTheRowAndTellsTheDelegate) {
    content.rows = {30};
    std::vector<std::string> calls;
    content.delegate->didSelectRowAtIndexPath = [&](UITableView&, NSIndexPath at) { calls.push_back("select " + std::to_string(at.row)); };
    content.delegate->didDeselectRowAtIndexPath = [&](UITableView&, NSIndexPath at) { calls.push_back("deselect " + std::to_string(at.row)); };
    table->reloadData();

    EXPECT_TRUE(driver().selectRow(*table, {0, 1}));
    EXPECT_TRUE(driver().selectRow(*table, {0, 25}));  // scrolled into view first
    // Only one row is selected at a time, and the delegate hears of the old row's deselection
    // before the new row's selection.
    EXPECT_EQ(calls, (std::vector<std::string>{"select 1", "deselect 1", "select 25"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 25}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 25})->isSelected());

    table->deselectRowAtIndexPath({0, 25}, true);  // in code: the delegate hears nothing
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 25})->isSelected());
    EXPECT_EQ(calls.size(), 3u);

    table->setEditing(true, false);
    // The tap lands, but without allowsSelectionDuringEditing it selects nothing. The count of 4
    // at the end proves it: three calls from before and one for row 23.
    EXPECT_TRUE(driver().selectRow(*table, {0, 24}));
    table->allowsSelectionDuringEditing = true;
    EXPECT_TRUE(driver().selectRow(*table, {0, 23}));
    EXPECT_EQ(calls.back(), "select 23");
    EXPECT_EQ(calls.size(), 4u);
}

// A reload while the finger is down (a list whose counts changed) hands the pressed cell to another
// row or leaves it unused: the tap still selects the row under the finger where it ends.
TEST_F(UITableViewTest, ATapAcrossAReloadSelectsTheRowUnderTheFinger) {
    struct Case {
        int rowsAfter;
        int scrolledBy;
    };
    // The first case keeps the counts, the second leaves just three rows, and the third starts off
    // a row boundary, at offset 100.
    for (const Case c : {Case{30, 0}, Case{3, 0}, Case{30, 100}}) {
        content.rows = {30};
        std::vector<int> selected;
        // Assigned anew on each pass, because it holds a reference to that pass's own vector.
        content.delegate->didSelectRowAtIndexPath = [&](UITableView&, NSIndexPath at) { selected.push_back(at.row); };
        table->reloadData();
        table->setContentOffset({0, static_cast<double>(c.scrolledBy)}, false);
        // The second visible row: row 1 at offset 0. At offset 100 row 2 is cut by the upper edge,
        // so this is row 3, which spans 132 to 176.
        const NSIndexPath pressed = table->indexPathsForVisibleRows().at(1);
        const Rect row = table->rectForRowAtIndexPath(pressed);
        // Turns the row's place in the content into a point in the window. At offset 100 the
        // centre of row 3, 154, is touched at 54.
        const Point finger{row.center().x, row.center().y - c.scrolledBy};
        ASSERT_TRUE(TouchRouter::shared().touchDown(finger));
        content.rows = {c.rowsAfter};
        // Has to run between touching down and lifting the finger, as it takes the pressed cell
        // away from its row in mid-tap.
        table->reloadData();
        TouchRouter::shared().touchUp(finger);
        EXPECT_EQ(selected, std::vector<int>{pressed.row}) << c.rowsAfter << " rows, scrolled by " << c.scrolledBy;
        // Clears the selection so that the next case starts with none.
        table->deselectRowAtIndexPath(pressed, false);
    }
}

TEST_F(UITableViewTest, BadAnswersOfTheDataSourceAreClampedOrIgnored) {
    // A negative count is taken as 0 rows. The heights of -40, NaN and infinity count as 0 as
    // well, so the whole content is 0 high.
    content.rows = {-3, 2, 2};
    content.delegate->heightForRowAtIndexPath = [](UITableView&, NSIndexPath at) {
        return at.section == 1 ? -40.0 : std::numeric_limits<double>::quiet_NaN();
    };
    content.delegate->heightForHeaderInSection = [](UITableView&, int) { return std::numeric_limits<double>::infinity(); };
    content.source->cellForRowAtIndexPath = [](UITableView&, NSIndexPath) { return nullptr; };
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->contentSize().height, 0);
    EXPECT_TRUE(table->visibleCells().empty());

    // Without these callbacks the rows take their default height again, so they come into view and
    // the table does ask for cells, getting null.
    content.delegate->heightForRowAtIndexPath = nullptr;
    content.delegate->heightForHeaderInSection = nullptr;
    table->reloadData();  // rows in view, but no cells to show: left empty
    EXPECT_TRUE(table->visibleCells().empty());

    content.source->numberOfSectionsInTableView = [](UITableView&) { return -1; };
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    // With no sections at all, these paths lead nowhere; selecting, deleting and looking up a
    // point must end without a selection or a row.
    table->selectRowAtIndexPath({0, 0}, false, UITableView::ScrollPosition::top);
    table->deleteRowsAtIndexPaths({{0, 0}, {5, -1}}, UITableView::RowAnimation::fade);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 10}));
}

// The content is 50 * 44 = 2200 high, and the offset of 1000 shows the points up to 1440. Row 30
// at 1320 is in view, so selecting it need not scroll.
TEST_F(UITableViewTest, DeletingRowsKeepsThePlaceAndMovesTheSelection) {
    content.rows = {50};
    table->reloadData();
    table->setContentOffset({0, 1000});
    table->selectRowAtIndexPath({0, 30}, false, UITableView::ScrollPosition::none);

    content.rows[0] = 48;
    // Row 99 does not exist and is ignored, so 50 rows become 48. Of the two deleted, only row 2
    // lies above the selected row, which therefore moves from 30 to 29.
    table->deleteRowsAtIndexPaths({{0, 2}, {0, 40}, {0, 99}}, UITableView::RowAnimation::fade);
    EXPECT_EQ(table->contentOffset().y, 1000);
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 29}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 29})->isSelected());

    // One path is given although the count falls from 48 to 5: the table goes by the data source's
    // count. Five rows take 220 points, less than the 440 in view.
    content.rows[0] = 5;
    table->deleteRowsAtIndexPaths({{0, 5}}, UITableView::RowAnimation::fade);
    EXPECT_EQ(table->contentOffset().y, 0);  // the content is shorter than the view now
    EXPECT_EQ(table->visibleCells().size(), 5u);
}

// A list reloaded with fewer rows while scrolled to its end (a new search's few hits after
// thousands) shows them: its last rows, or all of them from the top when they fit.
TEST_F(UITableViewTest, AListReloadedWithFewerRowsWhileScrolledDownShowsThem) {
    struct Case {
        int rows;
        int firstShown;
    };
    // Three rows take 132 points and fit from the top. Thirty take 1320, so the largest offset is
    // 880 and the first row shown is 880 / 44 = 20.
    for (const Case c : {Case{3, 0}, Case{30, 20}}) {
        SCOPED_TRACE(c.rows);
        content.rows = {3000};
        table->reloadData();
        table->scrollToRowAtIndexPath({0, 2999}, UITableView::ScrollPosition::bottom, false);
        ASSERT_EQ(table->indexPathsForVisibleRows().back(), (NSIndexPath{0, 2999}));

        content.rows = {c.rows};
        table->reloadData();
        std::vector<std::string> shown;
        for (const auto& cell : table->visibleCells()) {
            // The bounds move with the scroll offset, so they can be compared directly with the
            // cells' frames in the content.
            EXPECT_FALSE(table->bounds().intersection(cell->frame()).size.isEmpty()) << cell->textLabel()->text() << " lies outside the view";
            shown.push_back(cell->textLabel()->text());
        }
        std::vector<std::string> expected;
        // Compares the texts in order, so rows missing at either end or shown twice fail as well.
        for (int row = c.firstShown; row < c.rows; ++row) expected.push_back("0." + std::to_string(row));
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(UITableViewTest, CellStylesPlaceTheirLabelsAndTheAccessoryTakesItsRoom) {
    auto plain = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    EXPECT_FALSE(plain->detailTextLabel());

    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "c");
    cell->setFrame(makeRect(0, 0, 320, 60));
    cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    // There is no table to lay this cell out, so the test does it before reading the frames.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame(), makeRect(0, 0, 320 - UITableViewCell::kAccessoryWidth, 60));
    EXPECT_LT(cell->textLabel()->frame().maxY(), cell->detailTextLabel()->frame().maxY());
    EXPECT_EQ(cell->textLabel()->frame().minX(), cell->detailTextLabel()->frame().minX());

    // A switch is wider than the accessory's room: it stays inside the cell, the content beside it.
    cell->setAccessoryView(std::make_shared<UISwitch>());
    cell->layoutIfNeeded();
    const Rect toggle = cell->accessoryView()->frame();
    EXPECT_EQ(toggle.maxX(), 320 - UITableViewCell::kMargin);
    // A custom accessory view sets the content's right edge from its own left edge less a margin,
    // not from the fixed accessory width used above.
    EXPECT_EQ(cell->contentView()->frame().maxX(), toggle.minX() - UITableViewCell::kMargin);

    auto value1 = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "v");
    value1->layoutIfNeeded();
    EXPECT_LT(value1->textLabel()->frame().maxX(), value1->detailTextLabel()->frame().maxX());
    EXPECT_EQ(value1->textLabel()->frame().minY(), value1->detailTextLabel()->frame().minY());
}

TEST_F(UITableViewTest, AValue1LabelWithoutTextGivesItsRoomToTheOther) {
    // 300 points of text between the margins, left of the accessory's room.
    struct Case {
        std::string title;
        std::string detail;
        double titleWidth;
    };
    // The width goes to whichever label has text: 300 and 0, or 0 and 300. With both filled, or
    // both empty, they share it as 150 and 150.
    for (const Case& c : {Case{"编辑部门分支和成员", "", 300}, Case{"", "33335", 0}, Case{"名称", "组织1", 150}, Case{"", "", 150}}) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
        // Wider by the accessory's room, so that the content is still 320 wide and 300 is left
        // between the margins.
        cell->setFrame(makeRect(0, 0, 320 + UITableViewCell::kAccessoryWidth, 44));
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
        cell->textLabel()->setText(c.title);
        cell->detailTextLabel()->setText(c.detail);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel()->frame(), makeRect(UITableViewCell::kMargin, 0, c.titleWidth, 44)) << c.title << c.detail;
        // The detail label starts where the title ends, and the two widths add up to 300.
        EXPECT_EQ(cell->detailTextLabel()->frame(),
                  makeRect(UITableViewCell::kMargin + c.titleWidth, 0, 300 - c.titleWidth, 44))
            << c.title << c.detail;
    }
}

}  // namespace
}  // namespace quenta

namespace quenta {
namespace {

TEST_F(UITableViewTest, TheSectionIndexStaysAtTheRightEdgeAndATappedTitleBringsItsSectionUp) {
    content.rows = {10, 10, 10};
    // The search entry comes first, so the position of a title is one ahead of its section: "C" is
    // entry 3 and section 2.
    std::vector<std::string> titles{UITableViewIndex::kSearch, "A", "B", "C"};
    std::vector<std::pair<std::string, int>> asked;
    content.source->sectionIndexTitlesForTableView = [&](UITableView&) { return titles; };
    content.source->sectionForSectionIndexTitle = [&](UITableView&, const std::string& title, int index) {
        asked.emplace_back(title, index);
        // The search entry at 0 gives -1, which names no section and must leave the table where it
        // is.
        return index - 1;
    };
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_TRUE(table->sectionIndex());
    EXPECT_EQ(table->sectionIndex()->titles(), titles);

    ASSERT_TRUE(driver().tap(*table->sectionIndex()->buttonAt(3)));
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"C", 3}}));
    // Three sections of 440 points make 1320, so section 2 starts at 880, which is also the
    // largest offset; it can just reach the top.
    EXPECT_EQ(table->contentOffset().y, table->rectForHeaderInSection(2).minY());
    // The index lies in the scrolled content, so its y must follow the offset for it to stay still
    // on the screen.
    EXPECT_EQ(table->sectionIndex()->frame(), makeRect(320 - UITableViewIndex::kWidth, table->contentOffset().y,
                                                       UITableViewIndex::kWidth, 440));
    ASSERT_TRUE(driver().tap(*table->sectionIndex()->buttonAt(2)));
    EXPECT_EQ(table->contentOffset().y, table->rectForHeaderInSection(1).minY());
    ASSERT_TRUE(driver().tap(*table->sectionIndex()->buttonAt(0)));  // no section: the table stays
    EXPECT_EQ(table->contentOffset().y, table->rectForHeaderInSection(1).minY());

    // The callback holds titles by reference, so the reload sees the emptied list and takes the
    // index away.
    titles.clear();
    table->reloadData();
    EXPECT_FALSE(table->sectionIndex());
}

TEST_F(UITableViewTest, AHeaderViewAnsweredAsNoneGivesTheTitleItsView) {
    content.rows = {1};
    content.source->titleForHeaderInSection = [](UITableView&, int) -> std::optional<std::string> { return "A"; };
    // A null view from the delegate counts as no answer, so the title from the data source must
    // still get a view of its own.
    content.delegate->viewForHeaderInSection = [](UITableView&, int) { return std::shared_ptr<UIView>(); };
    table->reloadData();
    table->setContentOffset({0, 0}, false);
    table->layoutIfNeeded();
    EXPECT_TRUE(test::findViewWithText(table, "A"));
}

}  // namespace
}  // namespace quenta
