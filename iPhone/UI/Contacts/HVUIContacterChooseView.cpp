/*
 * Turns the stored contacts into rows, files them by name into lettered sections and keeps track
 * of which rows are chosen. The full data sits in contacterListArray_ and allSectionArray_, and
 * rebuildSections derives from them what the table and the search panel show, so a change of the
 * data goes through it before reloadData. One data source and one delegate serve both this table
 * and the panel's results table, told apart by address. Changes of the choice end in tellOwner,
 * and the owner then asks the view for its count and records.
 */
#include "iPhone/UI/Contacts/HVUIContacterChooseView.h"

#include <algorithm>
#include <tuple>

#include "Core/Business/HVContactBuzManager.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/HVUIContactListView.h"
#include "iPhone/UI/CustomUIkit/CustomTableViewCell.h"
#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

namespace {

// Used for both the top of the search overlay and the distance slide moves the view, so the two
// stay in step.
constexpr double kChooseSearchBarHeight = 44;

// The result is the shown title, the key that picks the section and the key addContacter sorts by,
// so a contact without a name is filed under the placeholder's section.
std::string nameOf(const std::shared_ptr<HVModelUniversalContacter>& record) {
    const Text name = record->name();
    return name && !name->empty() ? *name : "未命名";
}

// One row per mobile way of the contact.
std::vector<std::shared_ptr<HVModelUniversalContacter>> rowsOf(const std::shared_ptr<HVModelContact>& contact) {
    // A contact with two mobile ways and one other way gives two rows; a null contact, or one
    // without a mobile way, gives none.
    std::vector<std::shared_ptr<HVModelUniversalContacter>> rows;
    if (!contact) return rows;
    for (const auto& way : contact->getContactWays()) {
        if (way && way->isMobile()) rows.push_back(HVModelUniversalContacter::initWithContact(contact, way));
    }
    return rows;
}

// A contact row of the chooser, made once with its name and number labels (found by their tags)
// and filled for each contact it shows, so the table takes it back from its pool.
constexpr const char* kCellIdentifier = "ContacterChooseCell";
constexpr int kTitleTag = 1;
constexpr int kNumberTag = 2;

std::shared_ptr<CustomTableViewCell> makeChoiceCell() {
    auto cell = CustomTableViewCell::create(UITableViewCell::Style::subtitle, kCellIdentifier);
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    // The frames overlap between y 34 and 44. The number label is added second and so lies on top;
    // it ends at 50, inside the 56 point row.
    for (const auto& [frame, size, colour, tag] : {std::tuple{Rect{100, 0, 220, 44}, 16.0, Palette::rgb(49, 49, 49), kTitleTag},
                                                    std::tuple{Rect{100, 34, 220, 16}, 13.0, Palette::rgb(128, 128, 128), kNumberTag}}) {
        auto label = groupLabel(frame, "", UIFont::systemFontOfSize(size), colour);
        label->setTag(tag);
        cell->contentView()->addSubview(label);
    }
    return cell;
}

}  // namespace

// The constructor leaves panel_, noContactView_ and the table sources null, and the other methods
// use them unchecked, so build has to run before anything else. Holding the view in a shared_ptr
// first also lets contacterView() call shared_from_this.
std::shared_ptr<HVUIContacterChooseView> HVUIContacterChooseView::initWithFrame(Rect frame,
                                                                                const std::shared_ptr<UIViewController>& owner) {
    auto view = std::make_shared<HVUIContacterChooseView>(frame);
    view->build(owner);
    return view;
}

HVUIContacterChooseView::HVUIContacterChooseView(Rect frame) : UITableView(frame, Style::plain) {}

HVUIContacterChooseView::~HVUIContacterChooseView() = default;

