/*
 * Runs a search from a text field and lays the results table over the view that hosts the field.
 * In automatic mode, setting a non-empty text leads to the data source's search and then to
 * reloadTable, which asks for the row count and shows or hides the table. Beginning to edit locks
 * an enclosing scroll view and may fade in the dark screen; ending unlocks it, fades the screen
 * out and takes the table away. Without a data source these editing steps are skipped. The table
 * and the dark screen are made on first use and kept.
 */
#include "iPhone/UI/CustomUIkit/RQSearchTextField.h"

#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScrollView.h"
#include "iPhone/UI/CustomUIkit/RQSearchTextFieldDelegate.h"

namespace quenta {
namespace {

// How much of the window's height the results leave free below the field besides the keyboard.
constexpr double kResultsBottomGap = 180;

}  // namespace

RQSearchTextField::RQSearchTextField(Rect frame) : UITextField(frame) {
    // The base setter is called by its full name, since this class's own setDelegate would make
    // internal_ its own delegate.
    UITextField::setDelegate(internal_);
    autocorrectionType = AutocorrectionType::no;
    contentVerticalAlignment = VerticalAlignment::center;
    clearButtonMode = ViewMode::whileEditing;
    // Goes through the setter so that the return key matches the flag from the start.
    setSearchesAutomatically(true);
    // The field owns its targets and its table delegate, so they may call it directly.
    addTarget(this, [this](UIControl&) { didBeginEditing(); }, editingDidBegin);
    addTarget(this, [this](UIControl&) { didEndEditing(); }, editingDidEnd);
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { didSelectRow(indexPath); };
}

void RQSearchTextField::setDataSource(std::shared_ptr<RQMessageControllerDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    if (tableView_) tableView_->setDataSource(dataSource_);
}

void RQSearchTextField::setSearchesAutomatically(bool searchesAutomatically) {
    searchesAutomatically_ = searchesAutomatically;
    returnKeyType = searchesAutomatically ? ReturnKeyType::done : ReturnKeyType::search;
    enablesReturnKeyAutomatically = !searchesAutomatically;
}

std::string RQSearchTextField::searchText() const { return UnicodeText::trimmed(text()); }

void RQSearchTextField::setText(std::string text) {
    UITextField::setText(std::move(text));
    if (searchesAutomatically_ && hasText()) search();
}

void RQSearchTextField::search() {
    if (!dataSource_) return;
    if (dataSource_->search) dataSource_->search(searchText());
    reloadTable();
}

bool RQSearchTextField::hasResults() {
    if (!dataSource_ || !dataSource_->numberOfRowsInSection) return false;
    UITableView& table = *tableView();
    // Sections are checked first so that section 0 is not asked for when there is none. Rows in
    // later sections do not count.
    if (dataSource_->numberOfSectionsInTableView && dataSource_->numberOfSectionsInTableView(table) == 0) return false;
    return dataSource_->numberOfRowsInSection(table, 0) > 0;
}

void RQSearchTextField::reloadTable() { showSearchResults(hasResults()); }

void RQSearchTextField::showSearchResults(bool show) {
    // tableView() makes the table if needed, so the direct uses of tableView_ below are never
    // null. A table that is already shown is only reloaded, keeping its place and size.
    tableView()->reloadData();
    if (!show) {
        tableView_->removeFromSuperview();
        return;
    }
    const auto host = superviewForSearchResults();
    if (!dataSource_ || !host || tableView_->superview()) return;
    tableView_->setFrame(rectForSearchResults(true));
    host->addSubview(tableView_);
}

void RQSearchTextField::showDarkScreen(bool show) {
    const auto& screen = screenView();
    if (show) {
        if (const auto host = superviewForSearchResults(); host && screen->superview() != host) host->addSubview(screen);
    }
    std::weak_ptr<UIButton> weakScreen = screen;
    UIView::animateWithDuration(
        kDarkScreenAnimationDuration, 0, UIView::animationNone, [&] { screen->setAlpha(show ? 1 : 0); },
        [weakScreen](bool) {
            // A later show may have brought it back meanwhile.
            if (const auto shown = weakScreen.lock(); shown && shown->alpha() == 0) shown->removeFromSuperview();
        });
}

std::shared_ptr<UIScrollView> RQSearchTextField::enclosingScrollView() const {
    for (auto view = std::const_pointer_cast<UIView>(shared_from_this()); view; view = view->superview()) {
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view)) return scroll;
    }
    return nullptr;
}

