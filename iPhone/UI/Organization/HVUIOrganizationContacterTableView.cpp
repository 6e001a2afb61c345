/*
 * Shows an organisation's directory as one tree that folds, for picking members, editing or just
 * looking them up. The visible rows, the ticks and the search result live in the shared
 * HVOrganizaionManager, not in the view: a tap changes the store, and the reload that follows
 * draws the cells from it again. As that one set of rows serves all trees, the store notes which
 * view it currently displays, and a tree does not rebuild the rows while another is noted. The
 * select and edit flags decide whether a tap ticks, opens a card or leads to a form.
 */
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"
#include "iPhone/UI/Shared/HVOrganizationSelection.h"

namespace quenta {

namespace {

constexpr int kBranch = 0;
constexpr double kPullMinimumSeconds = 1.0;

std::shared_ptr<HVOrganizaionManager> store() { return HVOrganizaionManager::getInstance(); }

// The result can be null when the row carries no member and the lookup finds none, so callers test
// it.
std::shared_ptr<HVModelOrganizationMember> memberOf(const HVModelOrganizationStruct& entry) {
    return entry.orgMember ? entry.orgMember : store()->getOrganizationMemberByID(entry.orgMemberID);
}

// Gives null when the node is of another type, and otherwise a pointer into the node itself.
// Callers test twice, since the shared pointer found may be empty, and must be done with it before
// the cell is given a new node.
const std::shared_ptr<HVModelOrganizationStruct>* entryOf(const std::any& node) {
    return std::any_cast<std::shared_ptr<HVModelOrganizationStruct>>(&node);
}

const std::shared_ptr<HVModelOrganizationMember>* memberNodeOf(const std::any& node) {
    return std::any_cast<std::shared_ptr<HVModelOrganizationMember>>(&node);
}

}  // namespace

// setUp calls shared_from_this, so it has to wait until make_shared has returned.
std::shared_ptr<HVUIOrganizationContacterTableView> HVUIOrganizationContacterTableView::create(
    Rect frame, const Number& organizationId, int modeFlag, const std::shared_ptr<UIViewController>& ownController) {
    auto tree = std::make_shared<HVUIOrganizationContacterTableView>(frame, organizationId, modeFlag);
    tree->setUp(ownController);
    return tree;
}

// Makes a tree for picking that takes over the store's display. With reset the ticks made earlier
// are dropped; without it they stay and show in the new tree.
std::shared_ptr<HVUIOrganizationContacterTableView> HVUIOrganizationContacterTableView::initWithFrame(
    Rect frame, const std::shared_ptr<UIViewController>& ownController, bool reset) {
    auto tree = create(frame, std::nullopt, kSelectMode, ownController);
    if (!tree->isCurrentDisplayView()) {
        if (reset) HVOrganizaionManager::resetSelected();
        // Noted before the reload, because reloadDataAndRefreshTableView returns early while
        // another view holds the display. The cast to const void* matters as well:
        // isCurrentDisplayView asks for exactly that type and would not recognise a typed pointer.
        store()->setCurrentDisplayView(static_cast<const void*>(tree.get()));
        tree->reloadDataAndRefreshTableView();
    }
    return tree;
}

std::optional<std::string> HVUIOrganizationContacterTableView::nameOfSelectContacterView() const {
    return HVOrganizationSelection::kSegmentTitle;
}

// The answer comes from the shared selection and not from this tree, so it does not depend on
// which rows are unfolded or loaded here.
std::vector<std::shared_ptr<HVModelUniversalContacter>> HVUIOrganizationContacterTableView::getSelectContacters() {
    return HVOrganizationSelection::selectContacters();
}

void HVUIOrganizationContacterTableView::releaseSearchController() {
    topSearch_.reset();
    topSearchBar_->setText("");
}

// The flags are separate bits, so select and edit mode can both be on. An absent organizationId is
// passed on to the store as it is.
HVUIOrganizationContacterTableView::HVUIOrganizationContacterTableView(Rect frame, const Number& organizationId, int modeFlag)
    : UITableView(frame, Style::plain),
      orgId_(organizationId),
      selectMode_((modeFlag & kSelectMode) != 0),
      editMode_((modeFlag & kEditMode) != 0) {}

HVUIOrganizationContacterTableView::~HVUIOrganizationContacterTableView() {
    HVNotificationCenter::removeObserver(this);
    // Gives up the display only if it is this tree's own. Without the test, an old tree that goes
    // away late would strike out the newer one that has taken its place. Once nothing is noted, a
    // remaining tree may load its rows again.
    if (isCurrentDisplayView()) store()->setCurrentDisplayView({});
}

bool HVUIOrganizationContacterTableView::isCurrentDisplayView() const {
    const std::any current = store()->currentDisplayView();
    const auto* view = std::any_cast<const void*>(&current);
    // Compares addresses only and does not use the noted view, so a stale address does no harm
    // here. Nothing noted, or a value of another type, counts as not current.
    return view && *view == static_cast<const void*>(this);
}

void HVUIOrganizationContacterTableView::setUp(const std::shared_ptr<UIViewController>& ownController) {
    const auto self = std::static_pointer_cast<HVUIOrganizationContacterTableView>(shared_from_this());
    const std::weak_ptr<HVUIOrganizationContacterTableView> weak = self;
    ownController_ = ownController;
    const Size size = bounds().size;

    auto header = std::make_shared<UIView>(Rect{0, 0, 320, UISearchBar::kHeight});
    auto overflow = std::make_shared<UIImageView>(UIImage::imageNamed("overflow.png"));
    // Lies wholly above the header, from y -200 to 0, so it belongs to the area that a pull brings
    // into sight.
    overflow->setFrame({0, -200, 320, 200});
    header->addSubview(overflow);
    topSearchBar_ = std::make_shared<UISearchBar>(Rect{0, 0, size.width, UISearchBar::kHeight});
    topSearchBar_->searchField()->placeholder = "输入姓名或者电话号码查询";
    topSearchBar_->searchField()->autocorrectionType = UITextField::AutocorrectionType::no;
    topSearchBar_->searchField()->autocapitalizationType = UITextField::AutocapitalizationType::none;
    topSearchBar_->setTranslucent(true);
    header->addSubview(topSearchBar_);
    setTableHeaderView(header);
    // The results start one bar height from the top and end one bar height above the bottom: H
    // plus (height - 2H) is height - H. In select mode the button confirms the choice instead of
    // just going back.
    topSearch_ = std::make_unique<HVUITopSearch>(topSearchBar_, self, ownController, selectMode_ ? "确定" : "返回",
                                                 Rect{0, UISearchBar::kHeight, 320, size.height - 2 * UISearchBar::kHeight});

    // Captures nothing, because the count belongs to the store's rows and not to this tree.
    rows_->numberOfRowsInSection = [](UITableView&, int) { return static_cast<int>(store()->numberOfRowForDisplay()); };
    // A bare this, as the tree owns rows_ and a shared pointer here would make it own itself.
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        rowTapped(path);
        table.deselectRowAtIndexPath(path, true);
    };
    setDataSource(rows_);
    setTableDelegate(rowsDelegate_);
    setDelegate(std::shared_ptr<UIScrollViewDelegate>(self, static_cast<UIScrollViewDelegate*>(this)));
    setRowHeight(kRowHeight);