// The order matters: the contacts are read before they are filed into sections, and
// rebuildSections comes last because it needs both noContactView_ and panel_.
void HVUIContacterChooseView::build(const std::shared_ptr<UIViewController>& owner) {
    owner_ = owner;
    initContactData();
    allSectionArray_ = ContactLetterSections::newSections<std::shared_ptr<HVModelUniversalContacter>>();
    for (const auto& record : contacterListArray_)
        allSectionArray_[ContactLetterSections::sectionIndexOf(nameOf(record))].addObject(record);

    const double height = bounds().size.height;
    // The overlay leaves the search bar free: in a view 328 points high it starts at y 44 and is
    // 284 high.
    panel_ = std::make_unique<ContactSearchPanel>(bounds().size.width, owner, kMaxSearchLength,
                                                  Rect{0, kChooseSearchBarHeight, 320, height - kChooseSearchBarHeight},
                                                  ContactSearchPanel::Owner{[this](bool searching) { slide(searching); },
                                                                            [this] { reloadData(); }});
    setTableHeaderView(panel_->header());
    noContactView_ = std::make_shared<HVUINoDataTipView>(bounds());
    noContactView_->setTipText(HVUIContactListView::kNoContacts);
    addSubview(noContactView_);
    addSubview(panel_->overlay());
    // An empty footer keeps a plain table from drawing separator lines for empty rows below the
    // last contact.
    setTableFooterView(std::make_shared<UIView>());
    setRowHeight(kRowHeight);

    // The closures hold a plain `this`, so the source and the delegate must not be called after
    // the view is gone. Any table other than this one is taken to be the results table, which has
    // a single section.
    source_ = std::make_shared<UITableViewDataSource>();
    source_->numberOfSectionsInTableView = [this](UITableView& table) {
        return &table == this ? static_cast<int>(sectionArray_.size()) : 1;
    };
    source_->numberOfRowsInSection = [this](UITableView& table, int section) {
        if (&table != this) return static_cast<int>(panel_->results().size());
        return section < static_cast<int>(sectionArray_.size()) ? static_cast<int>(sectionArray_[section].count()) : 0;
    };
    source_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) { return cellFor(table, indexPath); };
    source_->sectionIndexTitlesForTableView = [this](UITableView& table) {
        return &table == this ? ContactLetterSections::indexTitles(sectionArray_) : std::vector<std::string>{};
    };
    source_->sectionForSectionIndexTitle = [this](UITableView&, const std::string& title, int index) {
        // The search bar is the table's header and belongs to no section, so the code scrolls to
        // it itself and returns -1 instead of a section.
        if (title == UITableViewIndex::kSearch) {
            scrollRectToVisible(panel_->searchBar()->frame(), false);
            return -1;
        }
        return ContactLetterSections::sectionForIndex(index);
    };
    source_->titleForHeaderInSection = [this](UITableView& table, int section) -> std::optional<std::string> {
        if (&table != this || section >= static_cast<int>(sectionArray_.size())) return std::nullopt;
        return sectionArray_[section].SectionName;
    };
    look_ = std::make_shared<UITableViewDelegate>();
    look_->heightForHeaderInSection = [this](UITableView& table, int) {
        return &table == this ? UITableView::kPlainSectionHeaderHeight : ContactSearchPanel::kResultsHeaderHeight;
    };
    look_->viewForHeaderInSection = [this](UITableView& table, int) -> std::shared_ptr<UIView> {
        return &table == this ? nullptr : ContactSearchPanel::resultsHeaderView();
    };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        if (const auto record = recordAt(table, indexPath)) {
            toggle(record);
            // The image is taken from isChosen after the toggle, not simply flipped, because
            // toggle can refuse a record. There is no cell to update when the row is off screen;
            // cellFor sets the image when the row is shown again.
            if (const auto cell = table.cellForRowAtIndexPath(indexPath))
                cell->imageView()->setImage(UIImage::imageNamed(isChosen(record) ? "multi_selected_total.png" : "multi_selected_default.png"));
        }
        // The blue highlight only marks the touch; the lasting sign of a choice is the image.
        table.deselectRowAtIndexPath(indexPath, true);
    };
    setDataSource(source_);
    setTableDelegate(look_);
    panel_->setResultsSource(source_, look_);
    rebuildSections();
}

// When the store returns no list, the array stays empty and rebuildSections shows the tip instead.
void HVUIContacterChooseView::initContactData() {
    const auto all = HVContactBuzManager().getAllContact();
    contacterListArray_.clear();
    if (!all) return;
    for (const auto& contact : *all) {
        auto rows = rowsOf(contact);
        contacterListArray_.insert(contacterListArray_.end(), rows.begin(), rows.end());
    }
}

// With contacts in only two of the 27 sections, sectionArray_ holds those two, and the table's
// section numbers count within it, not within allSectionArray_. This does not redraw, so callers
// that change a table already on screen call reloadData afterwards.
void HVUIContacterChooseView::rebuildSections() {
    sectionArray_ = ContactLetterSections::nonEmpty(allSectionArray_);
    noContactView_->setHidden(!sectionArray_.empty());
    panel_->setSearchList({contacterListArray_.begin(), contacterListArray_.end()});
}

// Gives a copy in the order of choosing, which the set cannot supply because it sorts by pointer.
std::vector<std::shared_ptr<HVModelUniversalContacter>> HVUIContacterChooseView::getSelectContacters() {
    return selectionOrder_;
}

void HVUIContacterChooseView::releaseSearchController() { panel_->releaseSearchController(); }

