/*
 * Browses the stored directory one node at a time, with structId_ as the place it stands at. A
 * move goes through reloadDataWithStructId, which reads the node's row into node_, sets the bars,
 * and lets showNode count the children and reload the table. The table then answers from those
 * cached counts and fetches each member or branch by index. Notifications from the directory's
 * store and the organisation requests lead back to showNode for the same node. Two flags,
 * reloading_ and delayReloading_, decide when a pull ends, and directoryLoading_ keeps the
 * empty-list tip hidden while data may still come.
 */
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIIconControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrganizationRootTableViewCell.h"
#include "iPhone/UI/Organization/OrganizationPaths.h"
#include "iPhone/UI/Shared/ContacterView.h"

namespace quenta {

namespace {

constexpr int kMemberSection = 0;
constexpr int kBranchSection = 1;
constexpr double kBarButtonSide = 44;

// The action is kept in the button's closure. The browser holds the bar items made here, so an
// action must capture it weakly: a strong capture would make the browser own itself and keep it
// alive for good.
std::shared_ptr<UIBarButtonItem> imageItem(const char* image, std::function<void()> action) {
    auto button = std::make_shared<UIButton>(Rect{0, 0, kBarButtonSide, kBarButtonSide});
    button->setImage(UIImage::imageNamed(image), UIControl::normal);
    button->addTarget(button.get(), [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return std::make_shared<UIBarButtonItem>(button);
}

// Two absent ids do not count as the same node. 7 and 7 match, but absent and absent do not, so a
// move to the absent id is carried out even when the browser already stands there, and the list is
// read again.
bool sameNode(const Number& left, const Number& right) { return left && right && *left == *right; }

// The member of a tree row: the one it carries or the stored one.
std::shared_ptr<HVModelOrganizationMember> memberOfEntry(const HVModelOrganizationStruct& entry) {
    return entry.orgMember ? entry.orgMember : HVOrganizationBuzManager::getOrganizationMemberByID(entry.orgMemberID);
}

}  // namespace

// Set-up is a second step because it calls shared_from_this, which works only once a shared
// pointer owns the object; inside the constructor it would fail.
std::shared_ptr<HVUIOrganizationContacterNewTableView> HVUIOrganizationContacterNewTableView::create(
    Rect frame, const Number& structId, const std::shared_ptr<UIViewController>& ownController) {
    auto browser = std::make_shared<HVUIOrganizationContacterNewTableView>(frame, structId);
    browser->setUp(ownController);
    return browser;
}

HVUIOrganizationContacterNewTableView::HVUIOrganizationContacterNewTableView(Rect frame, const Number& structId)
    : HVUIIconTableView(frame, {}), structId_(structId) {}

HVUIOrganizationContacterNewTableView::~HVUIOrganizationContacterNewTableView() { HVNotificationCenter::removeObserver(this); }

void HVUIOrganizationContacterNewTableView::setUp(const std::shared_ptr<UIViewController>& ownController) {
    const auto self = std::static_pointer_cast<HVUIOrganizationContacterNewTableView>(shared_from_this());
    const std::weak_ptr<HVUIOrganizationContacterNewTableView> weak = self;
    ownController_ = ownController;
    setAlwaysBounceVertical(true);
    setClipsToBounds(false);
    setBackgroundColor(UIColor::white(1));

    // Read before the bars are set further down, since their rules look at the node's organisation
    // and parent.
    node_ = readNode();
    setRowHeight(kIconRowHeight);
    normalRowHeight = kIconRowHeight;
    selectableRowHeight = kIconRowHeight;
    // Section 0 holds the members and section 1 the branches. Both are there for every node; a
    // kind with no entries just has zero rows.
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    // These closures hold a bare this on purpose. The browser owns rows_ and rowsDelegate_, so a
    // shared pointer in them would close a circle of owners.
    rows_->numberOfRowsInSection = [this](UITableView&, int section) { return numberOfRowsInSection(section); };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRowAtIndexPath(path); };
    rowsDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        if (path.section == kMemberSection) return kIconRowHeight;
        return atOrganizationList() ? HVUIOrganizationRootTableViewCell::kRowHeight : HVUIOrganizationNodeTableViewCell::kRowHeight;
    };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        if (path.section == kBranchSection) branchRowTapped(path);
        table.deselectRowAtIndexPath(path, true);
    };
    setDataSource(rows_);
    setTableDelegate(rowsDelegate_);
    setDelegate(std::shared_ptr<UIScrollViewDelegate>(self, static_cast<UIScrollViewDelegate*>(this)));
    allowsSelection = true;
    setSeparatorStyle(SeparatorStyle::none);

