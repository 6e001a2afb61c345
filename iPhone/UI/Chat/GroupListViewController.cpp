/*
 * Shows the list of conversations, personal, group and system, with a search over it, swipe
 * deletion and a banner for the connection state. Notifications and appearing on screen lead to a
 * throttled refresh that reads the stored conversations, rebuilds the rows and reloads the table.
 * The main table and the search results table share one data source and one delegate, and rowsOf
 * decides which rows each of them sees. Search results and deletions are answered later through
 * callbacks, so flags and optional members record what is still awaited.
 */
#include "iPhone/UI/Chat/GroupListViewController.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/FirstWindow.h"
#include "iPhone/UI/Chat/HVUIStatusBarView.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"

namespace quenta {

namespace {

constexpr const char* kMsgGroupList = "HVNOTIFY_MSGGROUP_LIST";
constexpr const char* kSystemMessageRefresh = "HVNOTIFY_SYSTEM_MESSAGE_REFRESH";
constexpr const char* kGroupCellIdentifier = "Cell";
constexpr double kBannerHeight = 47;
// At a height of 47 the hidden banner spans -200 to -153, above the header's top edge. It can
// therefore stay a subview of the header in both states, with just its y changing.
constexpr double kBannerHiddenY = -200;

}  // namespace

// Searches the stack from the bottom and pops to the first conversation list found. On false the
// stack is untouched, and the caller has to reach the list another way.
bool GroupListViewController::popBackTo(UINavigationController& navigation) {
    for (const auto& controller : navigation.viewControllers()) {
        if (std::dynamic_pointer_cast<GroupListViewController>(controller)) {
            navigation.popToViewController(*controller, true);
            // Leaves the loop at once, because the pop changes the stack that is being walked.
            return true;
        }
    }
    return false;
}

// Wires the delegate objects to this controller. The callbacks hold a plain this, so none of them
// may run after the controller is gone; the destructor cuts the ties that could outlive it. Those
// that receive a table pass it on where the main list and the search results have to be told
// apart.
GroupListViewController::GroupListViewController() {
    setTitle("Quenta");
    dataSource_->numberOfRowsInSection = [this](UITableView& table, int) {
        return static_cast<int>(rowsOf(table).size());
    };
    dataSource_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        return cellForRow(table, indexPath);
    };
    dataSource_->canEditRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        return canDeleteRow(table, indexPath);
    };
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath indexPath) {
        if (style == UITableViewCell::EditingStyle::remove) commitDeletion(indexPath);
    };
    tableDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return kRowHeight; };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        didSelectRow(table, indexPath);
    };
    tableDelegate_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("删除");
    };

    searchBarDelegate_->textDidChange = [this](UISearchBar&, const std::string& text) { searchTextDidChange(text); };
    // Runs the search again for the text already typed, which textDidChange would not report
    // because the text has not changed.
    searchBarDelegate_->searchBarSearchButtonClicked = [this](UISearchBar& bar) {
        if (!bar.text().empty()) searchTextDidChange(bar.text());
    };
    searchBarDelegate_->searchBarCancelButtonClicked = [](UISearchBar& bar) { bar.resignFirstResponder(); };
    searchDisplayDelegate_->searchDisplayControllerWillBeginSearch = [this](UISearchDisplayController&) {
        topSearchBar_->setShowsCancelButton(true, true);
        topSearchBar_->cancelButton()->setTitle("返回", UIControl::normal);
        contactSearch_.clearCache();
    };
    // The results table appears as soon as text is typed. While a search is still running it is
    // hidden again and the dark backdrop shown in its place.
    searchDisplayDelegate_->didShowSearchResultsTableView = [this](UISearchDisplayController&, UITableView&) {
        if (!searchResultShowNow_) searchResultShouldShow(false);
    };
    searchDisplayDelegate_->willHideSearchResultsTableView = [this](UISearchDisplayController&, UITableView&) {
        searchBlackBgView_->setHidden(true);
        // Without a result, rowsOf gives the search table no rows and a list refresh no longer
        // repeats the search.
        searchResultArray_.reset();
    };
    // False, because results arrive through onContacterSearchResult, which reloads the table
    // itself once the rows are there.
    searchDisplayDelegate_->shouldReloadTableForSearchString = [](UISearchDisplayController&, const std::string&) {
        return false;
    };
    searchDelegate_->onContacterSearchResult = [this](const ContacterSearchResult& result) {
        onContacterSearchResult(result);
    };
    contactSearch_.setDelegate(searchDelegate_);

    // A response just ends the waiting. The row itself is removed when the kSessionDelete
    // notification reaches deleteMessageSessionRespond.
    requestDelegate_->onRequestResponse = [this](HVRequest&) { waitingView_->stop(); };
    requestDelegate_->onRequestError = [this](HVRequest& request) {
        waitingView_->stop();
        ToastPresenter::show(request.stateDesc(), kToastSeconds, ToastPresenter::kPositionCenter);
    };
}

