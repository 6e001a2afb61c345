#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using Heights = std::vector<std::vector<double>>;  // one list of row heights per section

// A data source over row heights, counting the heights the table asks for.
struct Rows {
    Heights heights;
    int heightsAsked = 0;
    std::vector<NSIndexPath> cellsAsked;
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate = std::make_shared<UITableViewDelegate>();

    Rows() {
        source->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(heights.size()); };
        source->numberOfRowsInSection = [this](UITableView&, int s) { return static_cast<int>(heights.at(s).size()); };
        source->titleForHeaderInSection = [](UITableView&, int s) -> std::optional<std::string> {
            return "section " + std::to_string(s);
        };
        source->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath at) {
            cellsAsked.push_back(at);
            auto cell = table.dequeueReusableCellWithIdentifier("row");
            return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "row");
        };
        delegate->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath at) {
            ++heightsAsked;
            return heights.at(at.section).at(at.row);
        };
        delegate->heightForFooterInSection = [](UITableView&, int) { return 5.0; };
    }
    void attach(UITableView& table) {
        table.setDataSource(source);
        table.setTableDelegate(delegate);
    }
};

class UITableViewRowChangesTest : public test::ScreenTest {
protected:
    UITableViewRowChangesTest() {
        window->makeKeyAndVisible();
        window->addSubview(table);
        rows.attach(*table);
    }

    // The geometry of a table measured from scratch over rows of the given heights, scrolled to the
    // same place: rows, headers, footers, the rows hit by a point in each and the rows in view.
    void expectSameGeometryAsAFreshTable(const UITableView& changed, const Heights& heights, const std::string& label) {
        Rows answered;
        answered.heights = heights;
        auto fresh = std::make_shared<UITableView>(changed.frame());
        window->addSubview(fresh);
        answered.attach(*fresh);
        fresh->reloadData();
        fresh->setContentOffset(changed.contentOffset());
        ASSERT_EQ(changed.numberOfSections(), fresh->numberOfSections()) << label;
        EXPECT_EQ(changed.contentSize(), fresh->contentSize()) << label;
        for (int s = 0; s < fresh->numberOfSections(); ++s) {
            ASSERT_EQ(changed.numberOfRowsInSection(s), fresh->numberOfRowsInSection(s)) << label;
            EXPECT_EQ(changed.rectForHeaderInSection(s), fresh->rectForHeaderInSection(s)) << label << " s" << s;
            EXPECT_EQ(changed.rectForFooterInSection(s), fresh->rectForFooterInSection(s)) << label << " s" << s;
            for (int r = 0; r < fresh->numberOfRowsInSection(s); ++r) {
                const Rect row = fresh->rectForRowAtIndexPath({s, r});
                EXPECT_EQ(changed.rectForRowAtIndexPath({s, r}), row) << label << " " << s << "." << r;
                for (const double y : {row.minY(), row.center().y}) {
                    EXPECT_EQ(changed.indexPathForRowAtPoint({10, y}), fresh->indexPathForRowAtPoint({10, y}))
                        << label << " " << s << "." << r << " at " << y;
                }
            }
        }
        EXPECT_EQ(changed.indexPathsForVisibleRows(), fresh->indexPathsForVisibleRows()) << label;
        for (const auto& cell : changed.visibleCells()) {
            const auto at = changed.indexPathForCell(*cell);
            ASSERT_TRUE(at) << label;
            EXPECT_EQ(cell->frame(), changed.rectForRowAtIndexPath(*at)) << label;
        }
        fresh->removeFromSuperview();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 440));
    Rows rows;
};

enum class Change { insert, remove, reload };

struct Case {
    std::string label;
    Heights before;
    Change change;
    std::vector<NSIndexPath> paths;
    Heights after;
    int heightsAsked;  // by the change alone
};

