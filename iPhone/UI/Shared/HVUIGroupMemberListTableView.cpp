/*
 * Lists the members of a group conversation and lets the user search, mark, open and remove them.
 * initMemberArray rebuilds the displayed members, the items to search and the marks together, so
 * they describe the same people. One data source and one delegate serve both this table and the
 * search results table, and getCurrentMember turns a row of either into a member. Typed text goes
 * through startSearch to memberSearch_, whose listener calls showResults. The embedding screen is
 * held weakly; it supplies the group and the selection mode, and is told of taps on marks and of
 * search starting and ending.
 */
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchBarDelegate.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UISearchDisplayDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/GroupLabel.h"
#include "iPhone/UI/Shared/GroupMemberCell.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/HVDContacterSearch.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
// Passed to GroupMemberRules::headerText when there is no group or the group carries no capacity.
constexpr int64_t kNoCapacityLimit = -1;

// A member as the search sees it where the group hides numbers from the user: without the number.
// Where numbers are shown, the search runs over the members themselves.
class MemberWithoutNumber : public HVSearchMethods {
public:
    // The number is cleared on a copy, because the record itself is shared with the list. Matching
    // uses the copy while member() returns the original, so a found member is the same pointer as
    // in members_ and selected_.
    explicit MemberWithoutNumber(HVUIGroupMemberListTableView::Member member)
        : member_(std::move(member)), searched_(std::make_shared<HVModelMessageGroupMember>(*member_)) {
        searched_->setLoginName(std::nullopt);
    }
    bool keywordHasInCapital(std::string_view keyword) const override { return searched_->keywordHasInCapital(keyword); }
    const HVUIGroupMemberListTableView::Member& member() const { return member_; }

private:
    HVUIGroupMemberListTableView::Member member_;
    HVUIGroupMemberListTableView::Member searched_;
};

// The member a search element stands for.
HVUIGroupMemberListTableView::Member searchedMember(const ContacterSearchResult::Element& element) {
    // searchList_ holds either wrappers or plain members, so whatever is not a wrapper can be cast
    // without a check. A third kind of element would need its own case here.
    if (const auto* hidden = dynamic_cast<const MemberWithoutNumber*>(element.get())) return hidden->member();
    return std::static_pointer_cast<HVModelMessageGroupMember>(element);
}

}  // namespace

HVUIGroupMemberListTableView::HVUIGroupMemberListTableView(Rect frame, std::weak_ptr<HVUIGroupMemberListDelegate> owner)
    : UITableView(frame, Style::plain), owner_(std::move(owner)) {
    // The address of the asking table tells the full list from the search results.
    source_->numberOfRowsInSection = [this](UITableView& table, int) {
        return static_cast<int>(&table == this ? members_.size() : shownResults().size());
    };
    source_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        return cellFor(table, getCurrentMember(table, path.row));
    };
    source_->canEditRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        const auto openGroup = group();
        const auto member = getCurrentMember(table, path.row);
        // editing_ is part of the test so that a swipe on a row offers no removal outside removal
        // mode.
        return editing_ && openGroup && member &&
               GroupMemberRules::isRemovable(*openGroup, *member, HVSettings::getInstance()->loginMobileNumber());
    };
    // The row is not taken out here: removeMember only sends a request, and the list changes when
    // refreshMember reads the members again.
    source_->commitEditingStyle = [this](UITableView& table, UITableViewCell::EditingStyle, NSIndexPath path) {
        removeMember(getCurrentMember(table, path.row));
    };
    look_->heightForFooterInSection = [](UITableView&, int) { return 0.0; };
    look_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("移除");
    };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { didSelect(table, path); };
    setDataSource(source_);
    setTableDelegate(look_);
    setRowHeight(kRowHeight);

    searchBar_ = std::make_shared<UISearchBar>(Rect{0, 0, frame.size.width, kSearchBarHeight});
    searchBar_->searchField()->placeholder = kSearchPlaceholder;
    searchBar_->searchField()->autocorrectionType = UITextField::AutocorrectionType::no;
    searchBar_->searchField()->autocapitalizationType = UITextField::AutocapitalizationType::none;
    searchBar_->setTranslucent(true);
    searchBar_->setHidden(true);
    barListener_ = std::make_shared<UISearchBarDelegate>();
    barListener_->textDidChange = [this](UISearchBar&, const std::string& text) { startSearch(text); };
    barListener_->searchBarSearchButtonClicked = [this](UISearchBar& bar) { startSearch(bar.text()); };
    searchBar_->setDelegate(barListener_);

    memberSearch_ = std::make_unique<HVDContacterSearch>();
    searchListener_ = std::make_shared<HVDContacterSearchDelegate>();
    // The result passed in is ignored, since the rows read it from memberSearch_ through
    // shownResults.
    searchListener_->onContacterSearchResult = [this](const ContacterSearchResult&) { showResults(); };
    memberSearch_->setDelegate(searchListener_);

    // The order matters: the header text is made from members_, and loadHeadView also needs
    // searchBar_ to exist already.
    initMemberArray();
    loadHeadView();
}