    refreshHeaderView_ = PLRRefreshTableHeaderView::create({0, -size.height, size.width, size.height}, "下拉更新组织通讯录...");
    refreshHeaderView_->setDelegate(std::shared_ptr<PLRRefreshTableHeaderDelegate>(self, static_cast<PLRRefreshTableHeaderDelegate*>(this)));
    addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();

    // A finished download may bring another directory, so the store's rows are built anew. The
    // kReload notification below only redraws the rows that are there.
    HVNotificationCenter::addObserver(
        this, [weak](const Notification&) {
            if (auto tree = weak.lock()) tree->respondForOrganizationDownloadFinished();
        },
        HVOrganizaionManager::kDownloaded);
    HVNotificationCenter::addObserver(
        this, [weak](const Notification&) {
            if (auto tree = weak.lock()) tree->refreshTableViewData();
        },
        HVOrganizationRequest::kReload);
}

uint32_t HVUIOrganizationContacterTableView::numOfSelectStruct() const { return store()->numOfSelectMembers(); }

void HVUIOrganizationContacterTableView::reloadDataAndRefreshTableView() {
    // Comes before the test for the current view, so that a tree which may not reload still closes
    // its pull header.
    refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*this);
    const std::any current = store()->currentDisplayView();
    // Another tree's rows are in the store: loading this one's would change them under that tree.
    // With no view noted at all, the load goes ahead.
    if (current.has_value() && !isCurrentDisplayView()) return;
    // Fills the rows that the count and the cells are read from, so it has to come before
    // reloadData.
    store()->reloadPersonalOrganization(orgId_);
    // An empty footer keeps a plain table from drawing separator lines below its last row.
    if (selectMode_ || editMode_) setTableFooterView(std::make_shared<UIView>());
    bringSubviewToFront(topSearch_->searchBlackBgView());
    reloadData();
}