    goToHomeItem_ = imageItem("btn_qnHome.png", [weak] {
        if (auto browser = weak.lock()) browser->goToCurrentHomeBranch();
    });
    upToParentItem_ = imageItem("btn_qnUp.png", [weak] {
        if (auto browser = weak.lock()) browser->upToParentNode();
    });
    // Kept before resetNavigationBars first runs, because that call replaces or clears the owner's
    // right item. Read any later, the owner's own button would be lost and could not come back at
    // the home branch.
    rightItem_ = ownController ? ownController->navigationItem().rightBarButtonItem() : nullptr;

    const Size size = bounds().size;
    refreshHeaderView_ = PLRRefreshTableHeaderView::create({0, -size.height, size.width, size.height}, "下拉更新企业通讯录...",
                                                           "松开即可刷新数据...", "数据刷新中...");
    refreshHeaderView_->setDelegate(std::shared_ptr<PLRRefreshTableHeaderDelegate>(self, static_cast<PLRRefreshTableHeaderDelegate*>(this)));
    addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();

    // A user in no organisation has an empty list of organisations: the tip says so instead of a
    // blank page, and the pull above it downloads the directory again.
    noDataTip_ = std::make_shared<HVUINoDataTipView>(bounds());
    noDataTip_->setTipText(kNoDataTip);
    addSubview(noDataTip_);
    const auto store = HVOrganizaionManager::ifOpen();
    // A store that is not open yet counts as loading: its data may still arrive, so an empty list
    // proves nothing. respondForStoreOpened sets the flag to the real state.
    directoryLoading_ = !store || store->isDownloading();
    // Needs both noDataTip_ and directoryLoading_, and must come before the next test, which reads
    // the branch count it stores.
    countNode();
    if (directoryLoading_ && showsEmptyOrganizationList()) refreshHeaderView_->showLoading(*this);

    topSearchBar_ = std::make_shared<UISearchBar>(Rect{0, 0, size.width, UISearchBar::kHeight});
    topSearchBar_->searchField()->placeholder = kSearchPlaceholder;
    topSearchBar_->searchField()->autocorrectionType = UITextField::AutocorrectionType::no;
    topSearchBar_->searchField()->autocapitalizationType = UITextField::AutocapitalizationType::none;
    topSearchBar_->setTranslucent(true);
    topSearch_ = std::make_unique<HVUITopSearch>(topSearchBar_, self, ownController);

    // Comes after the bar items and the search bar are made, since it hands them to the owner and
    // to the table header.
    resetNavigationBars();

    // The bare this is only the key under which the destructor removes all the observers. The
    // closures lock a weak pointer instead, so a notification that comes when the last owner has
    // gone does nothing.
    HVNotificationCenter::addObserver(
        this, [weak](const Notification&) {
            if (auto browser = weak.lock()) browser->respondForOrganizationDownloadStarted();
        },
        HVOrganizaionManager::kDownloadStarted);
    HVNotificationCenter::addObserver(
        this, [weak](const Notification&) {
            if (auto browser = weak.lock()) browser->respondForOrganizationDownloadFinished();
        },
        HVOrganizaionManager::kDownloaded);
    HVNotificationCenter::addObserver(
        this, [weak](const Notification&) {
            if (auto browser = weak.lock()) browser->respondForStoreOpened();
        },
        HVOrganizaionManager::kOpened);
    HVNotificationCenter::addObserver(
        this, [weak](const Notification&) {
            if (auto browser = weak.lock()) browser->refreshOrganizationView();
        },
        HVOrganizationRequest::kReload);
    // A plain reload, not showNode: an empty node is not left during set-up. The move home comes
    // with onControllerShow or the next refresh.
    reloadData();
}

