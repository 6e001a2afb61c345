#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"
#include "iPhone/UI/CustomUIkit/RefreshViewLook.h"

namespace quenta {

// The load-more footer below a table's last row; its owner places it at the bottom of the content
// and moves it when the content grows. Passive like the refresh header: pulled up kTriggerDistance
// or more past its top and let go, it asks the delegate for more and stays loading until the owner
// reports that loading has finished. Main thread only.
class HVUIRefreshFooterView : public UIView {
public:
    static constexpr double kTriggerDistance = 50;

    static std::shared_ptr<HVUIRefreshFooterView> create(Rect frame);
    explicit HVUIRefreshFooterView(Rect frame);

    std::shared_ptr<HVUIRefreshFooterViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIRefreshFooterViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void refreshScrollViewDidScroll(UIScrollView& scrollView);
    void refreshScrollViewDidEndDragging(UIScrollView& scrollView);
    void refreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView);

    RefreshState state() const { return state_; }
    void setState(RefreshState state);
    double dragValue() const { return kTriggerDistance; }

    // The status texts of the normal, pulling and loading states; a change shows at the next state.
    const std::string& normalText() const { return normalText_; }
    void setNormalText(std::string text) { normalText_ = std::move(text); }
    const std::string& pullingText() const { return pullingText_; }
    void setPullingText(std::string text) { pullingText_ = std::move(text); }
    const std::string& loadingText() const { return loadingText_; }
    void setLoadingText(std::string text) { loadingText_ = std::move(text); }

    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }

private:
    void buildSubviews();
    bool delegateIsLoading();
    // How far the visible bottom of the list lies below the footer's top.
    double pullDistance(double offset);

    std::weak_ptr<HVUIRefreshFooterViewDelegate> delegate_;
    RefreshState state_ = RefreshState::normal;
    std::string normalText_ = "上拉获取更多";
    std::string pullingText_ = "松开获取更多";
    std::string loadingText_ = "载入中…";
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    double lastOffset_ = 0;
    bool endDragged_ = false;
};

}  // namespace quenta
