#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/TableRowTops.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UITableViewIndex.h"

namespace quenta {

// A scroll view of rows in sections, plain or grouped. The data source and the delegate are not
// retained. reloadData asks for the counts and for the height of every row and section at once,
// places the rows from the table header view down to the table footer view and sets the content
// size from the heights; cells exist only for the rows in view: a row scrolled out of view hands
// its cell to the reuse pool of its identifier, where dequeueReusableCellWithIdentifier finds it.
// Counts and heights that are negative or not numbers read as 0.
// With estimated heights (UITableViewDelegate::estimatedHeightForRowAtIndexPath) rows are measured
// by their estimates and a row's own height is asked when it comes into view (reloadData places the
// cells at the next scroll, layout or main-loop turn, or when they are asked for, so a scroll that
// follows it measures only where it ends): a row above the first row in view that kept its height moves the content offset
// by its change, so what the person looks at stays in place; with no such row, the bottom of a view
// resting at the content's end stays there. A row out of view that a reload changes moves the
// offset likewise when it lies above the view. Main thread only.
class UITableView : public UIScrollView {
public:
    enum class Style { plain, grouped };
    enum class ScrollPosition { none, top, middle, bottom };
    enum class RowAnimation { fade, right, left, top, bottom, none, middle };
    enum class SeparatorStyle { none, singleLine, singleLineEtched };

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainSectionHeaderHeight = 22;
    static constexpr double kGroupedSectionSpacing = 10;
    // The platform's own title in the application's language.
    static constexpr const char* kDefaultDeleteTitle = "删除";

    explicit UITableView(Rect frame = {}, Style style = Style::plain);
    ~UITableView() override;

    Style style() const { return style_; }
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<UITableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    void setTableDelegate(std::weak_ptr<UITableViewDelegate> delegate) { tableDelegate_ = std::move(delegate); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    // Used when the delegate gives no height: in a plain table for sections with a title or a view,
    // in a grouped one for every section.
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style) {
        separatorStyle_ = style;
        setNeedsDisplay();
    }
    std::optional<UIColor> separatorColor;
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Above the first section and below the last, as wide as the table, with their own heights.
    const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    void reloadData();
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;  // 0 out of range

    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The cell of a row in view; null otherwise.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath) const;
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(Point point) const;
    // The cells in view, top to bottom.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleRows() const;

    // In the table's content; an empty rectangle for a row out of range.
    Rect rectForRowAtIndexPath(NSIndexPath indexPath) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    // Brings the row to the position (none: as little as needed), kept inside the content. A row
    // out of range is ignored.
    void scrollToRowAtIndexPath(NSIndexPath indexPath, ScrollPosition position, bool animated);
    // The index strip the data source's titles make, pinned to the right edge of the view; null
    // while there are no titles. A tapped title brings its section's header to the top.
    const std::shared_ptr<UITableViewIndex>& sectionIndex() const { return sectionIndex_; }

    // Selection in code tells the delegate nothing.
    bool allowsSelection = true;
    bool allowsSelectionDuringEditing = false;
    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(NSIndexPath indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(NSIndexPath indexPath, bool animated);

    bool isEditing() const { return editing_; }
    // Ends a swipe's delete confirmation; the cells in view are laid out again.
    void setEditing(bool editing, bool animated);
    // A person's swipe across a row: when the row may be deleted, its cell shows the delete
    // confirmation button (the delegate's title, else kDefaultDeleteTitle); pressing it hands the
    // deletion to the data source's commitEditingStyle. Answers whether the button shows.
    bool swipeRow(NSIndexPath indexPath);
    // The same confirmation offered by a row's delete control while the table is editing.
    bool offerDeletion(NSIndexPath indexPath);
    std::optional<NSIndexPath> indexPathShowingDeleteConfirmation() const { return swiped_; }

    // Rows added to, gone from or changed in the data source. Only those rows are measured: the
    // rows, footers and sections after them move by the difference, and the table keeps its place.
    // Inserted rows are named by their places after the change, deleted and reloaded rows by their
    // places before it; rows out of range are ignored. When the data source's counts do not match
    // the change, the whole table is measured again.
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, RowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, RowAnimation animation);