std::shared_ptr<UIView> RQSearchTextField::superviewForSearchResults() const {
    if (auto scroll = enclosingScrollView()) return scroll;
    for (auto view = superview(); view; view = view->superview()) {
        if (view->frame().size.height > kTallAncestorHeight) return view;
    }
    return superview();
}

Rect RQSearchTextField::rectForSearchResults(bool withKeyboard) const {
    const auto host = superviewForSearchResults();
    if (!host) return {};
    // Adds up the offsets from the field to the host, leaving out the host's own. A field at 10
    // inside a view at 50 gives 60.
    double top = 0;
    std::shared_ptr<const UIView> view = shared_from_this();
    for (; view && view != host; view = view->superview()) top += view->frame().minY();
    std::shared_ptr<const UIView> window = host;
    while (window->superview()) window = window->superview();
    const double fieldHeight = frame().size.height;
    // Take a field 30 high, a window 480 high and 216 covered by the keyboard: the height is 480 -
    // 216 - 210 + 1 = 55, and with top at 60 the frame starts at 89. Starting one point higher and
    // being one point taller overlaps the field's lower edge without moving the bottom.
    const double height = window->frame().size.height - (withKeyboard ? UIKeyboard::coveredHeight() : 0) -
                          (fieldHeight + kResultsBottomGap) + 1;
    return {{0, top + fieldHeight - 1}, {host->frame().size.width, height}};
}

void RQSearchTextField::doneAction() {
    resignFirstResponder();
    // Emptying the text starts no search, so this does not bring the table back after editing has
    // ended.
    if (dataSource_) setText({});
}

const std::shared_ptr<UITableView>& RQSearchTextField::tableView() {
    if (!tableView_) {
        tableView_ = std::make_shared<UITableView>();
        tableView_->setRowHeight(kResultRowHeight);
        tableView_->setDataSource(dataSource_);
        tableView_->setTableDelegate(tableDelegate_);
    }
    return tableView_;
}

const std::shared_ptr<UIButton>& RQSearchTextField::screenView() {
    if (!screenView_) {
        screenView_ = std::make_shared<UIButton>(rectForSearchResults(false));
        screenView_->setBackgroundColor(UIColor::gray());
        // Starts clear so that showDarkScreen can fade it in.
        screenView_->setAlpha(0);
        // The screen lives in another view and may outlast the field.
        std::weak_ptr<UIView> weakField = weak_from_this();
        screenView_->addTarget(this, [weakField](UIControl&) {
            if (const auto field = weakField.lock()) static_cast<RQSearchTextField&>(*field).doneAction();
        }, UIControl::touchUpInside);
    }
    return screenView_;
}

void RQSearchTextField::didBeginEditing() {
    if (!dataSource_) return;
    if (const auto scroll = enclosingScrollView()) {
        // The results are added to this same scroll view, so locking it keeps them in place under
        // the field.
        scroll->setScrollEnabled(false);
        scroll->setScrollsToTop(false);
    }
    if (showsDarkScreen) showDarkScreen(true);
    // Text left from before shows its results at once, without running the search again.
    if (hasText()) reloadTable();
}

void RQSearchTextField::didEndEditing() {
    if (!dataSource_) return;
    if (const auto scroll = enclosingScrollView()) {
        scroll->setScrollEnabled(true);
        scroll->setScrollsToTop(true);
    }
    showSearchResults(false);
    if (showsDarkScreen) showDarkScreen(false);
}

void RQSearchTextField::didSelectRow(NSIndexPath indexPath) {
    // A plain UITextFieldDelegate fails this cast and hears nothing of the row.
    const auto delegate = std::dynamic_pointer_cast<RQSearchTextFieldDelegate>(internal_->delegate());
    if (!delegate || !dataSource_ || !dataSource_->cellForRowAtIndexPath) return;
    const auto cell = dataSource_->cellForRowAtIndexPath(*tableView(), indexPath);
    // The cell was asked from the data source anew; one with selection style none is not reported
    // as a choice.
    if (cell && cell->selectionStyle() != UITableViewCell::SelectionStyle::none) delegate->textField(*this, cell);
}

}  // namespace quenta