// Redraws from the rows already in the store. In select mode the owner is told as well, since its
// count of ticked members may have changed.
void HVUIOrganizationContacterTableView::refreshTableViewData() {
    reloadData();
    if (!selectMode_) return;
    if (auto owner = std::dynamic_pointer_cast<ChooseViewController>(ownController_.lock())) owner->updateSelectedCount();
}

std::shared_ptr<UITableViewCell> HVUIOrganizationContacterTableView::cellForRow(NSIndexPath indexPath) {
    const auto node = store()->structForDisplayAtRow(static_cast<uint32_t>(indexPath.row));
    // A missing row and a row without a type are both treated as a branch, so the cell chosen
    // still has a valid identifier.
    const bool branch = !node || node->type.value_or(kBranch) == kBranch;
    const std::string identifier = branch ? HVUIOrganizationContacterTableViewCell::kBranchIdentifier
                                          : HVUIOrganizationContacterTableViewCell::kMemberIdentifier;
    const unsigned level = node ? static_cast<unsigned>(node->level.value_or(0)) : 0;
    auto cell = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = HVUIOrganizationContacterTableViewCell::create(level, modeFlag(), identifier);
    // A recycled cell keeps the modes, node and level of its earlier row, so all of them are
    // written again. The node is set before the early return below; otherwise a tap could act on
    // the member shown there before.
    cell->setSelectMode(selectMode_);
    cell->setEditMode(editMode_);
    cell->setNode(node);
    cell->setOrganizationLevel(level);
    cell->setDelegate(std::static_pointer_cast<HVUIOrganizationContacterTableView>(shared_from_this()));
    if (!node) return cell;
    if (branch) {
        cell->setName(node->name.value_or(""), node->memberCount.value_or(0));
        cell->setUnfold(node->unfold.value_or(0) != 0);
    } else if (const auto member = memberOf(*node)) {
        showMember(*cell, *member);
    }
    // Tree rows carry their own tick. A search result is a bare member without such a row, so
    // cellForSearchAtRow asks the store instead.
    cell->setSelectState(node->selected.value_or(0) != 0);
    return cell;
}

// Serves both tree rows and search results. Missing values are written as empty text and a missing
// badge as null, because a recycled cell would otherwise show those of another member.
void HVUIOrganizationContacterTableView::showMember(HVUIOrganizationContacterTableViewCell& cell, const HVModelOrganizationMember& member) {
    cell.header()->setResourceID(member.photoResId().value_or(""));
    if (member.registered().value_or(0) != 0) {
        auto badge = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        badge->setFrame({28, 28, 12, 12});
        cell.header()->setCustomImageView(badge);
    } else {
        cell.header()->setCustomImageView(nullptr);
    }
    cell.nameLabel()->setText(member.name().value_or(""));
    cell.detailLabel()->setText(ReceivedName::shownIdentifier(member.mobile().value_or("")));
    cell.setContacterTitle(member.position().value_or(""));
}