    void layoutSubviews() override;

    // From the cells: a tap ended on one of them at the point (in the table's content). It selects
    // the row under that point: a reload while the finger was down may have given the pressed cell
    // to another row, or to none.
    void userTappedCell(UITableViewCell& cell, Point point);

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        double headerTop = 0;
        double headerHeight = 0;
        TableRowTops rowTops;  // one past the last row: the top of the footer
        double footerHeight = 0;
        double footerBottom() const { return rowTops.end() + footerHeight; }
    };

    bool validIndexPath(NSIndexPath indexPath) const;
    // A section header's or footer's height: the delegate's answer, else the default height where
    // the style shows one.
    double sectionViewHeight(int section, bool header, const std::shared_ptr<UITableViewDataSource>& source,
                             const std::shared_ptr<UITableViewDelegate>& delegate);
    void measure();
    // The row's height as measured: its estimate with estimated heights, else its height.
    double rowHeightAt(NSIndexPath indexPath, const UITableViewDelegate* delegate);
    bool estimatesHeights(const UITableViewDelegate* delegate) const;
    // With estimated heights: asks the row its own height and answers how much it changed.
    double settleRow(NSIndexPath indexPath, const UITableViewDelegate& delegate);
    // Settles the rows in view until none changes, keeping what is in view in place.
    void settleRowsInView();
    // Settles the row and the rows above it as far as `above` reaches up from its bottom, and the
    // rows below it as far as `below` reaches down from its top.
    void settleAround(NSIndexPath indexPath, double above, double below);
    // The rows between two heights of the content, top to bottom.
    std::vector<NSIndexPath> rowsBetween(double top, double bottom) const;
    // Places a tile that reloadData left for later (with estimated heights).
    void tileIfPending() const;
    // Replaces `removed` rows of the section from `first` on with rows of the given heights; what
    // follows in the table moves by the difference.
    void spliceRows(int section, int first, int removed, std::span<const double> heights);
    // Whether the data source's counts are the table's after `rowsPerChange` rows came (or went, when
    // negative) at each of the sorted index paths.
    bool dataSourceCountsMatch(const std::vector<NSIndexPath>& changed, int rowsPerChange) const;
    // Gives the cells in view and the selection from the first changed row on their rows after the
    // change (none: the row went).
    void moveRows(NSIndexPath firstChanged, const std::function<std::optional<NSIndexPath>(NSIndexPath)>& newPath);
    // After rows changed in place: the content size, the frames of the rows and section views from
    // the first changed row on, and the cells in view.
    void placeChangedRows(NSIndexPath firstChanged);
    void placeTableViews();
    void updateSectionIndex();
    void placeSectionIndex();
    void sectionIndexTapped(int index);
    // Makes cells and section views for what is in view and recycles the rest.
    void tile();
    void tileSectionViews(const Rect& visible);
    std::shared_ptr<UIView> makeSectionView(int section, bool header);
    void recycle(const NSIndexPath& indexPath);
    void recycleAll();
    void endSwipe();
    bool canDeleteRow(NSIndexPath indexPath) const;
    // Whether the row, while editing, is indented for a delete control: it may be edited, in the
    // delete style.
    bool showsDeleteControl(NSIndexPath indexPath) const;
    void commitDeletion(NSIndexPath indexPath);
    void userSelected(NSIndexPath indexPath);

    Style style_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    std::shared_ptr<UITableViewIndex> sectionIndex_;

    std::vector<Section> sections_;
    double contentHeight_ = 0;
    bool measured_ = false;
    bool tilePending_ = false;
    bool settling_ = false;
    bool rowsSettled_ = false;  // since the cells in view were last placed
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
    std::map<std::pair<int, bool>, std::shared_ptr<UIView>> sectionViews_;  // (section, is header)
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusePool_;
    std::optional<NSIndexPath> selected_;
    std::optional<NSIndexPath> swiped_;
    bool editing_ = false;
};

}  // namespace quenta