HVUIGroupMemberListTableView::~HVUIGroupMemberListTableView() = default;

// The group is asked of the screen each time and not kept, so it follows a change there. It is
// null once the screen is gone, and callers must allow for that.
std::shared_ptr<HVModelMessageGroup> HVUIGroupMemberListTableView::group() const {
    const auto owner = owner_.lock();
    return owner ? owner->msgGroup() : nullptr;
}

void HVUIGroupMemberListTableView::initMemberArray() {
    arrOrgMember_ = HVMessageGroupBuzManager().getCurrentMembers();
    const auto openGroup = group();
    const std::string creator = openGroup ? openGroup->converGroupCreatorLoginName.value_or("") : "";
    members_ = GroupMemberRules::displayOrder(arrOrgMember_, HVSettings::getInstance()->loginMobileNumber(), creator);
    // Without a group the numbers count as hidden, so the search falls back to the wrappers.
    const bool numbersVisible = openGroup && GroupMemberRules::numbersVisible(*openGroup);
    searchList_.clear();
    searchList_.reserve(members_.size());
    for (const auto& member : members_) {
        if (numbersVisible) searchList_.push_back(member);
        else searchList_.push_back(std::make_shared<MemberWithoutNumber>(member));
    }

    // The marks follow the people, not the records of the moment; those who left lose theirs.
    std::set<std::string> chosen;
    // Marks are carried over by login name because the records just read may be new objects, which
    // the pointers in selected_ would not match. If A and B were marked and B has left, only A's
    // current record is marked afterwards.
    for (const auto& member : selected_) chosen.insert(member->loginName().value_or(""));
    selected_.clear();
    for (const auto& member : members_) {
        if (chosen.contains(member->loginName().value_or(""))) selected_.insert(member);
    }
}

std::string HVUIGroupMemberListTableView::headerText() const {
    const auto openGroup = group();
    return GroupMemberRules::headerText(members_,
                                        openGroup ? openGroup->converGroupVipCapacity.value_or(kNoCapacityLimit) : kNoCapacityLimit);
}

// Runs again on every refreshMember. The header, label and search button are made anew, while the
// one search bar moves into the new header.
void HVUIGroupMemberListTableView::loadHeadView() {
    auto header = std::make_shared<UIView>(Rect{0, 0, frame().size.width, kHeaderHeight});
    header->setBackgroundColor(Palette::rgb(238, 238, 238));
    // Placed 200 points above the header, the image shows only when the list is pulled down past
    // its top.
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, frame().size.width, 200});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header->addSubview(overflow);
    headerLabel_ = groupLabel({0, 0, frame().size.width, kHeaderHeight}, headerText(), UIFont::systemFontOfSize(11),
                              Palette::rgb(83, 83, 83));
    headerLabel_->setTextAlignment(UITextAlignment::center);
    header->addSubview(headerLabel_);
    searchButton_ = std::make_shared<UIButton>(Rect{frame().size.width - 40, 0, 40, 40});
    searchButton_->setImage(UIImage::imageNamed("search.png"), UIControl::normal);
    searchButton_->addTarget(this, [this](UIControl&) { searchMode(); }, UIControl::touchUpInside);
    header->addSubview(searchButton_);
    // Added last, the bar lies over the label and the button once it is unhidden.
    header->addSubview(searchBar_);
    setTableHeaderView(header);
    // Created once only, so a refresh in the middle of a search does not end it.
    if (!searchDisplay_) {
        const auto contents = std::dynamic_pointer_cast<UIViewController>(owner_.lock());
        searchDisplay_ = std::make_unique<UISearchDisplayController>(searchBar_, contents);
        displayListener_ = std::make_shared<UISearchDisplayDelegate>();
        displayListener_->searchDisplayControllerWillBeginSearch = [this](UISearchDisplayController&) {
            searchBar_->setHidden(false);
            searchBar_->setShowsCancelButton(true, true);
            if (const auto owner = owner_.lock()) owner->enterSearchMode();
            Rect moved = frame();
            // The end handler subtracts the same offset, so searchModeOffset_ must not change
            // during a search. With an offset of 20, a y of 64 becomes 84 and then returns to 64.
            moved.origin.y += searchModeOffset_;
            setFrame(moved);
            memberSearch_->clearCache();
        };
        displayListener_->searchDisplayControllerWillEndSearch = [this](UISearchDisplayController&) {
            if (const auto owner = owner_.lock()) owner->exitSearchMode();
            Rect back = frame();
            back.origin.y -= searchModeOffset_;
            setFrame(back);
            searchBar_->setHidden(true);
            // With this cleared, shownResults is empty, so the next search does not open on old
            // rows.
            resultsShown_ = false;
            reloadData();
        };
        displayListener_->shouldReloadTableForSearchString = [](UISearchDisplayController&, const std::string&) {
            // Returning false stops the controller from reloading at each keystroke; startSearch
            // and showResults reload the results themselves.
            return false;
        };
        searchDisplay_->setDelegate(displayListener_);
        // Sharing source_ and look_ gives the results the same cells, taps and removal rules as
        // the list.
        searchDisplay_->setSearchResultsDataSource(source_);
        searchDisplay_->setSearchResultsDelegate(look_);
        searchDisplay_->searchResultsTableView()->setRowHeight(kRowHeight);
    }
}

