/*
 * Shows the personal contacts in lettered sections and keeps them in step with the contact store.
 * Contacts are read into contacterListArray_, grouped into sectionArray_ and handed to the search
 * panel; refreshTableViewData() repeats that path after a change. One data source and one delegate
 * serve both this table and the search results, so their callbacks compare the table's address
 * with this to choose the rows. Scrolling feeds the letter flash and the pull-down header, whose
 * trigger starts an import and a timer that both lead to doneLoadingTableViewData().
 */
#include "iPhone/UI/Contacts/HVUIContactListView.h"

#include <algorithm>
#include <chrono>

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/ContactBookImport.h"
#include "iPhone/UI/Contacts/ContactListRows.h"
#include "iPhone/UI/Contacts/ContacterDetailViewController.h"

namespace quenta {

namespace {
using namespace std::chrono_literals;
constexpr double kSearchBarHeight = 44;
constexpr const char* kCountRowIdentifier = "UITableCellContacterListLastItem";
}  // namespace

// The list's part in the pull-down header and in its own scrolling.
class HVUIContactListView::Listener : public PLRRefreshTableHeaderDelegate, public UIScrollViewDelegate {
public:
    explicit Listener(HVUIContactListView& list) : list_(list) {}
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) override { list_.reloadTableViewDataSource(); }
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) override { return list_.reloading_; }
    std::optional<Date> plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView&) override { return dateNow(); }
    void scrollViewDidScroll(UIScrollView&) override { list_.didScroll(); }
    void scrollViewDidEndDragging(UIScrollView& view, bool) override {
        list_.refreshHeaderView_->plrRefreshScrollViewDidEndDragging(view);
    }

private:
    // A plain reference, because the list owns this listener through listener_; an owning pointer
    // back would form a cycle that keeps both alive.
    HVUIContactListView& list_;
};

std::shared_ptr<HVUIContactListView> HVUIContactListView::create(Rect frame, const std::shared_ptr<UIViewController>& owner,
                                                                  Options options) {
    return std::make_shared<HVUIContactListView>(frame, owner, std::move(options));
}

