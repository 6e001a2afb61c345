/*
 * Turns the data source's counts and the delegate's heights into a stack of sections and rows, and
 * keeps cells only for rows in view. measure() fills sections_ and contentHeight_; tile() compares
 * the visible band with visible_, recycles cells that left it and asks the data source for those
 * that came in. Scrolling and layout both lead to tile(). With estimated heights, rows get their
 * real heights when they come into view or are scrolled to. Inserts, deletes and row reloads patch
 * the measured places, and fall back to reloadData() when the data source's counts disagree.
 */
#include "Platform/UIKit/UITableView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/MainThreadCheck.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

namespace {

// Row places are running sums, so a single NaN or infinite height would spoil the place of all
// that lies below it. Such values and negative ones count as 0.
double literalHeight(double height) { return std::isfinite(height) && height > 0 ? height : 0; }
int literalCount(int count) { return count > 0 ? count : 0; }
// Heights closer than this are the same row height.
constexpr double kSameHeight = 1e-6;
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A section's title: dark text inset from both edges, on a light band in a plain table (its
// header floats over rows) and on the table's own background in a grouped one.
// A grouped header with a title and no height of its own: the title's line and room around it.
constexpr double kGroupedTitleHeaderHeight = 40;

std::shared_ptr<UIView> makeTitleView(const std::string& title, bool grouped) {
    constexpr double kInset = 15;
    constexpr Size kNominal{320, 30};  // the label keeps its insets as the view is sized
    auto view = std::make_shared<UIView>(makeRect(0, 0, kNominal.width, kNominal.height));
    if (!grouped) view->setBackgroundColor(UIColor::rgba(0.93, 0.94, 0.96));
    auto label = std::make_shared<UILabel>(makeRect(kInset, 0, kNominal.width - 2 * kInset, kNominal.height));
    label->setText(title);
    label->setFont(UIFont::boldSystemFontOfSize(grouped ? 17 : 16));
    label->setTextColor(UIColor::rgba(0.3, 0.34, 0.42));
    label->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view->addSubview(label);
    return view;
}

// A grouped table's footer title is a note under its section: regular type, centred, on as many
// lines as it needs; the footer grows to hold them.
constexpr double kNoteInset = 20;
constexpr double kNotePadding = 6;
const UIFont kNoteFont = UIFont::systemFontOfSize(15);

double noteHeight(const std::string& note, double width) {
    // The text wraps 20 points in from both sides and gets 6 points above and below: at width 320
    // it wraps at 280, and text 36 points high gives 48. Measuring the footer and building its
    // view both use this, so the room and the label agree.
    return sizeWithFont(note, kNoteFont, {std::max(0.0, width - 2 * kNoteInset), 1e6}).height + 2 * kNotePadding;
}

std::shared_ptr<UIView> makeNoteView(const std::string& note, double width) {
    const double height = noteHeight(note, width);
    auto view = std::make_shared<UIView>(makeRect(0, 0, width, height));
    auto label = std::make_shared<UILabel>(makeRect(kNoteInset, kNotePadding, std::max(0.0, width - 2 * kNoteInset),
                                                    height - 2 * kNotePadding));
    label->setText(note);
    label->setFont(kNoteFont);
    label->setTextColor(UIColor::rgba(0.3, 0.34, 0.42));
    label->setTextAlignment(UITextAlignment::center);
    label->setNumberOfLines(0);
    label->setBackgroundColor(std::nullopt);
    label->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view->addSubview(label);
    return view;
}

}  // namespace

UITableView::UITableView(Rect frame, Style style)
    : UIScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == Style::plain ? kPlainSectionHeaderHeight : kGroupedSectionSpacing),
      sectionFooterHeight_(style == Style::plain ? kPlainSectionHeaderHeight : kGroupedSectionSpacing) {
    setAlwaysBounceVertical(true);
}

UITableView::~UITableView() = default;

// Only stored: rows already measured keep their height until they are reloaded or the table is
// measured again.
void UITableView::setRowHeight(double height) { rowHeight_ = literalHeight(height); }
void UITableView::setSectionHeaderHeight(double height) { sectionHeaderHeight_ = literalHeight(height); }
void UITableView::setSectionFooterHeight(double height) { sectionFooterHeight_ = literalHeight(height); }

void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it behind the cells and section views.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    placeTableViews();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The rows start below this view, at the height its bounds have when measured, so a measured
    // table must be measured again. Before the first measure there is nothing to redo, as
    // layoutSubviews will call reloadData().
    if (measured_) reloadData();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (measured_) reloadData();
}

int UITableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return sections_[section].rowTops.rows();
}

