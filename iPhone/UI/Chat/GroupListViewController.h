#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Business/HVMessageGroupCache.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Chat/HVMessageListRows.h"
#include "iPhone/UI/Shared/HVDContacterSearch.h"
#include "iPhone/UI/Chat/HVMessageListAdapter.h"

namespace quenta {

class UINavigationController;

class HVDeleteQunMessagesRequest;
class HVUINoDataTipView;
class HVUIStatusBarView;
class HVUITopQnMsgMenu;
class HVWaitingView;
class UIImageView;

// The first tab: every conversation of the user, one-to-one, group and the system messages,
// newest first. It keeps no data of its own: it rebuilds its rows from the business services when
// they announce a change (at most once per kRefreshInterval; changes inside that window end in one
// rebuild kRefreshDelay after the last), and only redraws them when names or pictures change. A
// tap opens the entry, a swipe deletes a one-to-one conversation on the service (the row goes when
// the deletion is announced), the search bar filters the rows by name or pinyin, and a banner
// under it shows a lost connection with a retry. Main thread only.
class GroupListViewController : public UIViewController {
public:
    static constexpr Duration kRefreshInterval = std::chrono::milliseconds(300);
    static constexpr Duration kRefreshDelay = std::chrono::milliseconds(400);
    static constexpr double kRowHeight = 62;
    static constexpr double kHeaderHeight = 44;
    static constexpr double kHeaderWithBannerHeight = 88;
    static constexpr double kToastSeconds = 1.0;
    static constexpr const char* kOfflineAlert = "您已经离线，请登陆后继续操作。";

    GroupListViewController();
    ~GroupListViewController() override;

    // Pops the stack back (animated) to the first conversation list on it; false when it holds none.
    static bool popBackTo(UINavigationController& navigation);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // A rebuild, run now or after the throttle's delay.
    void refreshMsgGroupListData();
    // Rebuilds the rows from the business services at once.
    void refreshMsgGroupListDataInner();
    void showMenu();
    void tryReconnect();

    const HVMessageListAdapter::Rows& groupMuArray() const { return listRows_.rows(); }
    const std::optional<std::vector<std::shared_ptr<HVMessageListAdapter>>>& searchResultArray() const {
        return searchResultArray_;
    }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVUINoDataTipView>& noChatView() const { return noChatView_; }
    const std::shared_ptr<UISearchBar>& topSearchBar() const { return topSearchBar_; }
    const std::shared_ptr<UISearchDisplayController>& searchDisplay() const { return topSearchDisplayControlller_; }
    const std::shared_ptr<HVUIStatusBarView>& sysStatusView() const { return sysStatusView_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<UIButton>& menuButton() const { return menuButton_; }
    const std::shared_ptr<HVUITopQnMsgMenu>& topMenuView() const { return topMenuView_; }

private:
    using Rows = HVMessageListAdapter::Rows;

    const Rows& rowsOf(const UITableView& table) const;
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& table, NSIndexPath indexPath);
    void didSelectRow(UITableView& table, NSIndexPath indexPath);
    bool canDeleteRow(const UITableView& table, NSIndexPath indexPath) const;
    void commitDeletion(NSIndexPath indexPath);
    void showRowsOrNoData();

    void deleteMessageSessionRespond(const Notification& notification);
    void refreshSysStatus();
    void showSysStatusView(bool show);
    std::shared_ptr<UIView> makeTableHeader(bool withBanner);

    void searchTextDidChange(const std::string& text);
    void onContacterSearchResult(const ContacterSearchResult& result);
    void searchResultShouldShow(bool show);
    void startSearchIndicator();

    HVMessageListRows listRows_;
    HVMessageGroupCache::GroupList converList_;
    std::optional<Rows> searchResultArray_;
    bool searchResultShowNow_ = false;
    std::optional<TimePoint> lastRefreshDate_;
    std::optional<TimerId> pendingRefresh_;

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVUINoDataTipView> noChatView_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
    std::shared_ptr<HVUIStatusBarView> sysStatusView_;
    std::shared_ptr<UIImageView> pullDownPicture_;
    std::shared_ptr<UISearchBar> topSearchBar_;
    std::shared_ptr<UISearchDisplayController> topSearchDisplayControlller_;
    std::shared_ptr<UIView> searchBlackBgView_;
    std::shared_ptr<UIActivityIndicatorView> searchLoadingActivity_;
    std::shared_ptr<UIButton> menuButton_;
    std::shared_ptr<HVUITopQnMsgMenu> topMenuView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVDeleteQunMessagesRequest> deleteDialogRequest_;
    HVDContacterSearch contactSearch_;

    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<UISearchBarDelegate> searchBarDelegate_ = std::make_shared<UISearchBarDelegate>();
    std::shared_ptr<UISearchDisplayDelegate> searchDisplayDelegate_ = std::make_shared<UISearchDisplayDelegate>();
    std::shared_ptr<HVDContacterSearchDelegate> searchDelegate_ = std::make_shared<HVDContacterSearchDelegate>();
    std::shared_ptr<HVRequestDelegate> requestDelegate_ = std::make_shared<HVRequestDelegate>();
};

}  // namespace quenta