HVUIContactListView::HVUIContactListView(Rect frame, std::weak_ptr<UIViewController> owner, Options options)
    : UITableView(frame, Style::plain), owner_(std::move(owner)), options_(std::move(options)) {
    // The contacts must be read and grouped before the views are built: the panel, the footer text
    // and the hidden state of the empty tip all take their first values from these arrays.
    initContactData();
    initSectionsFromContactList();

    // The panel's area starts under the search bar and takes the rest of the frame: a frame 460
    // high leaves 416 from y = 44.
    panel_ = std::make_unique<ContactSearchPanel>(
        320, owner_.lock(), options_.maxSearchLength, Rect{0, kSearchBarHeight, 320, frame.size.height - kSearchBarHeight},
        ContactSearchPanel::Owner{[this](bool searching) { slide(searching); },
                                  [this] {
                                      if (options_.reloadOnCancel) reloadData();
                                  }});
    panel_->setSearchList({contacterListArray_.begin(), contacterListArray_.end()});
    setTableHeaderView(panel_->header());

    if (!options_.countRow) {
        footer_ = std::make_shared<UILabel>(Rect{0, 0, 320, ContactListRows::kRowHeight});
        footer_->setTextAlignment(UITextAlignment::center);
        footer_->setBackgroundColor(std::nullopt);
        footer_->setText(ContactListRows::countText(contacterListArray_.size()));
        setTableFooterView(footer_);
    } else {
        // With the count in a row, an empty view still stands in as footer, because the layout of
        // the tip below reads the footer's frame without a null test.
        setTableFooterView(std::make_shared<UIView>());
    }

    // Shown only while there is no row: below the search field and the count, which an empty
    // list still shows, its picture moved up to stay inside the list.
    noContactView_ = std::make_shared<HVUINoDataTipView>(bounds());
    const double belowContent = panel_->header()->frame().size.height + tableFooterView()->frame().size.height;
    // A list 400 high whose header and footer take 100 gets a tip 300 high at y = 100; the max
    // keeps the height at 0 when they take more than the list has.
    noContactView_->setFrame({0, belowContent, bounds().size.width, std::max(0.0, bounds().size.height - belowContent)});
    noContactView_->setTipText(kNoContacts);
    noContactView_->setHidden(!sectionArray_.empty());
    addSubview(noContactView_);
    // Added after the tip view, so that the search overlay lies above it.
    addSubview(panel_->overlay());

    setRowHeight(kRowHeight);
    source_ = std::make_shared<UITableViewDataSource>();
    source_->numberOfSectionsInTableView = [this](UITableView& table) {
        return &table == this ? static_cast<int>(sectionArray_.size()) : 1;
    };
    // With countRow, sections of 3 and 2 contacts report 3 and 3 rows, the extra one being the
    // count. An empty list has no last section and so no count row.
    source_->numberOfRowsInSection = [this](UITableView& table, int section) {
        if (&table != this) return static_cast<int>(panel_->results().size());
        if (section < 0 || section >= static_cast<int>(sectionArray_.size())) return 0;
        const bool last = section + 1 == static_cast<int>(sectionArray_.size());
        return static_cast<int>(sectionArray_[section].count()) + (options_.countRow && last ? 1 : 0);
    };
    source_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) -> std::shared_ptr<UITableViewCell> {
        const auto contact = contactAt(table, indexPath);
        // The count row lies one past the last section's contacts, so it has no record; a missing
        // contact in this table is therefore drawn as the count. Search results never take this
        // branch.
        if (!contact && &table == this && options_.countRow) {
            auto count = std::make_shared<UITableCellContacterListItem>(UITableViewCell::Style::defaultStyle, kCountRowIdentifier);
            count->setSelectionStyle(UITableViewCell::SelectionStyle::none);
            count->nameLabel()->setTextAlignment(UITextAlignment::center);
            count->nameLabel()->setText(ContactListRows::countText(contacterListArray_.size()));
            return count;
        }
        return ContactListRows::cell(table, contact, indexPath.section, indexPath.row);
    };
    source_->sectionIndexTitlesForTableView = [this](UITableView& table) {
        return &table == this ? ContactLetterSections::indexTitles(sectionArray_) : std::vector<std::string>{};
    };
    source_->sectionForSectionIndexTitle = [this](UITableView&, const std::string& title, int index) {
        // The search entry stands for no section: the list scrolls to the search bar itself and
        // answers -1. Letters go on to flash and to be mapped to a section.
        if (title == UITableViewIndex::kSearch) {
            scrollRectToVisible(panel_->searchBar()->frame(), false);
            return -1;
        }
        if (wrapper_) wrapper_->flash(title);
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
    look_->heightForRowAtIndexPath = [this](UITableView& table, NSIndexPath) {
        return &table == this ? kRowHeight : ContactSearchPanel::kResultRowHeight;
    };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) { selectRow(table, indexPath); };
    setDataSource(source_);
    setTableDelegate(look_);
    // The results table shares these two objects, so a callback added to either must handle both
    // tables.
    panel_->setResultsSource(source_, look_);

    listener_ = std::make_shared<Listener>(*this);
    setDelegate(listener_);
    // The header is as large as the list and sits directly above the content: for a height of 416
    // it starts at y = -416, out of sight until the list is pulled down.
    refreshHeaderView_ = PLRRefreshTableHeaderView::create({0, -frame.size.height, frame.size.width, frame.size.height}, kPullText);
    refreshHeaderView_->setDelegate(listener_);
    addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();

    // The handler captures a bare this, so the destructor has to remove the observer before the
    // list goes away.
    HVNotificationCenter::addObserver(this, [this](const Notification&) { refreshTableViewData(); },
                                      HVContactBuzManager::kContacterUpdate);
}

HVUIContactListView::~HVUIContactListView() {
    HVNotificationCenter::removeObserver(this);
    // The timer's task also captures a bare this; one still pending must not fire after the list
    // is destroyed.
    if (pullEnd_) RunLoop::main().cancel(*pullEnd_);
    panel_->releaseSearchController();
}

void HVUIContactListView::initContactData() {
    const auto all = HVContactBuzManager().getAllContact();
    // A null result from the manager counts as no contacts. The vector copies pointers only, so
    // the sections and the search panel refer to the same contact objects.
    contacterListArray_ = all ? *all : std::vector<std::shared_ptr<HVModelContact>>{};
}

void HVUIContactListView::initSectionsFromContactList() {
    sectionArray_ = ContactLetterSections::group(contacterListArray_, [](const std::shared_ptr<HVModelContact>& contact) {
        // A contact without a name is grouped by the empty string, so it still gets a row.
        return contact->name().value_or("");
    });
    // The constructor calls this before the tip view exists, hence the null test.
    if (noContactView_) noContactView_->setHidden(!sectionArray_.empty());
}

// The table is reloaded last, because the data source reads the arrays directly and must find
// contacts, sections and search list already matching.
void HVUIContactListView::refreshTableViewData() {
    initContactData();
    initSectionsFromContactList();
    panel_->setSearchList({contacterListArray_.begin(), contacterListArray_.end()});
    if (footer_) footer_->setText(ContactListRows::countText(contacterListArray_.size()));
    reloadData();
}