// The set answers isChosen and the count, the vector keeps the order, and both must hold the same
// records. Records are compared by pointer, so two numbers of one contact are chosen separately.
void HVUIContacterChooseView::toggle(const std::shared_ptr<HVModelUniversalContacter>& record) {
    if (!record) return;
    if (selectedContacterSet_.erase(record)) {
        std::erase(selectionOrder_, record);
    } else {
        // A record without a number cannot be chosen. The early return skips tellOwner because
        // nothing has changed.
        const Text value = record->contactWay() ? record->contactWay()->value() : std::nullopt;
        if (!value || value->empty()) return;
        selectedContacterSet_.insert(record);
        selectionOrder_.push_back(record);
    }
    tellOwner();
}

void HVUIContacterChooseView::addContacter(const std::shared_ptr<HVModelContact>& contact) {
    const auto rows = rowsOf(contact);
    if (rows.empty()) return;
    for (const auto& record : rows) {
        selectedContacterSet_.insert(record);
        selectionOrder_.push_back(record);
        // Each row goes to the front, so rows A and B end up in the search list as B, A, followed
        // by the older ones.
        contacterListArray_.insert(contacterListArray_.begin(), record);
    }
    // All rows of the contact go into the one section picked by the first row's name; sorting that
    // section afterwards puts them among the rows already there.
    auto& section = allSectionArray_[ContactLetterSections::sectionIndexOf(nameOf(rows.front()))];
    for (const auto& record : rows) section.addObject(record);
    section.sortByKey(nameOf);
    rebuildSections();
    tellOwner();
    reloadData();
}

void HVUIContacterChooseView::removeContacter(const std::shared_ptr<HVModelContact>& contact) {
    // Matches the contact object itself, not its name or number, so the caller must pass the same
    // pointer it gave to addContacter. The records leave all four containers; one left in the set
    // would still be counted.
    const auto ofContact = [&contact](const std::shared_ptr<HVModelUniversalContacter>& record) { return record->contacter() == contact; };
    std::erase_if(selectedContacterSet_, ofContact);
    std::erase_if(selectionOrder_, ofContact);
    std::erase_if(contacterListArray_, ofContact);
    for (auto& section : allSectionArray_) std::erase_if(section.InSectionValues, ofContact);
    rebuildSections();
    tellOwner();
    reloadData();
}

std::shared_ptr<HVModelUniversalContacter> HVUIContacterChooseView::recordAt(UITableView& table, NSIndexPath indexPath) const {
    // The results are a flat list, so only the row counts here.
    if (&table != this) return panel_->results().recordAt<HVModelUniversalContacter>(indexPath.row);
    return ContactLetterSections::recordAt(sectionArray_, indexPath);
}

// A cell from the pool still shows its previous contact, so each label, the choice image and the
// status image are set again, the last to null where there is no badge. The casts hold because
// makeChoiceCell alone makes cells with this identifier and these tags.
std::shared_ptr<UITableViewCell> HVUIContacterChooseView::cellFor(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::static_pointer_cast<CustomTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = makeChoiceCell();
    const auto title = std::static_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kTitleTag));
    const auto number = std::static_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kNumberTag));
    const auto record = recordAt(table, indexPath);
    for (const auto& part : {title, number}) part->setHidden(!record);
    if (!record) return cell;
    cell->headerImageView()->setResourceID(record->photoResId().value_or(""));
    cell->imageView()->setImage(UIImage::imageNamed(isChosen(record) ? "multi_selected_total.png" : "multi_selected_default.png"));
    title->setText(nameOf(record));
    const auto way = record->contactWay();
    number->setText(way ? way->value().value_or("") : "");
    // The number's own state decides, and the contact's flag counts only when the record has no
    // way. A number with regType 0 therefore shows no badge even if the contact is registered.
    const bool registered = way ? way->regType().value_or(0) == 1 : record->registered();
    cell->statusImgView()->setImage(registered ? UIImage::imageNamed("status_register.png") : nullptr);
    return cell;
}

// The move is relative: from y 44 the view goes to 0 when a search starts and back to 44 when it
// ends. Starts and ends must alternate, since two starts in a row would move it up by 88.
void HVUIContacterChooseView::slide(bool searching) {
    Rect frame = this->frame();
    frame.origin.y += searching ? -kChooseSearchBarHeight : kChooseSearchBarHeight;
    UIView::animateWithDuration(searching ? 0.3 : 0.25, 0, 0, [this, frame] { setFrame(frame); });
}

// The owner is held weakly because the controller already owns this view, and a strong pointer
// back would keep both alive. An owner that is gone or is no ChooseViewController is skipped.
void HVUIContacterChooseView::tellOwner() const {
    if (const auto owner = std::dynamic_pointer_cast<ChooseViewController>(owner_.lock())) owner->updateSelectedCount();
}

}  // namespace quenta