// Gives null for the list of organisations, and node_ may also be null for an id with no stored
// row. A null node_ alone therefore does not mean the list; atOrganizationList must be asked
// first, as nameOfContacterView does.
std::shared_ptr<HVModelOrganizationStruct> HVUIOrganizationContacterNewTableView::readNode() const {
    return atOrganizationList() ? nullptr : HVOrganizationBuzManager::getOrganizationStructRowByID(structId_);
}

std::string HVUIOrganizationContacterNewTableView::nameOfContacterView() const {
    if (atOrganizationList()) return kOrganizationListTitle;
    return node_ ? node_->name.value_or("") : "";
}

void HVUIOrganizationContacterNewTableView::onViewWillAppear() { updateOwnerTitle(); }

// Showing the tab goes to the home branch. If the browser already stands there, the move returns
// at once and the scroll offset stays, but the stack of places is emptied all the same.
void HVUIOrganizationContacterNewTableView::onControllerShow(bool show) {
    if (show) goToHomeBranch();
}

// Call it only after node_ has been read, since the title comes from there. An owner that is gone
// or of another type is passed over.
void HVUIOrganizationContacterNewTableView::updateOwnerTitle() {
    if (auto owner = std::dynamic_pointer_cast<HVUIContactListController>(ownController_.lock())) owner->updateViewTitle(*this);
}

// Absent at the list of organisations, where resetNavigationBars also takes the search bar away,
// so a search starts from inside an organisation.
Number HVUIOrganizationContacterNewTableView::getCurrentOrgId() const { return node_ ? node_->orgID : std::nullopt; }

void HVUIOrganizationContacterNewTableView::resetNavigationBars() {
    const auto owner = ownController_.lock();
    // The header is set only when it changes: setting it reloads the table, which the move does
    // anyway once the node's children are counted.
    if (atOrganizationList()) {
        if (tableHeaderView()) setTableHeaderView(nullptr);
        if (!owner) return;
        owner->navigationItem().setLeftBarButtonItem(nullptr);
        owner->navigationItem().setRightBarButtonItem(nullptr);
        return;
    }
    if (tableHeaderView() != topSearchBar_) setTableHeaderView(topSearchBar_);
    if (!owner) return;
    const auto& node = node_;
    auto left = upToParentItem_;
    std::shared_ptr<UIBarButtonItem> right;
    const auto home = node ? HVOrganizationBuzManager::getHomeBranch(node->orgID) : nullptr;
    // Tested before the parent because the home branch may lie deep in the tree. A home node 12
    // under parent 3 gets the owner's item here; the next test would have left the right side
    // empty.
    if (home && sameNode(home->structID, structId_)) {
        right = rightItem_;
    } else if (node && node->parentID.value_or(0) != 0) {
        // An ordinary branch below the top: up on the left and nothing on the right.
        right = nullptr;
    } else if (HVOrganizationBuzManager::numberOfBranchsInNode(Number(0)) >= 2) {
        // At the top node of one of several organisations, up leads to the list of them, so home
        // moves to the right side.
        right = goToHomeItem_;
    } else {
        // With fewer than two organisations the list offers no choice, so home takes the place of
        // up on the left.
        left = goToHomeItem_;
    }
    owner->navigationItem().setLeftBarButtonItem(left);
    owner->navigationItem().setRightBarButtonItem(right);
}

// The one place where structId_ changes after construction. A move to the node already shown does
// nothing at all: no animation, no new read and no change of the scroll offset.
void HVUIOrganizationContacterNewTableView::reloadDataWithStructId(const Number& structId) {
    if (sameNode(structId, structId_)) return;
    // A search belongs to the node it was started on, whose name is the title: leaving the node ends it.
    topSearch_->setActive(false, false);
    // The id goes first because readNode looks up by it, and the bars, title and counts that
    // follow use both the id and the row.
    structId_ = structId;
    node_ = readNode();
    resetNavigationBars();
    layer().transitions.push_back({"push", "fromLeft", 0.3});
    showNode();
    // Runs last, even when showNode went on to the home branch. A caller that wants a saved offset
    // must therefore set it after this method returns, as upToParentNode does.
    setContentOffset({0, 0});
}

