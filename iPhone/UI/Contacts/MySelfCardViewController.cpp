/*
 * Shows the user's own card as a table of contact entries grouped in sections. On each appearance
 * the card is read, and if that succeeds buildRows filters it into sections_, from which the table
 * callbacks take their counts, heights and cells. Entries with long text get a measured height,
 * the others a fixed one. A tap on the head picture opens a viewer or the image picker, depending
 * on whether the card is read-only.
 */
#include "iPhone/UI/Contacts/MySelfCardViewController.h"

#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

namespace {
constexpr double kRowHeight = 44;
// Width at which long values are measured. A change here changes where the measured lines break
// and so the row heights.
constexpr double kWrapWidth = 240;

// Names the labels whose values may take several lines. rowHeight and cellForRow both ask it,
// which keeps a row's height and its label's line limit in step.
bool wraps(const std::string& label) { return label == "地址" || label == "备注" || label == "学校"; }
}  // namespace

MySelfCardViewController::MySelfCardViewController() {
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(sections_.size()); };
    // A section past the end has no rows, so the index is never used out of range here.
    dataSource_->numberOfRowsInSection = [this](UITableView&, int section) {
        return section < static_cast<int>(sections_.size()) ? static_cast<int>(sections_[section].size()) : 0;
    };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellForRow(indexPath); };
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
        return rowHeight(*sections_.at(indexPath.section).at(indexPath.row));
    };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int section) {
        return section == 0 ? kHeaderHeight : 0.0;
    };
    tableDelegate_->viewForHeaderInSection = [this](UITableView&, int section) {
        return section == 0 ? cardHeader() : nullptr;
    };
    tableDelegate_->viewForFooterInSection = [](UITableView&, int) { return std::make_shared<UIView>(); };
}

// When readCard returns false, the rows already shown stay as they are.
void MySelfCardViewController::viewWillAppear(bool animated) {
    OwnCardScreen::viewWillAppear(animated);
    if (readCard()) cardRead(true);
}

// The rows are rebuilt before the reload, since the table reads sections_ during it. Passing false
// redraws the rows already built.
void MySelfCardViewController::cardRead(bool rowsChanged) {
    if (rowsChanged) buildRows();
    detailTableView()->reloadData();
}

void MySelfCardViewController::buildRows() {
    HVModelContacterFilterWays filter(HVSettings::getInstance()->loginMobileNumber());
    filter.filterMySelfCardCommEx(contactCard());
    sections_.clear();
    for (const auto& section : filter.filterDisItemArray()) {
        // The filter's items can be of more than one type. Only the lists of contact ways become
        // sections, and each is copied because the filter is gone when this method returns.
        if (const auto* ways = std::get_if<HVModelContacterFilterWays::WayList>(&section)) sections_.push_back(*ways);
    }
}

// Text that measures 66 high gives a row of 86. An empty value gives 20, the padding alone, and a
// wrapping row is not raised to kRowHeight when its text is short.
double MySelfCardViewController::rowHeight(const HVModelContactWay& entry) {
    if (!wraps(entry.name().value_or(""))) return kRowHeight;
    const std::string value = entry.value().value_or("");
    if (value.empty()) return 20;
    UILabel measured(Rect{0, 0, kWrapWidth, 0});
    measured.setFont(UIFont::systemFontOfSize(18));
    // Zero means no limit on lines, so the whole value is measured.
    measured.setNumberOfLines(0);
    measured.setText(value);
    return HVMoreTable::fittingHeight(measured) + 20;
}

// A new cell is made on each call instead of taking one from the pool, so the note's font and line
// settings cannot carry over to another row.
std::shared_ptr<UITableViewCell> MySelfCardViewController::cellForRow(NSIndexPath indexPath) {
    const auto& entry = *sections_.at(indexPath.section).at(indexPath.row);
    const std::string name = entry.name().value_or("");
    const std::string value = entry.value().value_or("");
    // The note is shown without its label, its text taking the main label of the cell.
    if (name == "备注") {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
        cell->textLabel()->setText(value);
        cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(14));
        cell->textLabel()->setNumberOfLines(0);
        return cell;
    }
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value2, "Cell");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    cell->textLabel()->setText(name);
    cell->detailTextLabel()->setText(value);
    if (wraps(name)) cell->detailTextLabel()->setNumberOfLines(0);
    return cell;
}

// On a read-only card the picture can only be looked at; otherwise the same tap starts choosing a
// new one.
void MySelfCardViewController::imageClick(HVUIImageControl& control) {
    if (isReadOnly_) showHeaderBrower(control);
    else showImagePicker();
}

void MySelfCardViewController::showHeaderBrower(HVUIImageControl& control) {
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(control.resourceID());
    // The viewer is presented rather than pushed, so it gets a navigation controller of its own to
    // have a bar.
    auto navigation = std::make_shared<UINavigationController>(viewer);
    navigation->navigationBar()->setTintColor(UIColor::rgba(0, 0, 0));
    presentViewController(navigation, true);
}

}  // namespace quenta