bool UITableView::validIndexPath(NSIndexPath indexPath) const {
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

// The delegate's own height wins, even when it is 0. Otherwise a grouped table gives the default
// spacing even without a title, grown to fit a title or note unless the delegate supplies views. A
// plain table gives the default height only when there is a title with text or a view callback,
// and 0 otherwise. Both source and delegate must be non-null.
double UITableView::sectionViewHeight(int section, bool header, const std::shared_ptr<UITableViewDataSource>& source,
                                      const std::shared_ptr<UITableViewDelegate>& delegate) {
    const auto& heightFor = header ? delegate->heightForHeaderInSection : delegate->heightForFooterInSection;
    if (heightFor) return literalHeight(heightFor(*this, section));
    const double defaultHeight = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    const auto& titleFor = header ? source->titleForHeaderInSection : source->titleForFooterInSection;
    if (style_ == Style::grouped) {
        if (header) {
            const bool titled = titleFor && !delegate->viewForHeaderInSection && hasText(titleFor(*this, section));
            return titled ? std::max(defaultHeight, kGroupedTitleHeaderHeight) : defaultHeight;
        }
        const auto note = !titleFor || delegate->viewForFooterInSection ? std::nullopt : titleFor(*this, section);
        return hasText(note) ? std::max(defaultHeight, noteHeight(*note, bounds().size.width)) : defaultHeight;
    }
    const auto& viewFor = header ? delegate->viewForHeaderInSection : delegate->viewForFooterInSection;
    return (titleFor && hasText(titleFor(*this, section))) || viewFor ? defaultHeight : 0;
}

// Walks down the table with y as the running bottom edge. With a table header of 100, a section
// header of 30 and three rows of 44, the section header lies at 100, the rows at 130, 174 and 218,
// and the footer at 262. This asks the delegate for a height per row when it has a height
// callback, and builds no cells.
void UITableView::measure() {
    // Rows of the table's one height are measured by their count; rows of their own heights are
    // written into the storage of the last measure: a search's results table is measured again on
    // every keystroke, and a fresh buffer for thousands of rows costs more than filling it.
    std::vector<Section> previous = std::move(sections_);
    sections_.clear();
    const auto source = dataSource();
    auto delegate = tableDelegate();
    // The empty delegate lets sectionViewHeight test callbacks without checking the pointer first.
    if (!delegate) delegate = std::make_shared<UITableViewDelegate>();  // answers nothing
    double y = tableHeaderView_ ? tableHeaderView_->bounds().size.height : 0;
    const int sectionCount = !source ? 0
                             : source->numberOfSectionsInTableView ? literalCount(source->numberOfSectionsInTableView(*this))
                                                                   : 1;
    sections_.reserve(static_cast<size_t>(sectionCount));
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        if (static_cast<size_t>(s) < previous.size()) section.rowTops = std::move(previous[static_cast<size_t>(s)].rowTops);
        section.headerTop = y;
        section.headerHeight = sectionViewHeight(s, true, source, delegate);
        y += section.headerHeight;
        const int rows = source->numberOfRowsInSection ? literalCount(source->numberOfRowsInSection(*this, s)) : 0;
        if (delegate->heightForRowAtIndexPath || delegate->estimatedHeightForRowAtIndexPath) {
            section.rowTops.startVaried(y, rows);
            for (int r = 0; r < rows; ++r) section.rowTops.addRow(rowHeightAt({s, r}, delegate.get()));
        } else {
            section.rowTops.setUniform(y, rows, rowHeight_);
        }
        y = section.rowTops.end();
        section.footerHeight = sectionViewHeight(s, false, source, delegate);
        y += section.footerHeight;
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y + (tableFooterView_ ? tableFooterView_->bounds().size.height : 0);
    // Set before setContentSize, which can move the offset and so call contentOffsetDidChange;
    // that returns early while the table is unmeasured.
    measured_ = true;
    setContentSize({bounds().size.width, contentHeight_});
}

double UITableView::rowHeightAt(NSIndexPath indexPath, const UITableViewDelegate* delegate) {
    // An estimate is used only when the delegate can also give the real height later; with
    // estimates alone the rows have rowHeight_.
    if (estimatesHeights(delegate)) return literalHeight(delegate->estimatedHeightForRowAtIndexPath(*this, indexPath));
    if (!delegate || !delegate->heightForRowAtIndexPath) return rowHeight_;
    return literalHeight(delegate->heightForRowAtIndexPath(*this, indexPath));
}

bool UITableView::estimatesHeights(const UITableViewDelegate* delegate) const {
    return delegate && delegate->estimatedHeightForRowAtIndexPath && delegate->heightForRowAtIndexPath;
}

// Replaces a row's estimated height with its real one and returns the growth, negative when it
// shrinks. An estimate of 44 with a real height of 60 returns 16 and moves all below by 16. Cells
// are not moved here: rowsSettled_ tells tile() to do that.
double UITableView::settleRow(NSIndexPath indexPath, const UITableViewDelegate& delegate) {
    const auto& tops = sections_[indexPath.section].rowTops;
    const double now = tops[indexPath.row + 1] - tops[indexPath.row];
    const double height = literalHeight(delegate.heightForRowAtIndexPath(*this, indexPath));
    // Tops are kept as places, so a height read back from them may differ in its last bits.
    if (std::abs(height - now) < kSameHeight) return 0;
    spliceRows(indexPath.section, indexPath.row, 1, {&height, 1});
    rowsSettled_ = true;
    return height - now;
}

// Gives the rows that overlap the band from top to bottom, in ascending order, which tile() relies
// on for its binary search. With rows of 44 starting at 0, the band 100 to 300 gives rows 2 (88 to
// 132) to 6 (264 to 308). Sections that end above the band are skipped by binary search, and rows
// of no height are left out, so no cell is asked for them.
std::vector<NSIndexPath> UITableView::rowsBetween(double top, double bottom) const {
    std::vector<NSIndexPath> rows;
    const auto firstSection = std::partition_point(sections_.begin(), sections_.end(),
                                                   [top](const Section& s) { return s.footerBottom() <= top; });
    for (auto it = firstSection; it != sections_.end() && it->headerTop < bottom; ++it) {
        const int section = static_cast<int>(it - sections_.begin());
        const auto& tops = it->rowTops;
        for (int row = tops.firstRowEndingBelow(top); row < tops.rows() && tops[row] < bottom; ++row) {
            if (tops[row + 1] > tops[row]) rows.push_back({section, row});
        }
    }
    return rows;
}

// Gives the rows in view their real heights, pass by pass, since rows that shrink let others in
// and these may be estimates too. It stops at the first pass that changes nothing. settling_ keeps
// tile() from running in between, when the offset or content size set here would lead back to it.
void UITableView::settleRowsInView() {
    const auto delegate = tableDelegate();
    if (!estimatesHeights(delegate.get())) return;
    settling_ = true;
    // Each pass leaves the rows it asked at their own heights, so the passes end.
    for (;;) {
        const Rect visible = bounds();
        const double lowest = -contentInset().top;
        const double highest = std::max(lowest, contentHeight_ + contentInset().bottom - visible.size.height);
        // The second comparison leaves out content too short to scroll, where the top and the end
        // are the same offset.
        const bool atEnd = visible.minY() >= highest && visible.minY() > lowest;
        bool changed = false, anchored = false;
        double above = 0, all = 0;
        for (const NSIndexPath& row : rowsBetween(visible.minY(), visible.maxY())) {
            const double delta = settleRow(row, *delegate);
            changed |= delta != 0;
            // The first row that already had its real height is the anchor; only growth above it
            // has to be made up for.
            if (delta == 0) anchored = true;
            else if (!anchored) above += delta;
            all += delta;
        }
        if (!changed) break;
        // Chooses what stays still on screen. If the first two rows grow by 10 and 5 and the third
        // was already settled, the offset moves by 15 and the third stays put. With no settled row
        // in view, a table scrolled to its end keeps its end in place, and otherwise the offset
        // stays as it is.
        const double shift = anchored ? above : atEnd ? all : 0;
        setContentSize({visible.size.width, contentHeight_});
        if (shift != 0) setContentOffset({contentOffset().x, visible.minY() + shift}, false);
    }
    settling_ = false;
}

// Settles the given row, then its neighbours upwards until they cover `above` points and downwards
// until they cover `below`, the row itself counting towards both. With rows of 44 and 100 points
// wanted below, that is the row and the two after it. The offset is left to the caller,
// scrollToRowAtIndexPath.
void UITableView::settleAround(NSIndexPath indexPath, double above, double below) {
    const auto delegate = tableDelegate();
    if (!estimatesHeights(delegate.get())) return;
    settling_ = true;
    const auto heightOf = [this](NSIndexPath at) {
        const auto& tops = sections_[at.section].rowTops;
        return tops[at.row + 1] - tops[at.row];
    };
    settleRow(indexPath, *delegate);
    double covered = heightOf(indexPath);
    for (NSIndexPath at = indexPath; covered < above;) {
        if (at.row > 0) {
            --at.row;
        } else {
            // Empty sections are stepped over, and running out of sections ends the walk even if
            // the distance is not covered.
            do --at.section;
            while (at.section >= 0 && numberOfRowsInSection(at.section) == 0);
            if (at.section < 0) break;
            at.row = numberOfRowsInSection(at.section) - 1;
        }
        settleRow(at, *delegate);
        covered += heightOf(at);
    }
    covered = heightOf(indexPath);
    for (NSIndexPath at = indexPath; covered < below;) {
        if (at.row + 1 < numberOfRowsInSection(at.section)) {
            ++at.row;
        } else {
            do ++at.section;
            while (at.section < numberOfSections() && numberOfRowsInSection(at.section) == 0);
            if (at.section >= numberOfSections()) break;
            at.row = 0;
        }
        settleRow(at, *delegate);
        covered += heightOf(at);
    }
    setContentSize({bounds().size.width, contentHeight_});
    settling_ = false;
}

void UITableView::tileIfPending() const {
    // Lets const questions about cells be answered from the current measure after a reload that
    // put off its tiling.
    if (tilePending_) const_cast<UITableView&>(*this).tile();
}

void UITableView::placeTableViews() {
    const double width = bounds().size.width;
    if (tableHeaderView_) tableHeaderView_->setFrame(makeRect(0, 0, width, tableHeaderView_->bounds().size.height));
    if (tableFooterView_) {
        const double height = tableFooterView_->bounds().size.height;
        // measure() counted the footer's height into contentHeight_, so the footer starts that
        // much above the end.
        tableFooterView_->setFrame(makeRect(0, contentHeight_ - height, width, height));
    }
    // The bounds move with the content offset, so a frame equal to them keeps the background still
    // on screen.
    if (backgroundView_) backgroundView_->setFrame(bounds());
}

// Starts over from the data source: cells go back to the pool, everything is measured again, and
// the selection survives only if its index path still exists. With real heights the cells are
// placed at once. With estimates this is put off, so that a scroll right after the reload does not
// settle rows at the old offset first.
void UITableView::reloadData() {
    requireMainThread("UITableView::reloadData");
    // Done while visible_ still holds the old cells, as the delete button is found through its
    // row's cell.
    endSwipe();
    recycleAll();
    measure();
    if (selected_ && !validIndexPath(*selected_)) selected_.reset();
    placeTableViews();
    if (const auto delegate = tableDelegate(); estimatesHeights(delegate.get())) {
        // Placed when a scroll that follows does, at the next layout, when asked for, or once the
        // main loop ends this task, whichever comes first.
        if (!tilePending_) {
            // The flag keeps several reloads before the next tiling down to one posted task, and
            // tile() clears it, so a task that comes late finds nothing to do. The weak pointer
            // lets the table go away in the meantime.
            tilePending_ = true;
            RunLoop::main().post([table = std::weak_ptr<UIView>(weak_from_this())] {
                if (const auto shown = std::static_pointer_cast<UITableView>(table.lock())) shown->tileIfPending();
            });
        }
        setNeedsLayout();
    } else {
        tile();
    }
    updateSectionIndex();
}

void UITableView::updateSectionIndex() {
    const auto source = dataSource_.lock();
    std::vector<std::string> titles;
    if (source && source->sectionIndexTitlesForTableView) titles = source->sectionIndexTitlesForTableView(*this);
    // No titles means no index at all, so an index left from an earlier reload is taken away.
    if (titles.empty()) {
        if (sectionIndex_) sectionIndex_->removeFromSuperview();
        sectionIndex_.reset();
        return;
    }
    if (!sectionIndex_) {
        sectionIndex_ = std::make_shared<UITableViewIndex>([this](int index) { sectionIndexTapped(index); });
        addSubview(sectionIndex_);
    }
    sectionIndex_->setTitles(std::move(titles));
    placeSectionIndex();
}

void UITableView::placeSectionIndex() {
    if (!sectionIndex_) return;
    const Rect visible = bounds();
    sectionIndex_->setFrame({visible.maxX() - UITableViewIndex::kWidth, visible.minY(), UITableViewIndex::kWidth,
                             visible.size.height});
    // Cells added while scrolling go on top of earlier subviews, so the index is brought forward
    // again after tiling.
    bringSubviewToFront(sectionIndex_);
}

void UITableView::sectionIndexTapped(int index) {
    const auto source = dataSource_.lock();
    if (!sectionIndex_ || index < 0 || index >= static_cast<int>(sectionIndex_->titles().size())) return;
    // Without a mapping from the data source, the title at position n stands for section n.
    const int section = source && source->sectionForSectionIndexTitle
                            ? source->sectionForSectionIndexTitle(*this, sectionIndex_->titles()[index], index)
                            : index;
    if (section < 0 || section >= numberOfSections()) return;
    const UIEdgeInsets insets = contentInset();
    const double lowest = -insets.top, highest = std::max(lowest, contentHeight_ + insets.bottom - bounds().size.height);
    setContentOffset({contentOffset().x, std::clamp(rectForHeaderInSection(section).minY(), lowest, highest)}, false);
}

// The first layout does the first measure. Later ones keep the measured heights and set the frames
// again, as these take their width from the bounds.
void UITableView::layoutSubviews() {
    if (!measured_) {
        reloadData();
        return;
    }
    for (const auto& [indexPath, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(indexPath));
    for (const auto& [key, view] : sectionViews_) {
        if (view) view->setFrame(key.second ? rectForHeaderInSection(key.first) : rectForFooterInSection(key.first));
    }
    placeTableViews();
    tile();
    placeSectionIndex();
}

void UITableView::contentOffsetDidChange() {
    if (!measured_) return;
    if (backgroundView_) backgroundView_->setFrame(bounds());
    tile();
    placeSectionIndex();
}

// Brings cells and section views in line with the visible band. Real heights are settled first, as
// they decide which rows are in view; then cells that left are recycled, and only then are new
// ones asked for, so the data source can dequeue those just released.
void UITableView::tile() {
    if (!measured_ || settling_) return;
    // Cleared before any callback runs, so a delegate or data source that asks for a cell from
    // within does not start a second tiling through tileIfPending().
    tilePending_ = false;
    settleRowsInView();
    if (rowsSettled_) {
        // Settled rows moved the others: the cells and section views in view move with them.
        rowsSettled_ = false;
        for (const auto& [indexPath, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(indexPath));
        for (const auto& [key, view] : sectionViews_) {
            if (view) view->setFrame(key.second ? rectForHeaderInSection(key.first) : rectForFooterInSection(key.first));
        }
        placeTableViews();
    }
    const Rect visible = bounds();
    const std::vector<NSIndexPath> wanted = rowsBetween(visible.minY(), visible.maxY());
    std::vector<NSIndexPath> gone;
    for (const auto& [indexPath, cell] : visible_) {
        if (!std::binary_search(wanted.begin(), wanted.end(), indexPath)) gone.push_back(indexPath);
    }
    for (const auto& indexPath : gone) recycle(indexPath);

    const auto source = dataSource();
    for (const auto& indexPath : wanted) {
        // Rows that already have a cell are left alone, so scrolling within the same rows asks the
        // data source for nothing.
        if (visible_.count(indexPath) || !source || !source->cellForRowAtIndexPath) continue;
        auto cell = source->cellForRowAtIndexPath(*this, indexPath);
        if (!cell) continue;  // a data source without a cell leaves the row empty
        cell->table_ = std::static_pointer_cast<UITableView>(shared_from_this());
        cell->grouped_ = style_ == Style::grouped;
        // A cell from the pool may come from another row, so editing, delete control, frame and
        // selection are set again for this one.
        cell->editing_ = editing_;
        cell->deletable_ = showsDeleteControl(indexPath);
        cell->setFrame(rectForRowAtIndexPath(indexPath));
        cell->setSelected(selected_ == indexPath, false);
        addSubview(cell);
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        visible_[indexPath] = std::move(cell);
    }
    tileSectionViews(visible);
}

// Does for headers and footers what tile() does for cells, with the section and a header flag as
// the key. These views are built anew when they come back into view; there is no pool for them.
void UITableView::tileSectionViews(const Rect& visible) {
    const auto inView = [&](const Rect& rect) { return rect.size.height > 0 && rect.minY() < visible.maxY() && rect.maxY() > visible.minY(); };
    for (auto it = sectionViews_.begin(); it != sectionViews_.end();) {
        const auto [section, header] = it->first;
        const Rect rect = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
        if (inView(rect)) {
            ++it;
            continue;
        }
        if (it->second) it->second->removeFromSuperview();
        it = sectionViews_.erase(it);
    }
    const auto firstSection = std::partition_point(sections_.begin(), sections_.end(),
                                                   [&](const Section& s) { return s.footerBottom() <= visible.minY(); });
    for (auto it = firstSection; it != sections_.end() && it->headerTop < visible.maxY(); ++it) {
        const int section = static_cast<int>(it - sections_.begin());
        for (const bool header : {true, false}) {
            const Rect rect = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
            if (!inView(rect) || sectionViews_.count({section, header})) continue;
            auto view = makeSectionView(section, header);
            if (view) {
                view->setFrame(rect);
                addSubview(view);
            }
            // A null view is stored too: it records that this header or footer has nothing to
            // show, so it is not asked for again while in view.
            sectionViews_[{section, header}] = std::move(view);
        }
    }
}

// The delegate's view comes first, then a view made from the data source's title; a delegate that
// returns null still gets the title. Null means the space stays empty.
std::shared_ptr<UIView> UITableView::makeSectionView(int section, bool header) {
    if (const auto delegate = tableDelegate()) {
        const auto& viewFor = header ? delegate->viewForHeaderInSection : delegate->viewForFooterInSection;
        if (auto view = viewFor ? viewFor(*this, section) : nullptr) return view;  // none: the title's view
    }
    const auto source = dataSource();
    if (!source) return nullptr;
    const auto& titleFor = header ? source->titleForHeaderInSection : source->titleForFooterInSection;
    const auto title = titleFor ? titleFor(*this, section) : std::nullopt;
    if (!hasText(title)) return nullptr;
    if (style_ == Style::grouped && !header) return makeNoteView(*title, bounds().size.width);
    return makeTitleView(*title, style_ == Style::grouped);
}

void UITableView::recycle(const NSIndexPath& indexPath) {
    const auto found = visible_.find(indexPath);
    if (found == visible_.end()) return;
    auto cell = std::move(found->second);
    // recycleAll passes a reference to the key inside visible_, so indexPath must not be read once
    // this entry is erased.
    visible_.erase(found);
    cell->hideDeleteConfirmation();
    cell->setSelected(false, false);
    cell->removeFromSuperview();
    // A cell without an identifier could not be asked for again, so it is let go and not pooled.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(std::move(cell));
}

void UITableView::recycleAll() {
    while (!visible_.empty()) recycle(visible_.begin()->first);
    for (const auto& [key, view] : sectionViews_) {
        if (view) view->removeFromSuperview();
    }
    sectionViews_.clear();
}

// Takes the cell pooled last under this identifier. Null tells the data source to make a new one.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    const auto pool = reusePool_.find(identifier);
    if (pool == reusePool_.end() || pool->second.empty()) return nullptr;
    auto cell = std::move(pool->second.back());
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(NSIndexPath indexPath) const {
    // After a reload with estimated heights the cells may not be placed yet. A row out of view
    // gives null even when it exists.
    tileIfPending();
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    tileIfPending();
    for (const auto& [indexPath, shown] : visible_) {
        if (shown.get() == &cell) return indexPath;
    }
    return std::nullopt;
}

// Only the y of the point counts. For a section header from 0 to 30 and two rows of 44, a y of 80
// gives row 1, a y of 10 gives none because the first row starts at 30, and a y of 120 gives none
// because the rows end at 118.
std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(Point point) const {
    const auto section = std::partition_point(sections_.begin(), sections_.end(),
                                              [&](const Section& s) { return s.footerBottom() <= point.y; });
    if (section == sections_.end()) return std::nullopt;
    const auto& tops = section->rowTops;
    const int row = tops.firstRowEndingBelow(point.y);
    if (row == tops.rows() || tops[row] > point.y) return std::nullopt;
    return NSIndexPath{static_cast<int>(section - sections_.begin()), row};
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
    tileIfPending();
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    // visible_ is ordered by index path, so the cells come out from top to bottom.
    for (const auto& [indexPath, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const {
    tileIfPending();
    std::vector<NSIndexPath> paths;
    for (const auto& [indexPath, cell] : visible_) paths.push_back(indexPath);
    return paths;
}

Rect UITableView::rectForRowAtIndexPath(NSIndexPath indexPath) const {
    if (!validIndexPath(indexPath)) return {};
    const auto& tops = sections_[indexPath.section].rowTops;
    return makeRect(0, tops[indexPath.row], bounds().size.width, tops[indexPath.row + 1] - tops[indexPath.row]);
}

Rect UITableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    return makeRect(0, sections_[section].headerTop, bounds().size.width, sections_[section].headerHeight);
}

Rect UITableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    return makeRect(0, sections_[section].rowTops.end(), bounds().size.width, sections_[section].footerHeight);
}

// Settles the rows around the target first, since its place and the end of the content depend on
// their heights. For a row from 440 to 484 in a view 400 high, top gives 440, middle 262 and
// bottom 84. With none, a row already fully in view leaves the offset alone; otherwise it moves
// just far enough.
void UITableView::scrollToRowAtIndexPath(NSIndexPath indexPath, ScrollPosition position, bool animated) {
    if (!validIndexPath(indexPath)) return;
    const double height = bounds().size.height;
    // With estimated heights, the rows the view will show are measured before it goes there.
    switch (position) {
        case ScrollPosition::top: settleAround(indexPath, 0, height); break;
        case ScrollPosition::bottom: settleAround(indexPath, height, 0); break;
        case ScrollPosition::middle:
        case ScrollPosition::none: settleAround(indexPath, height, height); break;
    }
    const Rect row = rectForRowAtIndexPath(indexPath);
    const double now = contentOffset().y;
    double y = now;
    switch (position) {
        case ScrollPosition::top: y = row.minY(); break;
        case ScrollPosition::middle: y = row.center().y - height / 2; break;
        case ScrollPosition::bottom: y = row.maxY() - height; break;
        case ScrollPosition::none:
            if (row.minY() < now) y = row.minY();
            else if (row.maxY() > now + height) y = row.maxY() - height;
            break;
    }
    const UIEdgeInsets insets = contentInset();
    // The max keeps the range valid when the content is shorter than the view, as std::clamp needs
    // its lower bound not to exceed the upper one.
    const double lowest = -insets.top, highest = std::max(lowest, contentHeight_ + insets.bottom - height);
    y = std::clamp(y, lowest, highest);
    if (y != now) {
        setContentOffset({contentOffset().x, y}, animated);
    } else if (rowsSettled_) {
        // Settling may have moved rows although the offset stays, and no offset change will then
        // bring the cells to their new places.
        tile();
    }
}

// Selecting in code tells the delegate nothing; userSelected does that. One row at most is
// selected, and selected_ is kept for a row out of view too, so tile() can mark its cell when it
// appears.
void UITableView::selectRowAtIndexPath(NSIndexPath indexPath, bool animated, ScrollPosition position) {
    if (!validIndexPath(indexPath)) return;
    if (selected_ && *selected_ != indexPath) deselectRowAtIndexPath(*selected_, animated);
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
    if (position != ScrollPosition::none) scrollToRowAtIndexPath(indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath(NSIndexPath indexPath, bool animated) {
    if (selected_ != indexPath) return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void UITableView::userTappedCell(UITableViewCell& cell, Point point) {
    auto indexPath = indexPathForRowAtPoint(point);
    if (!indexPath) indexPath = indexPathForCell(cell);
    if (!indexPath) return;
    if (swiped_) {  // a tap while a delete button shows only takes the button away
        endSwipe();
        return;
    }
    // While editing, allowsSelectionDuringEditing alone decides; allowsSelection is not looked at.
    if (editing_ ? !allowsSelectionDuringEditing : !allowsSelection) return;
    userSelected(*indexPath);
}

void UITableView::userSelected(NSIndexPath indexPath) {
    const auto delegate = tableDelegate();
    if (selected_ && *selected_ != indexPath) {
        // Copied because deselecting resets selected_, and the delegate still has to be told which
        // row it was.
        const NSIndexPath previous = *selected_;
        deselectRowAtIndexPath(previous, false);
        if (delegate && delegate->didDeselectRowAtIndexPath) delegate->didDeselectRowAtIndexPath(*this, previous);
    }
    selectRowAtIndexPath(indexPath, false, ScrollPosition::none);
    if (delegate && delegate->didSelectRowAtIndexPath) delegate->didSelectRowAtIndexPath(*this, indexPath);
}

// Cells in view are switched over here; those that come in later get editing_ from tile(). Whether
// a row shows a delete control is asked again for the cells in view.
void UITableView::setEditing(bool editing, bool animated) {
    endSwipe();
    editing_ = editing;
    for (const auto& [indexPath, cell] : visible_) {
        cell->deletable_ = showsDeleteControl(indexPath);
        cell->setEditing(editing, animated);
    }
}

bool UITableView::canDeleteRow(NSIndexPath indexPath) const {
    const auto source = dataSource();
    // Showing the control and being able to delete differ: deletion also needs a data source that
    // can commit it.
    return source && source->commitEditingStyle && showsDeleteControl(indexPath);
}

// Leaving out a callback means yes: without canEditRowAtIndexPath a valid row is editable, and
// without editingStyleForRowAtIndexPath its style is remove.
bool UITableView::showsDeleteControl(NSIndexPath indexPath) const {
    const auto source = dataSource();
    if (!validIndexPath(indexPath) || !source) return false;
    auto& self = const_cast<UITableView&>(*this);
    if (source->canEditRowAtIndexPath && !source->canEditRowAtIndexPath(self, indexPath)) return false;
    const auto delegate = tableDelegate();
    const auto style = delegate && delegate->editingStyleForRowAtIndexPath
                           ? delegate->editingStyleForRowAtIndexPath(self, indexPath)
                           : UITableViewCell::EditingStyle::remove;
    return style == UITableViewCell::EditingStyle::remove;
}

bool UITableView::swipeRow(NSIndexPath indexPath) { return !editing_ && offerDeletion(indexPath); }

// Shows the delete button on a row's cell and returns whether it did. It needs a deletable row
// whose cell is in view, and any button already open is closed first, so swiped_ names one row at
// a time.
bool UITableView::offerDeletion(NSIndexPath indexPath) {
    if (!canDeleteRow(indexPath)) return false;
    const auto cell = cellForRowAtIndexPath(indexPath);
    if (!cell) return false;
    endSwipe();
    const auto delegate = tableDelegate();
    const std::string title = delegate && delegate->titleForDeleteConfirmationButtonForRowAtIndexPath
                                  ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath)
                                  : kDefaultDeleteTitle;
    swiped_ = indexPath;
    std::weak_ptr<UIView> weakTable = weak_from_this();
    std::weak_ptr<UIView> weakCell = cell;
    // Weak pointers keep the action, which is handed to the cell, from holding the cell or its
    // table alive. The index path is looked up when the button is pressed, since rows may have
    // moved since it was shown.
    cell->showDeleteConfirmation(title, [weakTable, weakCell](UIControl&) {
        auto table = std::static_pointer_cast<UITableView>(weakTable.lock());
        auto shown = std::static_pointer_cast<UITableViewCell>(weakCell.lock());
        if (!table || !shown) return;
        if (const auto at = table->indexPathForCell(*shown)) table->commitDeletion(*at);
    });
    return true;
}

void UITableView::endSwipe() {
    if (!swiped_) return;
    if (auto cell = cellForRowAtIndexPath(*swiped_)) cell->hideDeleteConfirmation();
    swiped_.reset();
}

// Only tells the data source. The row stays in the table until the data source changes its data
// and calls deleteRowsAtIndexPaths or reloadData.
void UITableView::commitDeletion(NSIndexPath indexPath) {
    endSwipe();
    const auto source = dataSource();
    if (source && source->commitEditingStyle) source->commitEditingStyle(*this, UITableViewCell::EditingStyle::remove, indexPath);
}

namespace {
// The index paths sorted and without repeats (a single one, the common change, as it is).
std::vector<NSIndexPath> sortedUnique(std::vector<NSIndexPath> paths) {
    if (paths.size() < 2) return paths;
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}
}  // namespace

// Checks that the data source already counts the change, before the measured rows are patched. A
// section measured with 5 rows must now report 7 after two inserts, or 3 after two deletes.
// `changed` has to be sorted, as paths of one section are counted as a run; sections without
// changes are checked only through the number of sections.
bool UITableView::dataSourceCountsMatch(const std::vector<NSIndexPath>& changed, int rowsPerChange) const {
    const auto source = dataSource();
    if (!source) return false;
    auto& self = const_cast<UITableView&>(*this);
    const int sections = source->numberOfSectionsInTableView ? literalCount(source->numberOfSectionsInTableView(self)) : 1;
    if (sections != numberOfSections()) return false;
    for (auto run = changed.begin(); run != changed.end();) {
        const int section = run->section;
        const auto end = std::find_if(run, changed.end(), [&](const NSIndexPath& at) { return at.section != section; });
        const int rows = source->numberOfRowsInSection ? literalCount(source->numberOfRowsInSection(self, section)) : 0;
        if (rows != numberOfRowsInSection(section) + rowsPerChange * static_cast<int>(end - run)) return false;
        run = end;
    }
    return true;
}

// Replaces `removed` rows from `first` on with rows of the given heights, and moves the later
// sections and the content's end by the difference. A row of 44 replaced by one of 60 moves them
// by 16. An empty span only removes; `removed` of 0 only inserts.
void UITableView::spliceRows(int section, int first, int removed, std::span<const double> heights) {
    const double delta = sections_[section].rowTops.splice(first, removed, heights);
    if (delta == 0) return;
    for (auto later = sections_.begin() + section + 1; later != sections_.end(); ++later) {
        later->headerTop += delta;
        later->rowTops.shift(delta);
    }
    contentHeight_ += delta;
}

// Gives the selection and the cells in view their new index paths after a change; newPath returns
// nothing for a row that is gone. It leaves swiped_ alone, which is why callers close the delete
// button first.
void UITableView::moveRows(NSIndexPath firstChanged, const std::function<std::optional<NSIndexPath>(NSIndexPath)>& newPath) {
    if (selected_ && *selected_ >= firstChanged) selected_ = newPath(*selected_);
    const auto from = visible_.lower_bound(firstChanged);
    if (from == visible_.end()) return;
    std::vector<NSIndexPath> gone;
    for (auto shown = from; shown != visible_.end(); ++shown) {
        if (!newPath(shown->first)) gone.push_back(shown->first);
    }
    // Must come before the loop below, which dereferences newPath's result without a check.
    for (const auto& indexPath : gone) recycle(indexPath);
    // A separate map keeps a moved cell from landing on the key of one not moved yet: with rows 3
    // and 4 shown and an insert at 3, the old 3 becomes 4 while the old 4 is still waiting.
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> moved;
    for (auto shown = visible_.lower_bound(firstChanged); shown != visible_.end(); shown = visible_.erase(shown)) {
        moved[*newPath(shown->first)] = std::move(shown->second);
    }
    visible_.merge(moved);
}

void UITableView::placeChangedRows(NSIndexPath firstChanged) {
    const Point offset = contentOffset();
    setContentSize({bounds().size.width, contentHeight_});  // shorter content brings the offset back
    // A change that starts below the view and leaves the view where it was changes nothing in it.
    if (sections_[firstChanged.section].rowTops[firstChanged.row] >= bounds().maxY() && contentOffset() == offset) {
        placeTableViews();
        return;
    }
    for (auto shown = visible_.lower_bound(firstChanged); shown != visible_.end(); ++shown) {
        shown->second->setFrame(rectForRowAtIndexPath(shown->first));
    }
    // In key order false comes before true, so this starts at the changed section's footer and
    // also covers its header and the sections after it.
    for (auto shown = sectionViews_.lower_bound({firstChanged.section, false}); shown != sectionViews_.end(); ++shown) {
        const auto [section, header] = shown->first;
        if (shown->second) shown->second->setFrame(header ? rectForHeaderInSection(section) : rectForFooterInSection(section));
    }
    placeTableViews();
    tile();
}

// The paths name places after the insert, and the data source must already count the new rows.
// Cells in view are given new index paths and kept, so only rows without a cell are asked for.
void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, RowAnimation) {
    if (!measured_) return;
    // Each row may go up to one past the end of its section as it stands with the rows before it.
    std::vector<NSIndexPath> inserted = sortedUnique(indexPaths);
    size_t kept = 0;
    int insertedInSection = 0;
    // Accepted paths are moved to the front of the same vector, hence the copy of the element. For
    // a section of 3 rows, paths 3, 4 and 6 keep 3 and 4: after two inserts the section has 5
    // rows, so 6 is past its end.
    for (const NSIndexPath indexPath : inserted) {
        if (indexPath.section < 0 || indexPath.section >= numberOfSections() || indexPath.row < 0) continue;
        if (kept == 0 || inserted[kept - 1].section != indexPath.section) insertedInSection = 0;
        if (indexPath.row > numberOfRowsInSection(indexPath.section) + insertedInSection) continue;
        inserted[kept++] = indexPath;
        ++insertedInSection;
    }
    inserted.resize(kept);
    if (inserted.empty()) return;
    endSwipe();
    // Counts up through the sorted inserts: with inserts at 1 and 3, the old row 2 becomes 3 at
    // the first and 4 at the second. Out of order or with repeats this would give wrong rows.
    moveRows(inserted.front(), [&](NSIndexPath at) -> std::optional<NSIndexPath> {
        for (const auto& row : inserted) {
            if (row.section == at.section && row.row <= at.row) ++at.row;
        }
        return at;
    });
    if (!dataSourceCountsMatch(inserted, 1)) {
        // The selection has already moved to its new path, and reloadData keeps it if that path
        // exists.
        reloadData();
        return;
    }
    auto delegate = tableDelegate();
    // Ascending order puts each row straight at its final place, as those before it are already
    // in.
    for (const auto& indexPath : inserted) {
        const double height = rowHeightAt(indexPath, delegate.get());
        spliceRows(indexPath.section, indexPath.row, 0, {&height, 1});
    }
    placeChangedRows(inserted.front());
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, RowAnimation) {
    std::vector<NSIndexPath> deleted;
    for (const auto& indexPath : sortedUnique(indexPaths)) {
        if (validIndexPath(indexPath)) deleted.push_back(indexPath);
    }
    if (deleted.empty()) return;
    endSwipe();
    // The paths name places before the delete. With rows 1 and 3 deleted, the old row 4 has two
    // deleted rows above it and becomes 2; a selected row that is deleted loses the selection.
    moveRows(deleted.front(), [&](NSIndexPath at) -> std::optional<NSIndexPath> {
        if (std::binary_search(deleted.begin(), deleted.end(), at)) return std::nullopt;
        at.row -= static_cast<int>(std::count_if(deleted.begin(), deleted.end(), [&](const NSIndexPath& row) {
            return row.section == at.section && row.row < at.row;
        }));
        return at;
    });
    if (!dataSourceCountsMatch(deleted, -1)) {
        reloadData();
        return;
    }
    // From the last to the first, so that removing one row does not change the index of those
    // still to be removed.
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) spliceRows(it->section, it->row, 1, {});
    placeChangedRows(deleted.front());
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, RowAnimation) {
    std::vector<NSIndexPath> reloaded;
    for (const auto& indexPath : sortedUnique(indexPaths)) {
        if (validIndexPath(indexPath)) reloaded.push_back(indexPath);
    }
    if (reloaded.empty()) return;
    endSwipe();
    if (!dataSourceCountsMatch(reloaded, 0)) {
        reloadData();
        return;
    }
    // Only the cell goes; selected_ stays, so the new cell is marked again when tile() asks for
    // it.
    for (const auto& indexPath : reloaded) recycle(indexPath);  // asked for a fresh cell
    auto delegate = tableDelegate();
    const double top = contentOffset().y;
    double above = 0;
    for (const auto& indexPath : reloaded) {
        const double height = rowHeightAt(indexPath, delegate.get());
        // `top + above` is the view's top edge after the changes so far. A row that ended above it
        // before its new height is out of sight, so its growth should not push the visible rows
        // down.
        const bool outAbove = sections_[indexPath.section].rowTops[indexPath.row + 1] <= top + above;
        const double before = contentHeight_;
        spliceRows(indexPath.section, indexPath.row, 1, {&height, 1});
        if (outAbove) above += contentHeight_ - before;
    }
    // A reloaded row goes back to its estimate. If one above a view at 500 goes from 60 to 44, the
    // offset becomes 484 and the rows in view stay where they were on screen. The content size is
    // set first, so the new offset is judged against the new height.
    if (above != 0 && estimatesHeights(delegate.get())) {
        setContentSize({bounds().size.width, contentHeight_});
        setContentOffset({contentOffset().x, top + above}, false);
    }
    placeChangedRows(reloaded.front());
}

}  // namespace quenta
