#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableViewCell.h"
#include "iPhone/UI/Organization/HVUITopSearch.h"
#include "iPhone/UI/Organization/HVUITopSearchDelegate.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"

namespace quenta {

// The classic organisation tree: one indented list in which branches fold and unfold in place,
// with a member search and a pull-down download. Select mode (mode bit 1) is the contact chooser's
// organisation source: ticks mark branches (with their whole subtree) and members in the store,
// an untick clears the row, its subtree and the branches above it, and the owner
// (a ChooseViewController) recounts after every change. Edit mode (bit 2) is the administration:
// every row has an edit button and a member opens its card for editing. Fold state and ticks live
// in the organisation store; only the store's current display view rebuilds its display rows.
// Member entries without a mobile are never listed but are counted in their branches. The owner is
// not retained. Main thread only.
//
// As the contact chooser's organisation source (initWithFrame): every organisation of the user in
// select mode, the store's current display view; the chosen people are the store's selected members.
class HVUIOrganizationContacterTableView : public UITableView,
                                           public ChooseContacterView,
                                           public HVUITopSearchDelegate,
                                           public PLRRefreshTableHeaderDelegate,
                                           public HVUIOrganizationCellDelegate,
                                           public UIScrollViewDelegate {
public:
    static constexpr int kSelectMode = 1;
    static constexpr int kEditMode = 2;
    static constexpr double kRowHeight = 56;

    static std::shared_ptr<HVUIOrganizationContacterTableView> create(Rect frame, const Number& organizationId, int modeFlag,
                                                                      const std::shared_ptr<UIViewController>& ownController);
    // The chooser's source over every organisation, owned by the chooser; `reset` clears the store's
    // selection marks first.
    static std::shared_ptr<HVUIOrganizationContacterTableView> initWithFrame(Rect frame,
                                                                             const std::shared_ptr<UIViewController>& ownController,
                                                                             bool reset);
    HVUIOrganizationContacterTableView(Rect frame, const Number& organizationId, int modeFlag);
    ~HVUIOrganizationContacterTableView() override;

    bool selectMode() const { return selectMode_; }
    bool editMode() const { return editMode_; }
    void setSearchModeOffset(double offset) { searchModeOffset_ = offset; }
    uint32_t numOfSelectStruct() const;

    // As the chooser's source.
    std::shared_ptr<UIView> contacterView() override { return shared_from_this(); }
    std::optional<std::string> nameOfSelectContacterView() const override;
    std::vector<std::shared_ptr<HVModelUniversalContacter>> getSelectContacters() override;
    int32_t getSelectContacterCount() const override { return static_cast<int32_t>(numOfSelectStruct()); }
    // Drops the search (its display controller belongs to the chooser) and clears the field.
    void releaseSearchController() override;

    // Rebuilds the store's display rows (unless another view displays them) and reloads.
    void reloadDataAndRefreshTableView();
    // Reloads the rows and, in select mode, has the owner recount.
    void refreshTableViewData();
    void respondForOrganizationDownloadFinished();

    // Cell buttons.
    void selectNode(HVUIOrganizationContacterTableViewCell& cell) override;
    void editStruct(HVUIOrganizationContacterTableViewCell& cell) override;

    // Pull-down refresh.
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) override { return reloading_; }
    std::optional<Date> plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView& header) override;
    void doneLoadingTableViewData();
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    // Search.
    double searchModeOffset() const override { return searchModeOffset_; }
    void setSearchMode(bool on) override;
    uint32_t numberOfRowForSearchKey(const std::string& key) override;
    std::shared_ptr<UITableViewCell> cellForSearchAtRow(UITableView& results, uint32_t row, const std::string& key) override;
    void selectRowAtRow(UITableView& results, uint32_t row, const std::string& key) override;
    void searchWillShowResults(const std::string& key) override;

    const std::shared_ptr<UISearchBar>& topSearchBar() const { return topSearchBar_; }
    const std::unique_ptr<HVUITopSearch>& topSearch() const { return topSearch_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }

private:
    void setUp(const std::shared_ptr<UIViewController>& ownController);
    int modeFlag() const { return (selectMode_ ? kSelectMode : 0) | (editMode_ ? kEditMode : 0); }
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void showMember(HVUIOrganizationContacterTableViewCell& cell, const HVModelOrganizationMember& member);
    void rowTapped(NSIndexPath indexPath);
    void openCard(const std::shared_ptr<HVModelOrganizationMember>& member);
    bool isCurrentDisplayView() const;

    Number orgId_;
    bool selectMode_;
    bool editMode_;
    double searchModeOffset_ = 0;
    bool reloading_ = false;
    bool delayReloading_ = false;
    std::weak_ptr<UIViewController> ownController_;
    std::shared_ptr<UISearchBar> topSearchBar_;
    std::unique_ptr<HVUITopSearch> topSearch_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