// Reads the same node again and keeps the stack and the scroll offset. If the node has vanished
// from the directory, its counts come out as 0 and showNode goes home.
void HVUIOrganizationContacterNewTableView::refreshOrganizationView() {
    node_ = readNode();
    showNode();
}

// The table's row counts come from these two fields, not from the store. They must be counted
// again before a reload whenever the node or the directory changes, or the table would ask for
// rows that no longer exist.
void HVUIOrganizationContacterNewTableView::countNode() {
    numOfMember_ = HVOrganizationBuzManager::numberOfMembersInNode(structId_);
    numOfBranch_ = HVOrganizationBuzManager::numberOfBranchsInNode(structId_);
    // For an empty list with no download this is !true || false, so the tip shows. A running
    // download makes it true and hides the tip.
    noDataTip_->setHidden(!showsEmptyOrganizationList() || directoryLoading_);
}

// An empty node sends the browser home, which calls this method again through
// reloadDataWithStructId. That ends: if the home branch is empty too, the second move finds the
// same id and returns; if there is no home branch, the id becomes absent and the list is accepted
// even when empty.
void HVUIOrganizationContacterNewTableView::showNode() {
    updateOwnerTitle();
    countNode();
    if (numOfMember_ > 0 || numOfBranch_ > 0 || atOrganizationList()) {
        reloadData();
    } else {
        goToHomeBranch();
    }
}

void HVUIOrganizationContacterNewTableView::branchRowTapped(NSIndexPath indexPath) {
    const auto branch = HVOrganizationBuzManager::branchAtIndex(static_cast<uint32_t>(indexPath.row), structId_);
    if (!branch) return;
    if (atOrganizationList()) {
        // An organisation in the list opens at the user's home branch in it, not at its top node.
        // No place is pushed, since going home empties the stack anyway.
        goToHomeBranch(branch->orgID);
        return;
    }
    // Must come before the move, which overwrites both things saved here, the id and the offset.
    pushViewInfo();
    reloadDataWithStructId(branch->structID);
}

// The move comes first, since it sets the offset to 0 and popViewInfo compares the saved id with
// the new one. Say node 5 was left at offset 220 for branch 9: up from 9 moves to its parent 5,
// then the saved 5 matches and 220 is restored.
void HVUIOrganizationContacterNewTableView::upToParentNode() {
    reloadDataWithStructId(node_ ? node_->parentID.value_or(0) : 0);
    popViewInfo();
}

void HVUIOrganizationContacterNewTableView::pushViewInfo() {
    viewInfoStack_.push(std::make_shared<ViewStackInfo>(ViewStackInfo{structId_, contentOffset()}));
}

void HVUIOrganizationContacterNewTableView::popViewInfo() {
    const auto top = viewInfoStack_.pop();
    // The entry is taken off even when it names another node, and then the offset stays as it is.
    // Absent and 0 compare equal here, as both mean the list of organisations.
    if (top && top->structId.value_or(0) == structId_.value_or(0)) setContentOffset(top->offset);
}

void HVUIOrganizationContacterNewTableView::goToCurrentHomeBranch() {
    if (node_) goToHomeBranch(node_->orgID);
}

// Without a home branch in that organisation the browser stays where it is and keeps its stack.
// The overload without an argument differs: it falls back to the list of organisations.
void HVUIOrganizationContacterNewTableView::goToHomeBranch(const Number& orgId) {
    const auto home = HVOrganizationBuzManager::getHomeBranch(orgId);
    if (!home) return;
    reloadDataWithStructId(home->structID);
    popAllviewInfo();
}

void HVUIOrganizationContacterNewTableView::goToHomeBranch() {
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    reloadDataWithStructId(home ? home->structID : std::nullopt);
    popAllviewInfo();
}

int HVUIOrganizationContacterNewTableView::numberOfRowsInSection(int section) const {
    if (section == kMemberSection) return HVUIIconTableView::numberOfRowsInSection(section);
    return section == kBranchSection ? static_cast<int>(numOfBranch_) : 0;
}