std::shared_ptr<HVModelContact> HVUIContactListView::contactAt(UITableView& table, NSIndexPath indexPath) const {
    // A row of the results table indexes the last search's hits; a row here is looked up by
    // section and row.
    if (&table != this) return panel_->results().recordAt<HVModelContact>(indexPath.row);
    return ContactLetterSections::recordAt(sectionArray_, indexPath);
}

void HVUIContactListView::selectRow(UITableView& table, NSIndexPath indexPath) {
    panel_->searchBar()->resignFirstResponder();
    const auto contact = contactAt(table, indexPath);
    const auto owner = owner_.lock();
    // A tap on the count row finds no contact, and the owner may be gone since it is held weakly;
    // in both cases the row is merely deselected.
    if (contact && owner && owner->navigationController()) {
        auto detail = std::make_shared<ContacterDetailViewController>();
        detail->setContacterData(contact);
        detail->setHidesBottomBarWhenPushed(true);
        owner->navigationController()->pushViewController(detail, true);
    }
    table.deselectRowAtIndexPath(indexPath, true);
}

// Moves the list out of the way for a search and back again. A handler in the options replaces
// this entirely; otherwise the wrapper moves if there is one, else the list itself. With an offset
// of -44 a view at y = 0 goes to -44 when the search starts and returns to 0 when it ends, so the
// offset must not change in between.
void HVUIContactListView::slide(bool searching) {
    if (options_.slide) {
        options_.slide(searching);
        return;
    }
    UIView* moved = this;
    double by = offset_;
    if (wrapper_) {
        // The wrapper interface is not a view, so this cast crosses to the UIView side of the same
        // object and gives null when it has none.
        moved = dynamic_cast<UIView*>(wrapper_);
        by = wrapper_->getOffset();
    }
    if (!moved || by == 0) return;
    Rect frame = moved->frame();
    frame.origin.y += searching ? by : -by;
    UIView::animateWithDuration(searching ? 0.3 : 0.25, 0, 0, [moved, frame] { moved->setFrame(frame); });
}

void HVUIContactListView::didScroll() {
    if (wrapper_) {
        const auto rows = indexPathsForVisibleRows();
        if (!rows.empty()) {
            // The middle visible row decides the letter: of 7 visible rows it is the one at index
            // 3. A row without a contact, such as the count, flashes nothing.
            if (const auto contact = contactAt(*this, rows[rows.size() / 2])) {
                // The placeholder is written into the contact object itself, which the sections
                // and the search list share.
                if (!contact->name() || contact->name()->empty()) contact->setName(ContactListRows::kUnnamed);
                const std::string name = contact->name().value_or(ContactListRows::kUnnamed);
                std::size_t end = 0;
                // Moves end past the first code point, so a multi-byte character is not cut: for
                // "张三" in UTF-8 end becomes 3 and "张" is flashed.
                UnicodeText::nextCodePoint(name, end);
                wrapper_->flash(name.substr(0, end));
            }
        }
    }
    refreshHeaderView_->plrRefreshScrollViewDidScroll(*this);
}

void HVUIContactListView::reloadTableViewDataSource() {
    // Set before the import starts, since the header asks for this flag through the listener.
    reloading_ = true;
    // The import may finish after the list is gone; the weak pointer lets its callback notice that
    // and stop.
    const auto self = std::weak_ptr<UIView>(weak_from_this());
    ContactBookImport::start([self](bool imported) {
        const auto alive = std::static_pointer_cast<HVUIContactListView>(self.lock());
        if (!alive) return;
        if (imported) alive->refreshTableViewData();
        alive->doneLoadingTableViewData();
    });
    // A timer left from an earlier pull would end this one's loading state too soon. Pulls at 0 s
    // and 1.5 s thus leave one timer, due at 3.5 s.
    if (pullEnd_) RunLoop::main().cancel(*pullEnd_);
    pullEnd_ = RunLoop::main().postAfter(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(kPullEndDelay)),
                                         [this] {
                                             // The timer has fired, so its id is dropped first; a
                                             // later pull or the destructor then does not try to
                                             // cancel it.
                                             pullEnd_.reset();
                                             doneLoadingTableViewData();
                                         });
}

void HVUIContactListView::doneLoadingTableViewData() {
    // Cleared before the header is told, so that it no longer reads the list as loading if it
    // asks.
    reloading_ = false;
    refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*this);
    setContentOffset({0, 0}, false);
}

}  // namespace quenta