void HVUIOrganizationContacterTableView::rowTapped(NSIndexPath indexPath) {
    const auto row = static_cast<uint32_t>(indexPath.row);
    const auto node = store()->structForDisplayAtRow(row);
    if (!node) return;
    auto cell = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(cellForRowAtIndexPath(indexPath));
    if (node->type.value_or(kBranch) == kBranch) {
        // Read before the store is called, since folding may change the row. With unfold at 0 the
        // cell turns to unfolded and the store unfolds the row; with 1 both go the other way.
        const bool unfolded = node->unfold.value_or(0) != 0;
        if (cell) cell->setUnfold(!unfolded, true);
        if (unfolded) {
            store()->foldTheStructAtRow(row);
        } else {
            store()->unfoldTheStructAtRow(row);
        }
        // Folding changes how many rows there are and moves those below, so the whole table is
        // read again. Row numbers taken before this no longer hold.
        reloadData();
    } else if (selectMode_) {
        // selectNode works from the tick the cell shows, so without a cell on screen the tap does
        // nothing.
        if (cell) selectNode(*cell);
    } else {
        openCard(memberOf(*node));
    }
}

void HVUIOrganizationContacterTableView::openCard(const std::shared_ptr<HVModelOrganizationMember>& member) {
    const auto owner = ownController_.lock();
    const auto navigation = owner ? owner->navigationController() : nullptr;
    // A member without a mobile has no card to open. The owner is held weakly and may be gone or
    // stand outside a navigation controller; then the tap is ignored too.
    if (!member || member->mobile().value_or("").empty() || !navigation) return;
    auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
    card->setMember(member);
    card->setIsEditable(editMode_);
    card->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(card, true);
}

// Flips the tick shown on the cell and passes the new state to the store. Tree cells carry a
// directory row and search results a member, and each kind has its own pair of store calls. An
// empty node changes nothing in the store.
void HVUIOrganizationContacterTableView::selectNode(HVUIOrganizationContacterTableViewCell& cell) {
    const bool ticked = !cell.selectState();
    cell.setSelectState(ticked);
    if (const auto* entry = entryOf(cell.node()); entry && *entry) {
        if (ticked) {
            store()->selectTheStruct(**entry);
        } else {
            store()->deselectTheStruct(**entry);
        }
    } else if (const auto* member = memberNodeOf(cell.node()); member && *member) {
        if (ticked) {
            store()->selectTheMember(**member);
        } else {
            store()->deselectTheMember(**member);
        }
    }
    // Comes after the last use of the node, since the reload can give this cell another one. It
    // also sets the tick from the store again, so the store has the last word over the flip above.
    refreshTableViewData();
    // The results are a separate table, which the reload above does not touch.
    if (topSearch_->showsResults()) topSearch_->resultsTable()->reloadData();
}

void HVUIOrganizationContacterTableView::editStruct(HVUIOrganizationContacterTableViewCell& cell) {
    const auto navigation = ScreenUtils::getCurrentNavControllor();
    // Works in edit mode only. The form goes onto the current navigation controller, not the one
    // of the owner.
    if (!editMode_ || !navigation) return;
    std::shared_ptr<UIViewController> form;
    if (const auto* entry = entryOf(cell.node()); entry && *entry) {
        if ((*entry)->type.value_or(kBranch) == kBranch) {
            form = std::make_shared<HVUIOrgStructEditController>(*entry);
        } else if (const auto member = memberOf(**entry)) {
            auto memberForm = std::make_shared<HVUIModifyOrgMemberController>(member);
            // Only a member picked in the tree comes with its directory row. One found by search
            // has none, so its form is opened with the member alone.
            memberForm->setOrgStruct(*entry);
            form = memberForm;
        }
    } else if (const auto* member = memberNodeOf(cell.node()); member && *member) {
        form = std::make_shared<HVUIModifyOrgMemberController>(*member);
    }
    // Still null when the node is empty or its member cannot be found; then nothing is pushed.
    if (!form) return;
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

// ---- pull-down refresh

void HVUIOrganizationContacterTableView::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    // Set before the request, so that an end reported at once is not overwritten by these lines.
    reloading_ = true;
    delayReloading_ = true;
    const std::weak_ptr<UIView> weak = shared_from_this();
    RunLoop::main().postAfter(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(kPullMinimumSeconds)), [weak] {
        if (auto tree = std::static_pointer_cast<HVUIOrganizationContacterTableView>(weak.lock())) tree->doneLoadingTableViewData();
    });
    store()->getNewestOrgFromServer();
}