std::shared_ptr<IconInfo> HVUIOrganizationContacterNewTableView::iconInfoAtIndex(size_t index) const {
    return HVOrganizationBuzManager::memberAtIndex(static_cast<uint32_t>(index), structId_);
}

std::shared_ptr<UITableViewCell> HVUIOrganizationContacterNewTableView::cellForRowAtIndexPath(NSIndexPath indexPath) {
    if (indexPath.section == kMemberSection) return HVUIIconTableView::cellForRowAtIndexPath(indexPath);
    const bool list = atOrganizationList();
    const std::string identifier = list ? HVUIOrganizationRootTableViewCell::kReuseIdentifier
                                        : HVUIOrganizationNodeTableViewCell::kReuseIdentifier;
    // Each of the two identifiers stands for one cell class, so a recycled cell fits the current
    // node. The root cell derives from the node cell, which lets one cast and one fill call serve
    // both.
    auto cell = std::dynamic_pointer_cast<HVUIOrganizationNodeTableViewCell>(dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = list ? std::make_shared<HVUIOrganizationRootTableViewCell>() : std::make_shared<HVUIOrganizationNodeTableViewCell>();
    }
    cell->refreshCellWithBranch(HVOrganizationBuzManager::branchAtIndex(static_cast<uint32_t>(indexPath.row), structId_), 0);
    return cell;
}

void HVUIOrganizationContacterNewTableView::iconClick(HVUIIconControl& control) {
    // iconInfoAtIndex hands out tree rows as plain icon data, so the cast here gets the row back.
    // An icon that carries anything else is ignored.
    if (const auto entry = std::dynamic_pointer_cast<HVModelOrganizationStruct>(control.iconInfo())) openMember(memberOfEntry(*entry));
}

void HVUIOrganizationContacterNewTableView::openMember(const std::shared_ptr<HVModelOrganizationMember>& member) {
    if (!member || member->mobile().value_or("").empty()) return;
    const auto owner = ownController_.lock();
    const auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
    card->setMember(member);
    card->setIsEditable(false);
    card->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(card, true);
}

// ---- search

uint32_t HVUIOrganizationContacterNewTableView::numberOfRowForSearchKey(const std::string& key) {
    // Must use the same key and organisation as cellForSearchAtRow, or the count and the rows
    // would not belong to the same result.
    return HVOrganizationBuzManager::numberOfMembersForSearchKey(key, getCurrentOrgId(), std::nullopt);
}

std::shared_ptr<UITableViewCell> HVUIOrganizationContacterNewTableView::cellForSearchAtRow(UITableView& results, uint32_t row,
                                                                                         const std::string& key) {
    const auto member = HVOrganizationBuzManager::memberForSearchAtRow(row, key, getCurrentOrgId(), std::nullopt);
    const std::string identifier = HVUIOrganizationContacterTableViewCell::kMemberIdentifier;
    auto cell = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(results.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = HVUIOrganizationContacterTableViewCell::create(0, modeFlag(), identifier);
    // Set before the early return below, so that a recycled cell cannot keep the member of an
    // earlier row and open it on a tap.
    cell->setNode(member);
    cell->setDelegate(std::static_pointer_cast<HVUIOrganizationContacterNewTableView>(shared_from_this()));
    if (!member) return cell;
    cell->header()->setResourceID(member->photoResId().value_or(""));
    if (member->registered().value_or(0) != 0) {
        auto badge = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        badge->setFrame({28, 28, 12, 12});
        cell->header()->setCustomImageView(badge);
    } else {
        // A recycled cell may still carry the badge of a registered member, so it has to be
        // cleared.
        cell->header()->setCustomImageView(nullptr);
    }
    cell->nameLabel()->setText(member->name().value_or(""));
    const auto& detail = cell->detailLabel();
    // The width is worked out from the left edge, so the label ends at 310 however often the cell
    // is reused: with x at 50 it is 260 wide.
    detail->setFrame({detail->frame().origin.x, detail->frame().origin.y, 310 - detail->frame().origin.x, detail->frame().size.height});
    detail->setLineBreakMode(UILineBreakMode::middleTruncation);
    detail->setText(OrganizationPaths::searchDetail(HVOrganizationBuzManager::getParentPath(member->memberID()), member->position()));
    const auto store = HVOrganizaionManager::ifOpen();
    cell->setSelectState(store && store->memberIsSelected(*member));
    return cell;
}

void HVUIOrganizationContacterNewTableView::selectRowAtRow(UITableView& results, uint32_t row, const std::string&) {
    const auto cell = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(
        results.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<int>(row), 0)));
    if (!cell) return;
    // The pointer form of any_cast gives null on another type instead of throwing, so both kinds
    // of node can be tried in turn. The member comes from the tapped cell, so the card matches
    // what the row showed even if the directory has changed since.
    if (const auto* entry = std::any_cast<std::shared_ptr<HVModelOrganizationStruct>>(&cell->node()); entry && *entry) {
        openMember(memberOfEntry(**entry));
    } else if (const auto* member = std::any_cast<std::shared_ptr<HVModelOrganizationMember>>(&cell->node())) {
        openMember(*member);
    }
}

