#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"
#include "iPhone/UI/CustomUIkit/RefreshViewLook.h"

namespace quenta {

// The pull-to-refresh header above a table's first row (its frame (0, -height, width, height)).
// It is passive: the owner forwards its scroll view's events. Pulled down by kTriggerDistance or
// more and let go, it asks the delegate to reload and stays open kOpenHeight high with a spinner
// until the owner reports that loading has finished. Main thread only.
class PLRRefreshTableHeaderView : public UIView {
public:
    static constexpr double kTriggerDistance = 65;
    static constexpr double kOpenHeight = 60;
    static constexpr const char* kLastRefreshKey = "PLRRefreshTableView_LastRefresh";

    // Empty texts take the defaults ("下拉更新本地通讯录...", "松开即可获取更多...", "数据获取中...").
    static std::shared_ptr<PLRRefreshTableHeaderView> create(Rect frame, std::string normalState = {},
                                                             std::string pullState = {}, std::string endState = {});
    PLRRefreshTableHeaderView(Rect frame, std::string normalState, std::string pullState, std::string endState);

    std::shared_ptr<PLRRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PLRRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

    // The owner's scroll-view callbacks, and its report that reloading has finished.
    void plrRefreshScrollViewDidScroll(UIScrollView& scrollView);
    void plrRefreshScrollViewDidEndDragging(UIScrollView& scrollView);
    void plrRefreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView);
    // Opens the header in its loading state for a load the owner started without a pull; the
    // owner's report that loading has finished closes it as after a pull.
    void showLoading(UIScrollView& scrollView);

    // Shows the delegate's last update date (and keeps the text in the user defaults), or nothing.
    void refreshLastUpdatedDate();
    RefreshState state() const { return state_; }
    void setState(RefreshState state);
    double dragValue() const { return kOpenHeight; }

    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UILabel>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<UIImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }

private:
    void buildSubviews();
    bool delegateIsLoading();
    void turnArrow(bool down, bool animated);

    std::weak_ptr<PLRRefreshTableHeaderDelegate> delegate_;
    RefreshState state_ = RefreshState::normal;
    std::string normalText_;
    std::string pullingText_;
    std::string loadingText_;
    std::shared_ptr<UILabel> lastUpdatedLabel_;
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<UIImageView> arrowView_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    double lastOffset_ = 0;
    bool endDragged_ = false;
};

}  // namespace quenta
