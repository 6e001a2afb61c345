#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Utils/HVStack.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIIconTableView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableViewCell.h"
#include "iPhone/UI/Organization/HVUITopSearch.h"
#include "iPhone/UI/Organization/HVUITopSearchDelegate.h"
#include "iPhone/UI/Organization/ViewStackInfo.h"
#include "iPhone/UI/Shared/ContacterView.h"

namespace quenta {

class HVUINoDataTipView;

// The department tab's organisation browser: one node of the downloaded directory at a time, the
// list of the user's organisations (node 0 or absent) or one branch with its members as icons, four
// a row, and its sub-branches as rows. A branch row goes down (the place left is kept on a stack
// with its scroll offset), up goes back to the parent and restores the offset saved there, home
// goes to the user's home branch and empties the stack; an empty or vanished node also goes home.
// The browser sets its owner's bar buttons itself and shows the owner's own right item only at the
// home branch. A pull downloads the newest directory and ends at the later of 1.0 s and the end of
// the download. While a download started elsewhere (at sign-in) runs over an empty list of
// organisations, the pull header shows its loading state; the empty-list tip shows only once the
// stored directory, read at creation or after a download, has nothing to list. Inside an organisation a search bar finds members by name or mobile; leaving the
// node the search was started on ends it, so the title always names what the list shows. A tap on a
// member with a mobile opens the member card. The owner (a controller that is also an
// HVUIContactListController) is not retained. Main thread only.
class HVUIOrganizationContacterNewTableView : public HVUIIconTableView,
                                              public ContacterView,
                                              public HVUITopSearchDelegate,
                                              public PLRRefreshTableHeaderDelegate,
                                              public HVUIOrganizationCellDelegate,
                                              public UIScrollViewDelegate {
public:
    static constexpr const char* kOrganizationListTitle = "企业通讯录";
    static constexpr const char* kSearchPlaceholder = "输入姓名或者电话号码查询";
    static constexpr const char* kNoDataTip = "下拉刷新数据\n暂无数据";
    static constexpr double kIconRowHeight = 110;
    static constexpr double kPullMinimumSeconds = 1.0;

    static std::shared_ptr<HVUIOrganizationContacterNewTableView> create(Rect frame, const Number& structId,
                                                                         const std::shared_ptr<UIViewController>& ownController);
    HVUIOrganizationContacterNewTableView(Rect frame, const Number& structId);
    ~HVUIOrganizationContacterNewTableView() override;

    const Number& structId() const { return structId_; }
    uint32_t numOfMember() const { return numOfMember_; }
    uint32_t numOfBranch() const { return numOfBranch_; }
    int32_t viewStackCount() const { return viewInfoStack_.count(); }
    void setSearchModeOffset(double offset) { searchModeOffset_ = offset; }

    // ContacterView.
    std::string nameOfContacterView() const override;
    void onViewWillAppear() override;
    void onControllerShow(bool show) override;

    // Navigation.
    void reloadDataWithStructId(const Number& structId);
    void upToParentNode();
    void goToHomeBranch();
    void goToHomeBranch(const Number& orgId);
    void goToCurrentHomeBranch();
    void homeBranchDownloaded() { goToHomeBranch(); }
    void pushViewInfo();
    void popViewInfo();
    void popAllviewInfo() { viewInfoStack_.clear(); }
    void resetNavigationBars();
    void refreshOrganizationView();
    Number getCurrentOrgId() const;

    // A directory download started (by a pull or elsewhere).
    void respondForOrganizationDownloadStarted();
    // The directory was downloaded (also after a failure).
    void respondForOrganizationDownloadFinished();
    // The directory's store opened (the browser shows its loading state until then).
    void respondForStoreOpened();

    // Pull-down refresh.
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    std::optional<Date> plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView& header) override;
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    // Icon table.
    size_t numberOfIcon() const override { return numOfMember_; }
    std::shared_ptr<IconInfo> iconInfoAtIndex(size_t index) const override;
    int numberOfRowsInSection(int section) const override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath) override;
    void iconClick(HVUIIconControl& control) override;

    // Search.
    double searchModeOffset() const override { return searchModeOffset_; }
    void setSearchMode(bool) override {}
    uint32_t numberOfRowForSearchKey(const std::string& key) override;
    std::shared_ptr<UITableViewCell> cellForSearchAtRow(UITableView& results, uint32_t row, const std::string& key) override;
    void selectRowAtRow(UITableView& results, uint32_t row, const std::string& key) override;
    // The result rows have no select or edit mode.
    void selectNode(HVUIOrganizationContacterTableViewCell&) override {}
    void editStruct(HVUIOrganizationContacterTableViewCell&) override {}

    const std::shared_ptr<UIBarButtonItem>& upToParentItem() const { return upToParentItem_; }
    const std::shared_ptr<UIBarButtonItem>& goToHomeItem() const { return goToHomeItem_; }
    const std::shared_ptr<UISearchBar>& topSearchBar() const { return topSearchBar_; }
    const std::unique_ptr<HVUITopSearch>& topSearch() const { return topSearch_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    // Shown over the list of organisations when it is empty.
    const std::shared_ptr<HVUINoDataTipView>& noDataTip() const { return noDataTip_; }
    bool isPulling() const { return reloading_ || delayReloading_; }

private:
    void setUp(const std::shared_ptr<UIViewController>& ownController);
    bool atOrganizationList() const { return !structId_ || *structId_ < 1; }
    // The current node's tree row (none for the list of organisations), read once per move or
    // refresh: the bar rules, the title, the search's organisation and up all use it.
    std::shared_ptr<HVModelOrganizationStruct> readNode() const;
    // Reads the node's counts; the empty-list tip shows over an empty list of organisations
    // unless a download that may fill it runs.
    void countNode();
    bool showsEmptyOrganizationList() const { return atOrganizationList() && numOfBranch_ == 0; }
    // The current node's title, children and rows, or home when it has none.
    void showNode();
    void updateOwnerTitle();
    void openMember(const std::shared_ptr<HVModelOrganizationMember>& member);
    void branchRowTapped(NSIndexPath indexPath);
    void finishPull();

    Number structId_;
    std::shared_ptr<HVModelOrganizationStruct> node_;
    uint32_t numOfMember_ = 0;
    uint32_t numOfBranch_ = 0;
    HVStack<std::shared_ptr<ViewStackInfo>> viewInfoStack_;
    double searchModeOffset_ = 0;
    bool directoryLoading_ = false;  // the directory's store is opening, or a download runs
    bool reloading_ = false;
    bool delayReloading_ = false;
    std::weak_ptr<UIViewController> ownController_;
    std::shared_ptr<UIBarButtonItem> upToParentItem_;
    std::shared_ptr<UIBarButtonItem> goToHomeItem_;
    std::shared_ptr<UIBarButtonItem> rightItem_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<HVUINoDataTipView> noDataTip_;
    std::shared_ptr<UISearchBar> topSearchBar_;
    std::unique_ptr<HVUITopSearch> topSearch_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