// ---- pull-down refresh

void HVUIOrganizationContacterNewTableView::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    reloadTableViewDataSource();
}

bool HVUIOrganizationContacterNewTableView::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) {
    // A download started elsewhere counts as loading too, not only a pull.
    return isPulling() || directoryLoading_;
}

std::optional<Date> HVUIOrganizationContacterNewTableView::plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView&) {
    return dateNow();
}

void HVUIOrganizationContacterNewTableView::reloadTableViewDataSource() {
    // Both flags are set before the download is asked for. Were its end reported at once, flags
    // set afterwards would overwrite that and the pull would wait for an end already past.
    reloading_ = true;
    delayReloading_ = true;
    const std::weak_ptr<UIView> weak = shared_from_this();
    RunLoop::main().postAfter(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(kPullMinimumSeconds)), [weak] {
        if (auto browser = std::static_pointer_cast<HVUIOrganizationContacterNewTableView>(weak.lock())) browser->doneLoadingTableViewData();
    });
    HVOrganizaionManager::downloadNewest();
}

// Whichever comes second ends the pull. A download of 0.4 s clears reloading_ but waits for this
// timer at 1.0 s; with one of 2.5 s this call finds reloading_ still set, and
// respondForOrganizationDownloadFinished ends the pull.
void HVUIOrganizationContacterNewTableView::doneLoadingTableViewData() {
    delayReloading_ = false;
    if (!reloading_) finishPull();
}

void HVUIOrganizationContacterNewTableView::respondForOrganizationDownloadStarted() {
    directoryLoading_ = true;
    if (!showsEmptyOrganizationList()) return;
    noDataTip_->setHidden(true);
    // During a pull the header already shows its state, so it is opened here only for a download
    // that began elsewhere.
    if (!isPulling()) refreshHeaderView_->showLoading(*this);
}

// Also runs after a download nobody pulled for. delayReloading_ is then false, so the new
// directory is shown at once.
void HVUIOrganizationContacterNewTableView::respondForOrganizationDownloadFinished() {
    directoryLoading_ = false;
    reloading_ = false;
    if (!delayReloading_) finishPull();
}

void HVUIOrganizationContacterNewTableView::respondForStoreOpened() {
    const auto store = HVOrganizaionManager::ifOpen();
    if (!store) return;  // let go again since (a change of user): the next opening is announced too
    directoryLoading_ = store->isDownloading();
    // The branch asked for could not be read before: the browser stands at the home branch.
    if (atOrganizationList() && HVOrganizationBuzManager::getHomeBranch()) goToHomeBranch();
    // While a download or a pull runs, only the rows are renewed and the header is left alone.
    // Otherwise finishPull also closes the loading state that setUp may have opened while waiting
    // for the store.
    if (directoryLoading_ || reloading_) {
        refreshOrganizationView();
    } else {
        finishPull();
    }
}

void HVUIOrganizationContacterNewTableView::finishPull() {
    refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*this);
    refreshOrganizationView();
}

void HVUIOrganizationContacterNewTableView::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView == this) refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
}

void HVUIOrganizationContacterNewTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (&scrollView == this) refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace quenta
