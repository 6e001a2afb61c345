#pragma once

#include <memory>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A view that shows part of a larger content: contentOffset is the bounds' origin. A finger drags
// the content through the scroll view's pan recogniser; past the ends it follows the finger when
// the view bounces. Letting go settles the offset in virtual time: when the resting place (the
// offset brought inside the content and its insets, or the nearest page when paging) differs, the
// view decelerates for kDecelerationDuration on the main run loop (reporting one scroll at the
// release point at once, then the move to the resting place), in the order the phone reports it:
// will begin dragging, did scroll..., did end dragging (will decelerate), will begin decelerating,
// did scroll..., did end decelerating.
class UIScrollView : public UIView {
public:
    static constexpr double kDecelerationDuration = 0.3;
    static constexpr double kScrollAnimationDuration = 0.3;

    explicit UIScrollView(Rect frame = {});
    ~UIScrollView() override;

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    Point contentOffset() const { return bounds().origin; }
    // Moves the content (tells the delegate it scrolled). Animated, the delegate also hears the
    // end of the scrolling animation after kScrollAnimationDuration.
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    // Negative or NaN extents read as 0. Here and for the insets: at rest, an offset the smaller
    // range no longer allows moves to its nearest edge (a list that shrank while scrolled down shows
    // its last rows; a pull-to-refresh header closing over the content leaves no gap).
    virtual void setContentSize(Size size);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets insets);
    // Scrolls as little as needed to show the rectangle of the content (kept inside the content).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // Zoom scales the delegate's view for zooming; the scale stays between the limits.
    double zoomScale() const { return zoomScale_; }
    // Applies at once when the delegate has a view for zooming; NaN is ignored.
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    // A person's pinch that ends at the scale: zooms (kept inside the limits) and tells the
    // delegate it zoomed and ended zooming.
    void pinchToScale(double scale);

    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    void didMoveToSuperview() override;
    // The pan takes a drag only when the content can move (it is larger than the view, or the view
    // always bounces).
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

protected:
    // Called after every move of the content, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}

private:
    // The offsets the content may rest at: from -inset to the content's far end plus the inset.
    Rect restingRange() const;
    Point clampedOffset(Point offset) const;
    Point restingOffset() const;
    void keepOffsetInRange();
    void handlePan(UIPanGestureRecognizer& pan);
    void endDragging();
    void finishDecelerating();
    void stopDecelerating();
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    template <typename Call>
    void tellDelegate(Call call);

    std::weak_ptr<UIScrollViewDelegate> delegate_;
    Size contentSize_;
    UIEdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVerticalScrollIndicator_ = true;
    bool showsHorizontalScrollIndicator_ = true;
    bool scrollsToTop_ = true;
    bool dragging_ = false;
    Point dragStartOffset_;
    bool decelerating_ = false;
    TimerId decelerationTimer_ = 0;
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    std::shared_ptr<UIPanGestureRecognizer> pan_ = std::make_shared<UIPanGestureRecognizer>();
};

}  // namespace quenta