TEST_F(UITableViewRowChangesTest, EachChangeMeasuresOnlyItsRowsAndPlacesTheRestAsAFullMeasureWould) {
    const std::vector<Case> cases = {
        {"insert first", {{40, 50, 60}, {70}}, Change::insert, {{0, 0}}, {{30, 40, 50, 60}, {70}}, 1},
        {"insert middle", {{40, 50, 60}, {70}}, Change::insert, {{0, 2}}, {{40, 50, 30, 60}, {70}}, 1},
        {"insert last", {{40, 50, 60}, {70}}, Change::insert, {{1, 1}}, {{40, 50, 60}, {70, 30}}, 1},
        {"insert across sections", {{40, 50}, {70}}, Change::insert, {{0, 0}, {0, 2}, {1, 1}},
         {{30, 40, 30, 50}, {70, 30}}, 3},
        {"insert into an empty section", {{}, {70}}, Change::insert, {{0, 0}}, {{30}, {70}}, 1},
        {"delete first", {{40, 50, 60}, {70}}, Change::remove, {{0, 0}}, {{50, 60}, {70}}, 0},
        {"delete middle", {{40, 50, 60}, {70}}, Change::remove, {{0, 1}}, {{40, 60}, {70}}, 0},
        {"delete last", {{40, 50, 60}, {70}}, Change::remove, {{1, 0}}, {{40, 50, 60}, {}}, 0},
        {"delete across sections", {{40, 50, 60}, {70, 80}}, Change::remove, {{1, 1}, {0, 0}, {0, 2}},
         {{50}, {70}}, 0},
        {"reload middle", {{40, 50, 60}, {70}}, Change::reload, {{0, 1}}, {{40, 90, 60}, {70}}, 1},
        {"reload across sections", {{40, 50, 60}, {70}}, Change::reload, {{1, 0}, {0, 2}}, {{40, 50, 10}, {20}}, 2},
        {"insert into an empty table", {}, Change::insert, {{0, 0}}, {}, 0},
        {"delete from an empty table", {}, Change::remove, {{0, 0}}, {}, 0},
    };
    for (const auto& c : cases) {
        rows.heights = c.before;
        table->reloadData();
        rows.heights = c.after;
        rows.heightsAsked = 0;
        switch (c.change) {
            case Change::insert: table->insertRowsAtIndexPaths(c.paths, UITableView::RowAnimation::fade); break;
            case Change::remove: table->deleteRowsAtIndexPaths(c.paths, UITableView::RowAnimation::fade); break;
            case Change::reload: table->reloadRowsAtIndexPaths(c.paths, UITableView::RowAnimation::fade); break;
        }
        EXPECT_EQ(rows.heightsAsked, c.heightsAsked) << c.label;
        expectSameGeometryAsAFreshTable(*table, rows.heights, c.label);
    }
}

struct OneHeightCase {
    std::string label;
    double measuredHeight;  // the table's row height at the first measure
    std::vector<int> before;  // rows per section
    double offset;  // where the table is scrolled before the change
    double rowHeight;  // the table's row height at the change
    Change change;
    std::vector<NSIndexPath> paths;
    Heights after;
};

Heights rowsOf(double height, std::vector<int> counts) {
    Heights heights;
    for (const int count : counts) heights.emplace_back(static_cast<size_t>(count), height);
    return heights;
}

// Without a height asked per row every row has the table's row height: the rows are placed, hit,
// shown and changed as rows answering that height one by one would be, and rows that come after
// the row height changed keep the height they came with.
TEST_F(UITableViewRowChangesTest, RowsOfTheTablesOneHeightArePlacedAndChangedAsRowsAnsweringIt) {
    rows.delegate->heightForRowAtIndexPath = nullptr;
    const std::vector<OneHeightCase> cases = {
        {"insert middle", 44, {3, 1}, 0, 44, Change::insert, {{0, 1}}, rowsOf(44, {4, 1})},
        {"insert at a section's end", 44, {2, 1}, 0, 44, Change::insert, {{1, 1}}, rowsOf(44, {2, 2})},
        {"delete across sections", 44, {3, 2}, 0, 44, Change::remove, {{1, 1}, {0, 0}}, rowsOf(44, {2, 1})},
        {"reload", 44, {3, 1}, 0, 44, Change::reload, {{0, 2}}, rowsOf(44, {3, 1})},
        {"insert after the height changed", 44, {3, 1}, 0, 30, Change::insert, {{0, 1}},
         {{44, 30, 44, 44}, {44}}},
        {"reload after the height changed", 44, {3, 2}, 0, 60, Change::reload, {{1, 0}},
         {{44, 44, 44}, {60, 44}}},
        {"insert into an empty section after the height changed", 44, {0, 2}, 0, 30, Change::insert, {{0, 0}},
         {{30}, {44, 44}}},
        {"rows of no height", 0, {3, 1}, 0, 0, Change::insert, {{0, 1}}, rowsOf(0, {4, 1})},
        {"thousands of rows scrolled far down", 44, {2000}, 40000, 44, Change::remove, {{0, 0}, {0, 1500}},
         rowsOf(44, {1998})},
    };
    for (const auto& c : cases) {
        rows.heights = rowsOf(c.measuredHeight, c.before);
        table->setRowHeight(c.measuredHeight);
        table->reloadData();
        table->setContentOffset({0, c.offset});
        table->setRowHeight(c.rowHeight);
        rows.heights = c.after;  // the counts
        switch (c.change) {
            case Change::insert: table->insertRowsAtIndexPaths(c.paths, UITableView::RowAnimation::fade); break;
            case Change::remove: table->deleteRowsAtIndexPaths(c.paths, UITableView::RowAnimation::fade); break;
            case Change::reload: table->reloadRowsAtIndexPaths(c.paths, UITableView::RowAnimation::fade); break;
        }
        expectSameGeometryAsAFreshTable(*table, c.after, c.label);
    }
}