void HVUIGroupMemberListTableView::searchMode() { searchDisplay_->setActive(true, true); }

bool HVUIGroupMemberListTableView::isSearchMode() const { return searchDisplay_ && searchDisplay_->isActive(); }

// Needs searchDisplay_, which loadHeadView creates; setMembersEdit and refreshData test for it
// first.
UITableView& HVUIGroupMemberListTableView::searchResultsTableView() const { return *searchDisplay_->searchResultsTableView(); }

void HVUIGroupMemberListTableView::startSearch(const std::string& text) {
    // Empty text is not searched for: it clears the results table at once.
    if (text.empty()) {
        memberSearch_->clearCache();
        resultsShown_ = false;
        searchResultsTableView().reloadData();
        return;
    }
    // The outcome is delivered through onContacterSearchResult, not returned here.
    memberSearch_->search(text, searchList_);
}

// The results stay in the search, as positions in the members' search items it searched: a row reads
// its member by position, so showing them copies none.
void HVUIGroupMemberListTableView::showResults() {
    resultsShown_ = true;
    searchResultsTableView().reloadData();
}

const ContacterSearchResult& HVUIGroupMemberListTableView::shownResults() const {
    // The function returns a reference, so the empty case needs an object that outlives the call.
    static const ContacterSearchResult none;
    return resultsShown_ ? memberSearch_->resultArray() : none;
}

std::vector<HVUIGroupMemberListTableView::Member> HVUIGroupMemberListTableView::searchResults() const {
    std::vector<Member> found;
    for (const auto& element : shownResults()) found.push_back(searchedMember(element));
    return found;
}

HVUIGroupMemberListTableView::Member HVUIGroupMemberListTableView::getCurrentMember(const UITableView& table,
                                                                                      int row) const {
    // A row outside the list yields null instead of failing, which cellFor, didSelect and
    // removeMember each handle.
    if (row < 0) return nullptr;
    const auto place = static_cast<size_t>(row);
    if (&table == this) return place < members_.size() ? members_[place] : nullptr;
    const auto& found = shownResults();
    return place < found.size() ? searchedMember(found[place]) : nullptr;
}

void HVUIGroupMemberListTableView::toggleChoice(UIButton& button) {
    const int index = button.tag();
    // cellFor and didSelect compute the tag with std::find, which gives members_.size() for a
    // member no longer listed. With 5 members that is tag 5, and it is refused here.
    if (index < 0 || index >= static_cast<int>(members_.size())) return;
    const auto& member = members_[static_cast<size_t>(index)];
    // The button's state before the tap decides the direction, so it must agree with selected_
    // when this is called. It is flipped only afterwards.
    if (button.isSelected())
        selected_.erase(member);
    else
        selected_.insert(member);
    button.setSelected(!button.isSelected());
}

std::vector<std::shared_ptr<HVModelUniversalContacter>> HVUIGroupMemberListTableView::chosenForNewGroup() const {
    const std::string self = HVSettings::getInstance()->loginMobileNumber();
    std::vector<std::shared_ptr<HVModelUniversalContacter>> people;
    // Walking members_ rather than selected_ returns the people in displayed order. The user is
    // left out even when marked.
    for (const auto& member : members_) {
        if (selected_.contains(member) && member->loginName() != self)
            people.push_back(HVModelUniversalContacter::initWithGroupMember(member));
    }
    return people;
}

// In removal mode the rows the user may remove show their delete controls, in the list and in the
// search results alike.
void HVUIGroupMemberListTableView::setMembersEdit(bool editing) {
    // Set before the tables switch, because canEditRowAtIndexPath reads it when they ask which
    // rows may be edited.
    editing_ = editing;
    setEditing(editing, true);
    if (searchDisplay_) searchResultsTableView().setEditing(editing, true);
}