std::optional<Date> HVUIOrganizationContacterTableView::plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView&) {
    return dateNow();
}

// The pull ends when both flags are down. If the download takes 0.3 s, it clears reloading_ and
// this timer ends the pull at 1.0 s; if it takes 3 s, the timer only clears its own flag and the
// end of the download does the rest.
void HVUIOrganizationContacterTableView::doneLoadingTableViewData() {
    delayReloading_ = false;
    if (!reloading_) reloadDataAndRefreshTableView();
}

// Also runs for downloads this tree did not ask for. No timer is pending then, so the rows are
// loaded at once.
void HVUIOrganizationContacterTableView::respondForOrganizationDownloadFinished() {
    reloading_ = false;
    if (!delayReloading_) reloadDataAndRefreshTableView();
}

void HVUIOrganizationContacterTableView::scrollViewDidScroll(UIScrollView& scrollView) {
    // Only this table's own scrolling may move the pull header.
    if (&scrollView == this) refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
}

void HVUIOrganizationContacterTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (&scrollView == this) refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
}

// ---- search

void HVUIOrganizationContacterTableView::setSearchMode(bool on) {
    // Entering search mode starts a search without a key in this tree's organisation; leaving it
    // changes nothing in the store.
    if (on) store()->startSearchWithKey(std::nullopt, orgId_);
}

// Has to run before the result rows are counted or drawn. The search is done here once, and
// numberOfRowForSearchKey and cellForSearchAtRow read the store's result without looking at the
// key they are given.
void HVUIOrganizationContacterTableView::searchWillShowResults(const std::string& key) { store()->startSearchWithKey(key, orgId_); }

uint32_t HVUIOrganizationContacterTableView::numberOfRowForSearchKey(const std::string&) { return store()->numberOfRowForSearch(); }

std::shared_ptr<UITableViewCell> HVUIOrganizationContacterTableView::cellForSearchAtRow(UITableView& results, uint32_t row,
                                                                                      const std::string&) {
    const std::string identifier = HVUIOrganizationContacterTableViewCell::kMemberIdentifier;
    auto cell = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(results.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = HVUIOrganizationContacterTableViewCell::create(0, modeFlag(), identifier);
    const auto member = store()->memberForSearchAtRow(row);
    cell->setNode(member);
    cell->setOrganizationLevel(0);
    cell->setDelegate(std::static_pointer_cast<HVUIOrganizationContacterTableView>(shared_from_this()));
    if (!member) return cell;
    showMember(*cell, *member);
    // Clears the position that showMember has just written: a result row shows only the name and
    // the number.
    cell->setContacterTitle("");
    cell->setSelectState(store()->memberIsSelected(*member));
    return cell;
}

void HVUIOrganizationContacterTableView::selectRowAtRow(UITableView& results, uint32_t row, const std::string&) {
    const auto cell = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(
        results.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<int>(row), 0)));
    if (!cell) return;
    if (selectMode_) {
        // Uses the same path as a tick in the tree, so the tree, the results and the owner's count
        // stay in step.
        selectNode(*cell);
    } else if (const auto* member = memberNodeOf(cell->node())) {
        openCard(*member);
    }
}

}  // namespace quenta