TEST_F(UITableViewRowChangesTest, CellsInViewMoveWithTheirRowsAndTheSelectionFollows) {
    rows.heights = {{44, 44, 44, 44}};
    table->reloadData();
    table->selectRowAtIndexPath({0, 2}, false, UITableView::ScrollPosition::none);
    const auto second = table->cellForRowAtIndexPath({0, 1});

    rows.heights = {{20, 44, 44, 44, 44}};
    table->insertRowsAtIndexPaths({{0, 0}}, UITableView::RowAnimation::top);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), second);
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 3}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0}));  // the new row in view has its cell

    // A reloaded row is asked for a fresh cell; the others keep theirs.
    rows.heights[0][4] = 60;
    rows.cellsAsked.clear();
    table->reloadRowsAtIndexPaths({{0, 4}}, UITableView::RowAnimation::none);
    EXPECT_EQ(rows.cellsAsked, (std::vector<NSIndexPath>{{0, 4}}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), second);

    rows.heights = {{44, 44, 60}};
    table->deleteRowsAtIndexPaths({{0, 0}, {0, 1}}, UITableView::RowAnimation::fade);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), second);
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 1}));
    EXPECT_EQ(table->visibleCells().size(), 3u);
    expectSameGeometryAsAFreshTable(*table, rows.heights, "after the three changes");
}

TEST_F(UITableViewRowChangesTest, CountsThatDoNotMatchTheChangeMeasureTheWholeTable) {
    rows.heights = {{44, 44, 44}};
    table->reloadData();
    rows.heights = {{44, 44, 44, 30, 30}};  // two rows came, one is announced
    rows.heightsAsked = 0;
    table->insertRowsAtIndexPaths({{0, 3}}, UITableView::RowAnimation::fade);
    EXPECT_EQ(rows.heightsAsked, 5);
    expectSameGeometryAsAFreshTable(*table, rows.heights, "two rows for one");

    rows.heights = {{44}};  // out-of-range rows are ignored, and the counts still disagree
    table->deleteRowsAtIndexPaths({{0, 4}, {0, 9}}, UITableView::RowAnimation::fade);
    expectSameGeometryAsAFreshTable(*table, rows.heights, "four rows gone, one announced");
}

// With estimated heights a table asks the heights of the rows it shows only: a scroll to the last
// row measures the rows that end in view, a scroll up those that come into it, and a row settling
// above the rows already in view, or a row out of view above them reloaded, moves nothing in view.
TEST_F(UITableViewRowChangesTest, EstimatedRowsAreMeasuredAsTheyComeIntoViewAndMoveNothingInView) {
    constexpr int kRows = 200;
    rows.heights = {std::vector<double>(kRows, 100)};
    std::set<int> measured;  // the rows whose own heights the table asked
    const auto counting = rows.delegate->heightForRowAtIndexPath;
    rows.delegate->heightForRowAtIndexPath = [&](UITableView& table, NSIndexPath at) {
        measured.insert(at.row);
        return counting(table, at);
    };
    const auto inView = [&] {
        std::set<int> shown;
        for (const auto& at : table->indexPathsForVisibleRows()) shown.insert(at.row);
        return shown;
    };
    rows.delegate->estimatedHeightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 60.0; };
    table->reloadData();
    table->scrollToRowAtIndexPath({0, kRows - 1}, UITableView::ScrollPosition::bottom, false);
    const double height = table->bounds().size.height;
    EXPECT_EQ(table->rectForRowAtIndexPath({0, kRows - 1}).maxY(), table->contentOffset().y + height)
            << "the last row is not at the bottom";
    EXPECT_EQ(measured, inView()) << "measured rows out of view";
    for (const auto& at : table->indexPathsForVisibleRows()) EXPECT_EQ(table->rectForRowAtIndexPath(at).size.height, 100);

    // A row in view keeps its place on screen while the rows above it come into view and settle.
    const NSIndexPath watched = table->indexPathsForVisibleRows().front();
    const auto onScreen = [&] { return table->rectForRowAtIndexPath(watched).minY() - table->contentOffset().y; };
    const double before = onScreen();
    measured.clear();
    table->setContentOffset({0, table->contentOffset().y - 250}, false);
    EXPECT_EQ(onScreen(), before + 250);
    // Rows that came into view at their estimates may settle above it: 250 points hold five of them.
    ASSERT_FALSE(measured.empty());
    EXPECT_GE(*measured.begin(), *inView().begin() - 5);
    EXPECT_LE(*measured.rbegin(), *inView().rbegin());
    EXPECT_EQ(table->rectForRowAtIndexPath(table->indexPathsForVisibleRows().front()).size.height, 100);

    // A row far above the view whose height changes (its model came) moves nothing in view.
    const double place = onScreen();
    rows.heights[0][10] = 300;
    rows.delegate->estimatedHeightForRowAtIndexPath = [&](UITableView&, NSIndexPath at) {
        return at.row == 10 ? 300.0 : 60.0;
    };
    table->reloadRowsAtIndexPaths({{0, 10}}, UITableView::RowAnimation::none);
    EXPECT_EQ(onScreen(), place);
}

}  // namespace
}  // namespace quenta