// Undoes what could still call into this object: the observers, the delayed refresh and the
// delegate of the delete request. The login indicator hangs in the window and not in this screen's
// view, so it would stay visible if it were not removed here.
GroupListViewController::~GroupListViewController() {
    HVNotificationCenter::removeObserver(this);
    if (pendingRefresh_) RunLoop::main().cancel(*pendingRefresh_);
    if (deleteDialogRequest_) deleteDialogRequest_->setDelegate(nullptr);
    if (indicatorView_) indicatorView_->removeFromSuperview();
}

void GroupListViewController::loadView() {
    UIViewController::loadView();
    const auto& root = view();
    const Size size = root->bounds().size;
    root->setBackgroundColor(UIColor::white(1));
    navigationItem().setTitle("Quenta");

    auto backdrop = std::make_shared<UIView>(Rect{0, 0, size.width, size.height});
    backdrop->setBackgroundColor(UIColor::white(0.5, 0.15));
    backdrop->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    root->addSubview(backdrop);

    menuButton_ = UIButton::buttonWithType(UIButton::ButtonType::custom);
    menuButton_->setFrame(Rect{0, 276, 44, 44});
    menuButton_->setImage(UIImage::imageNamed("btn_qnAdd"), UIControl::normal);
    menuButton_->addTarget(this, [this](UIControl&) { showMenu(); }, UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(menuButton_));

    // Not added to this view: refreshSysStatus puts it into the window when a login starts.
    indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::white);
    indicatorView_->setFrame(Rect{80, 32, 20, 20});

    // With y -200 and height 200 the picture ends exactly at the header's top edge, so it comes
    // into sight when the list is pulled down.
    pullDownPicture_ = std::make_shared<UIImageView>(Rect{0, -200, 320, 200});
    pullDownPicture_->setImage(UIImage::imageNamed("overflow.png"));

    topSearchBar_ = std::make_shared<UISearchBar>(Rect{0, 0, size.width, 44});
    topSearchBar_->searchField()->placeholder = "输入名称或者拼音查询";
    topSearchBar_->setTranslucent(true);
    topSearchBar_->setDelegate(searchBarDelegate_);
    searchBlackBgView_ = std::make_shared<UIView>(Rect{0, 0, size.width, size.height});
    searchBlackBgView_->setBackgroundColor(UIColor::white(0, 0.8));
    searchBlackBgView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    searchBlackBgView_->setHidden(true);
    topSearchBar_->addSubview(searchBlackBgView_);
    searchLoadingActivity_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    searchLoadingActivity_->setFrame(Rect{200, 12, 20, 20});
    topSearchBar_->addSubview(searchLoadingActivity_);

    sysStatusView_ = std::make_shared<HVUIStatusBarView>(Rect{0, -50, 320, kBannerHeight});
    sysStatusView_->detailButton()->addTarget(this, [this](UIControl&) { tryReconnect(); }, UIControl::touchUpInside);

    tableView_ = std::make_shared<UITableView>(Rect{0, 0, size.width, size.height}, UITableView::Style::plain);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    // The header takes in the picture, the search bar and the banner, so all three have to exist
    // by now. The call also replaces the banner's first y of -50 with the hidden position.
    tableView_->setTableHeaderView(makeTableHeader(false));
    root->addSubview(tableView_);

    noChatView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, size.width, size.height});
    root->addSubview(noChatView_);

    // Centred by halving the space left over: in a view 320 wide, (320 - 120) / 2 gives x = 100.
    // The flexible margins keep it centred when the view changes size.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    waitingView_->setProgressHidden(true);
    root->addSubview(waitingView_);
}

