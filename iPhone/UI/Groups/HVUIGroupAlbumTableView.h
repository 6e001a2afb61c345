#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"

namespace quenta {

class GroupMediaPager;
class HVModelMessageGroup;
class HVUIImageControl;
class HVUIMessagePhoto;
class HVUINoDataTipView;
class HVUIRefreshFooterView;
class Notification;
class PLRRefreshTableHeaderView;
class UIViewController;
struct HVUIImageControlDelegate;

// The album grid of a group: its pictures from the local media library, newest first, four to a
// row; a pull-down asks the service for newer ones, a pull-up (or an empty album) for older ones,
// and every change of the library redraws the grid. A tap opens the photo pager at that picture on
// the owner's navigation stack. Main thread only.
class HVUIGroupAlbumTableView : public UITableView,
                                public PLRRefreshTableHeaderDelegate,
                                public HVUIRefreshFooterViewDelegate,
                                public UIScrollViewDelegate {
public:
    static constexpr int kColumns = 4;

    static std::shared_ptr<HVUIGroupAlbumTableView> create(Rect frame);
    explicit HVUIGroupAlbumTableView(Rect frame);
    ~HVUIGroupAlbumTableView() override;

    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    // A different group than the one shown re-reads the grid.
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group);
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit) { canEdit_ = canEdit; }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { ownerController_ = std::move(owner); }

    const std::vector<std::shared_ptr<HVUIMessagePhoto>>& groupPhotosArray() const { return groupPhotosArray_; }
    void refreshMedia();
    void getMorePhotos();
    // Opens the pager at the control's picture (the first one when its message is gone).
    void imageClick(HVUIImageControl& control);

    void setContentSize(Size size) override;
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) override;
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) override;
    double tableViewFrameHeight() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }
    const std::shared_ptr<HVUIRefreshFooterView>& refreshFooterView() const { return refreshFooterView_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }

private:
    void build();
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, NSIndexPath path);
    void changeButtonPosition();

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    bool canEdit_ = false;
    std::weak_ptr<UIViewController> ownerController_;
    std::vector<std::shared_ptr<HVUIMessagePhoto>> groupPhotosArray_;
    std::unique_ptr<GroupMediaPager> pager_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<HVUIRefreshFooterView> refreshFooterView_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<HVUIImageControlDelegate> photoListener_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