void HVUIGroupMemberListTableView::refreshData() {
    if (searchDisplay_) searchResultsTableView().reloadData();
    reloadData();
}

void HVUIGroupMemberListTableView::refreshMember(const Notification&) {
    // Comes first, since both the header text and the rows are made from the members it reads.
    initMemberArray();
    loadHeadView();
    reloadData();
    // Earlier results refer to the old searchList_, so they are dropped, and a search still open
    // is run again on the new one.
    memberSearch_->clearCache();
    if (isSearchMode() && !searchBar_->text().empty()) startSearch(searchBar_->text());
}

std::shared_ptr<UITableViewCell> HVUIGroupMemberListTableView::cellFor(UITableView& table, const Member& member) {
    auto cell = std::static_pointer_cast<GroupMemberCell>(table.dequeueReusableCellWithIdentifier(GroupMemberCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<GroupMemberCell>();
        // The target is added only when a cell is created; adding it on reuse would report one tap
        // several times. The closure holds the screen weakly, so cells do not keep it alive.
        cell->choiceButton()->addTarget(
            this,
            [weak = owner_](UIControl& sender) {
                if (const auto listOwner = weak.lock()) listOwner->selectGroupMember(static_cast<UIButton&>(sender));
            },
            UIControl::touchUpInside);
    }
    // The table must be given a cell even for a row that has no member, so it is returned without
    // showMember.
    if (!member) return cell;
    const auto owner = owner_.lock();
    const auto openGroup = group();
    const std::string self = HVSettings::getInstance()->loginMobileNumber();
    const std::string loginName = member->loginName().value_or("");
    GroupMemberCell::Look look;
    if (owner && owner->isMultipleSelectMode()) {
        look.choosing = true;
        look.chosen = selected_.contains(member);
        // The tag names the member's place in the list, also while the search results are shown.
        look.place = static_cast<int>(std::find(members_.begin(), members_.end(), member) - members_.begin());
    }
    // Self is tested before creator, so a user who created the group gets the self badge. The
    // check for an empty number keeps members without a login name from being taken for the user
    // when no number is set.
    if (!self.empty() && loginName == self)
        look.badge = GroupMemberCell::Badge::self;
    else if (openGroup && loginName == openGroup->converGroupCreatorLoginName.value_or(""))
        look.badge = GroupMemberCell::Badge::creator;
    look.numberShown = openGroup && GroupMemberRules::numbersVisible(*openGroup);
    cell->showMember(*member, look);
    return cell;
}

void HVUIGroupMemberListTableView::didSelect(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    searchBar_->resignFirstResponder();
    const auto member = getCurrentMember(table, path.row);
    const auto owner = owner_.lock();
    if (!member || !owner) return;
    if (owner->isMultipleSelectMode()) {
        // A temporary button stands in for the check button, so a tap on the row takes the same
        // path through the screen as a tap on the mark. It carries the state before the tap, as
        // toggleChoice expects, and lives only until this block ends.
        UIButton mark;
        mark.setTag(static_cast<int>(std::find(members_.begin(), members_.end(), member) - members_.begin()));
        mark.setSelected(selected_.contains(member));
        owner->selectGroupMember(mark);
        // The temporary button is not on screen, so the visible marks are redrawn from selected_.
        refreshData();
        return;
    }
    const auto controller = std::dynamic_pointer_cast<UIViewController>(owner);
    const auto navigation = controller ? controller->navigationController() : nullptr;
    // The member card is pushed, so nothing opens unless the screen is a view controller inside a
    // navigation controller.
    if (!navigation) return;
    const auto openGroup = group();
    auto detail = ScreenNavigation::current().groupMemberCard(
        openGroup ? openGroup->converDialogID.value_or("") : "", member,
        HVOrganizationBuzManager::getOrganizationMemberByMobile(member->loginName().value_or("")));
    if (!detail) return;
    // Has to be set before the push, which is when the navigation controller reads it.
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
}

void HVUIGroupMemberListTableView::removeMember(const Member& member) {
    const auto owner = owner_.lock();
    const auto openGroup = group();
    if (!owner || !openGroup || !openGroup->msgGroupID || !member) return;
    // Being offline is checked before the right to remove, so an offline user sees only that
    // message.
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say(kOfflineText);
        return;
    }
    if (!GroupMemberRules::mayChangeMembers(*openGroup)) {
        ModalAlert::say(GroupMemberRules::kManagersOnlyText);
        return;
    }
    // Waiting starts after every check has passed, so a removal refused above does not leave the
    // screen waiting.
    owner->startWaiting();
    QunManager().removeMemberByConverGroupWithID(*openGroup->msgGroupID, {member->loginName().value_or("")});
}

}  // namespace quenta