void GroupListViewController::viewDidLoad() {
    // Needs the controller to be owned by a shared_ptr already, so this cannot move to the
    // constructor.
    const auto self = std::static_pointer_cast<GroupListViewController>(shared_from_this());
    topSearchDisplayControlller_ = std::make_shared<UISearchDisplayController>(topSearchBar_, self);
    topSearchDisplayControlller_->setDelegate(searchDisplayDelegate_);
    topSearchDisplayControlller_->setSearchResultsDataSource(dataSource_);
    topSearchDisplayControlller_->setSearchResultsDelegate(tableDelegate_);
    topSearchDisplayControlller_->searchResultsTableView()->setRowHeight(kRowHeight);
    topSearchDisplayControlller_->searchResultsTableView()->setBackgroundColor(UIColor::white(1));

    // Loads the groups alone. The rows are first built from them by the refresh in viewWillAppear.
    converList_ = HVMessageGroupBuzManager().findAllMsgGroups();
    topMenuView_ = std::make_shared<HVUITopQnMsgMenu>(self, menuButton_);

    // This notification means the list itself changed, so it is read again through the throttle.
    // The kMsgGroup and system message ones below merely redraw the rows already held.
    HVNotificationCenter::addObserver(this, [this](const Notification&) { refreshMsgGroupListData(); }, kMsgGroupList);
    HVNotificationCenter::addObserver(this, [this](const Notification&) { tableView_->reloadData(); },
                                      HVUserMessageBuzManager::kMsgGroup);
    HVNotificationCenter::addObserver(this, [this](const Notification& note) { deleteMessageSessionRespond(note); },
                                      HVUserMessageBuzManager::kSessionDelete);
    HVNotificationCenter::addObserver(this, [this](const Notification&) { refreshSysStatus(); },
                                      HVSettings::kSysStatusNotification);
    HVNotificationCenter::addObserver(this, [this](const Notification&) { tableView_->reloadData(); },
                                      kSystemMessageRefresh);
    // Shows the state as it is now, since the observer hears just the changes posted after it was
    // added.
    refreshSysStatus();
}

void GroupListViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (const auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
    // The refresh below may be put off by the throttle, so the choice between table and empty view
    // is first made from the rows already held.
    showRowsOrNoData();
    refreshMsgGroupListData();
}

void GroupListViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (topMenuView_ && topMenuView_->isSelfShow()) topMenuView_->toggleMenu();
}

// Limits how often the list is read from storage. The first call runs at once; one that follows
// within kRefreshInterval is put off by kRefreshDelay, and a further one replaces the waiting
// call. Three quick notifications thus cost one refresh at once and one later, which picks up the
// last change.
void GroupListViewController::refreshMsgGroupListData() {
    const TimePoint now = RunLoop::main().clock().now();
    if (lastRefreshDate_ && now - *lastRefreshDate_ < kRefreshInterval) {
        if (pendingRefresh_) RunLoop::main().cancel(*pendingRefresh_);
        pendingRefresh_ = RunLoop::main().postAfter(kRefreshDelay, [this] {
            // Cleared first, because this timer has fired: the call below would otherwise try to
            // cancel it if it has to wait again.
            pendingRefresh_.reset();
            refreshMsgGroupListData();
        });
        return;
    }
    lastRefreshDate_ = now;
    refreshMsgGroupListDataInner();
}

// Reads both kinds of conversation, rebuilds the rows and only then reloads the table, whose data
// source reads those rows.
void GroupListViewController::refreshMsgGroupListDataInner() {
    converList_ = HVMessageGroupBuzManager().findAllMsgGroups();
    listRows_.rebuild(*HVUserMessageBuzManager().getPersonalMsgGroupList(), *converList_);
    showRowsOrNoData();
    tableView_->reloadData();

    // A finished search still shows entries of the old list, so it is run again on the new one.
    // The cache is cleared first because it was filled from the old rows.
    if (searchResultArray_ && searchResultShowNow_) {
        contactSearch_.clearCache();
        const HVDContacterSearch::List list(groupMuArray().begin(), groupMuArray().end());
        if (!contactSearch_.search(topSearchBar_->text(), list)) startSearchIndicator();
    }
}

void GroupListViewController::showRowsOrNoData() {
    const bool empty = groupMuArray().empty();
    tableView_->setHidden(empty);
    noChatView_->setHidden(!empty);
}

// Tells the tables apart by address: anything but the main table counts as the search results
// table. The empty list is static because a reference to it is returned.
const GroupListViewController::Rows& GroupListViewController::rowsOf(const UITableView& table) const {
    static const Rows none;
    if (&table == tableView_.get()) return groupMuArray();
    return searchResultArray_ ? *searchResultArray_ : none;
}

std::shared_ptr<UITableViewCell> GroupListViewController::cellForRow(UITableView& table, NSIndexPath indexPath) {
    // A row scrolled out or a reload gives its cell back for the next row: building one costs far
    // more than filling it, and the adapter sets every part of it.
    auto cell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(table.dequeueReusableCellWithIdentifier(kGroupCellIdentifier));
    if (!cell) cell = std::make_shared<UITableCellContactWayListItems>(UITableViewCell::Style::defaultStyle, kGroupCellIdentifier);
    cell->setViewCtrl(shared_from_this());
    cell->setTag(indexPath.row);
    const Rows& rows = rowsOf(table);
    // The row count can differ from what the table last asked for, so the index is checked before
    // it is used.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(rows.size())) cell->setAdapter(rows[indexPath.row]);
    return cell;
}

void GroupListViewController::didSelectRow(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const Rows& rows = rowsOf(table);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    const auto& entry = *rows[indexPath.row];
    std::shared_ptr<UIViewController> shown;
    switch (entry.type()) {
        case HVMessageListAdapter::kPersonal: {
            auto chat = std::make_shared<HVUISingleChatDetailController>();
            chat->setMsgList(entry.personal());
            shown = chat;
            break;
        }
        case HVMessageListAdapter::kSystem:
            shown = ScreenNavigation::current().systemMessages();
            break;
        // Everything else is treated as a group conversation. An entry without a group opens
        // nothing, and a missing mode is compared as 0.
        default:
            if (!entry.group()) return;
            if (entry.group()->mode.value_or(0) == HVModelMessageGroup::kMicroblogMode) {
                shown = ScreenNavigation::current().groupMicroblog(entry.group());
            } else {
                auto chat = std::make_shared<HVUIGroupChatDetailController>();
                chat->setMsgGroup(entry.group());
                shown = chat;
            }
            break;
    }
    if (!shown) return;
    shown->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(shown, true);
}

// Allows deletion in the main table for personal conversations. Rows of the search results are
// refused, since commitDeletion looks the index up in the main list.
bool GroupListViewController::canDeleteRow(const UITableView& table, NSIndexPath indexPath) const {
    if (&table != tableView_.get()) return false;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(groupMuArray().size())) return false;
    return groupMuArray()[indexPath.row]->type() == HVMessageListAdapter::kPersonal;
}

void GroupListViewController::commitDeletion(NSIndexPath indexPath) {
    // Checked again, because a refresh may have rebuilt the list between the swipe and the tap on
    // the button.
    if (!canDeleteRow(*tableView_, indexPath)) return;
    // Without a session the service never answers: the deletion is refused instead of waiting.
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        tableView_->setEditing(false, true);
        ModalAlert::say(kOfflineAlert);
        return;
    }
    const auto& personal = groupMuArray()[indexPath.row]->personal();
    // One request object is made on first use and then reused, so the destructor has a single
    // delegate to detach.
    if (!deleteDialogRequest_) {
        deleteDialogRequest_ = std::make_shared<HVDeleteQunMessagesRequest>();
        deleteDialogRequest_->setDelegate(requestDelegate_);
    }
    deleteDialogRequest_->deleteMessageSession(personal->currMobile.value_or(""));
    waitingView_->start();
}

// Removes the row of a deleted personal conversation, matched by its currMobile. A notification
// without a dialogId, or with one that is not a std::string, is ignored, as is an id that no row
// has.
void GroupListViewController::deleteMessageSessionRespond(const Notification& notification) {
    const auto found = notification.userInfo().find("dialogId");
    if (found == notification.userInfo().end() || groupMuArray().empty()) return;
    const auto* dialogId = std::any_cast<std::string>(&found->second);
    if (!dialogId) return;
    for (size_t row = 0; row < groupMuArray().size(); ++row) {
        const auto& entry = *groupMuArray()[row];
        if (entry.type() != HVMessageListAdapter::kPersonal || !entry.personal() ||
            entry.personal()->currMobile != *dialogId)
            continue;
        // The row has to leave the data before the table is told: UITableView asks for the row
        // count again during the deletion and expects one less.
        listRows_.erase(row);
        tableView_->deleteRowsAtIndexPaths({NSIndexPath{0, static_cast<int>(row)}}, UITableView::RowAnimation::fade);
        return;
    }
}

// Maps the connection state to two signs. Logging in shows the indicator and no banner, a network
// error shows the banner, and any other state shows neither.
void GroupListViewController::refreshSysStatus() {
    const int32_t status = HVSettings::getInstance()->sysStatus();
    if (status == HVSettings::kStatusLogining) {
        // The superview check keeps repeated login notices from adding the indicator to the same
        // window again.
        if (const auto window = firstWindowOr(nullptr); window && indicatorView_->superview() != window)
            window->addSubview(indicatorView_);
        indicatorView_->startAnimating();
        showSysStatusView(false);
        return;
    }
    indicatorView_->stopAnimating();
    showSysStatusView(status == HVSettings::kStatusNetworkError);
}

void GroupListViewController::showSysStatusView(bool show) {
    // Read before the header is swapped, because moving the search bar to a new parent can cost it
    // the keyboard focus, which is given back at the end.
    const bool searching = topSearchBar_->isFirstResponder() || topSearchBar_->isEditing();
    if (show) {
        const auto settings = HVSettings::getInstance();
        sysStatusView_->titleLabel()->setText(settings->sysDesc());
        sysStatusView_->detailLabel()->setText(settings->lastErrorDesc());
    }
    tableView_->setTableHeaderView(makeTableHeader(show));
    if (searching) topSearchBar_->becomeFirstResponder();
}

// Builds a new container but reuses the three views: addSubview takes each out of the old header.
// A fresh header is set every time so that the table takes over its height.
std::shared_ptr<UIView> GroupListViewController::makeTableHeader(bool withBanner) {
    auto header =
        std::make_shared<UIView>(Rect{0, 0, 320, withBanner ? kHeaderWithBannerHeight : kHeaderHeight});
    header->addSubview(pullDownPicture_);
    header->addSubview(topSearchBar_);
    Rect banner = sysStatusView_->frame();
    // Below the search bar when shown: with a bar 44 high, the banner covers 44 to 91.
    banner.origin.y = withBanner ? topSearchBar_->frame().size.height : kBannerHiddenY;
    sysStatusView_->setFrame(banner);
    header->addSubview(sysStatusView_);
    return header;
}

void GroupListViewController::showMenu() { topMenuView_->toggleMenu(); }

void GroupListViewController::tryReconnect() {
    if (const auto maintainer = SessionMaintainer::getInstance()) maintainer->reconnectAndLogin();
}

// Starts a search over the current rows. An empty text merely clears the cache, and an empty list
// needs no search. When search returns false the result is still to come, so the flag keeps the
// results table hidden and the indicator turns until onContacterSearchResult.
void GroupListViewController::searchTextDidChange(const std::string& text) {
    if (text.empty()) {
        contactSearch_.clearCache();
        return;
    }
    if (groupMuArray().empty()) {
        searchResultShowNow_ = true;
        return;
    }
    const HVDContacterSearch::List list(groupMuArray().begin(), groupMuArray().end());
    if (contactSearch_.search(text, list)) return;
    searchResultShowNow_ = false;
    startSearchIndicator();
}

void GroupListViewController::startSearchIndicator() { searchLoadingActivity_->startAnimating(); }

void GroupListViewController::onContacterSearchResult(const ContacterSearchResult& result) {
    Rows rows;
    rows.reserve(result.size());
    // The cast holds because the lists given to the search are filled from groupMuArray, whose
    // elements are HVMessageListAdapter objects.
    for (const auto& element : result) rows.push_back(std::static_pointer_cast<HVMessageListAdapter>(element));
    // Stored before the reload below, since rowsOf reads the results table's rows from here.
    searchResultArray_ = std::move(rows);
    searchLoadingActivity_->stopAnimating();
    searchResultShowNow_ = true;
    const auto& results = topSearchDisplayControlller_->searchResultsTableView();
    results->setRowHeight(kRowHeight);
    results->reloadData();
    searchResultShouldShow(true);
}

// The results table and the dark backdrop are opposites: exactly one of them is unhidden after
// this call.
void GroupListViewController::searchResultShouldShow(bool show) {
    topSearchDisplayControlller_->searchResultsTableView()->setHidden(!show);
    searchBlackBgView_->setHidden(show);
}

}  // namespace quenta
