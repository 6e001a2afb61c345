/*
 * Scrolls by moving the origin of the view's bounds. The pan recogniser drives handlePan, which
 * works out offsets from where the drag began; on release, endDragging either stops there or arms
 * a run loop timer that ends in finishDecelerating. Offset changes made here go through
 * setContentOffset, which tells the subclass hook first and the delegate second. While dragging_
 * or decelerating_ is set, changes to the content size or insets leave the offset alone, and the
 * end of the movement settles it. Zooming transforms the delegate's view and then resizes the
 * content to match.
 */
#include "Platform/UIKit/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"

namespace quenta {

UIScrollView::UIScrollView(Rect frame) : UIView(frame) {
    setClipsToBounds(true);
    // The handler holds a bare this, so the destructor has to remove the target.
    pan_->addTarget(this, [this](UIGestureRecognizer& recognizer) { handlePan(static_cast<UIPanGestureRecognizer&>(recognizer)); });
}

UIScrollView::~UIScrollView() {
    pan_->removeTarget(this);  // a touch under way may keep the recogniser a moment longer
    if (decelerationTimer_ != 0) RunLoop::main().cancel(decelerationTimer_);
}

void UIScrollView::didMoveToSuperview() {
    // Runs on every change of superview; the test keeps the pan from being added again.
    if (!pan_->view()) addGestureRecognizer(pan_);
}

bool UIScrollView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
    if (&recognizer != pan_.get()) return UIView::gestureRecognizerShouldBegin(recognizer);
    return scrollsHorizontally() || scrollsVertically();
}

template <typename Call>
void UIScrollView::tellDelegate(Call call) {
    // The locked pointer keeps the delegate alive for the whole call, even if the callback drops
    // its last other owner.
    if (auto delegate = delegate_.lock()) call(*delegate);
}

void UIScrollView::setContentOffset(Point offset, bool animated) {
    // One bad coordinate drops the whole move. Finite offsets are not clamped here, which is what
    // lets a bouncing drag go past the ends; callers that need a limit use clampedOffset first.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    setBounds({offset, bounds().size});
    contentOffsetDidChange();
    tellDelegate([this](auto& d) { d.scrollViewDidScroll(*this); });
    if (!animated) return;
    // The offset has already moved in full; animated only adds the later report. The weak pointer
    // lets the view go before the timer fires.
    std::weak_ptr<UIView> weak = weak_from_this();
    RunLoop::main().postAfter(secondsDuration(kScrollAnimationDuration), [weak] {
        auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
        if (self) self->tellDelegate([&](auto& d) { d.scrollViewDidEndScrollingAnimation(*self); });
    });
}

void UIScrollView::setContentSize(Size size) {
    contentSize_ = size.sanitized();
    setNeedsDisplay();
    keepOffsetInRange();
}

void UIScrollView::setContentInset(UIEdgeInsets insets) {
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0; };
    contentInset_ = {finite(insets.top), finite(insets.left), finite(insets.bottom), finite(insets.right)};
    setNeedsDisplay();
    keepOffsetInRange();
}

void UIScrollView::keepOffsetInRange() {
    // A drag or a deceleration settles itself.
    if (dragging_ || decelerating_) return;
    // Setting only a different offset spares the delegate a scroll report when nothing moved.
    if (const Point resting = clampedOffset(contentOffset()); resting != contentOffset()) setContentOffset(resting);
}

Rect UIScrollView::restingRange() const {
    const Size visible = bounds().size;
    const double minX = -contentInset_.left, minY = -contentInset_.top;
    // The maximum is never below the minimum, as std::clamp requires. With a view 480 high, insets
    // of 64 at the top and 49 at the bottom, content 1000 high rests from -64 to 1000 + 49 - 480 =
    // 569. Content 200 high would give -231, which is raised to -64, leaving one resting place.
    const double maxX = std::max(minX, contentSize_.width + contentInset_.right - visible.width);
    const double maxY = std::max(minY, contentSize_.height + contentInset_.bottom - visible.height);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

Point UIScrollView::clampedOffset(Point offset) const {
    const Rect range = restingRange();
    return {std::clamp(offset.x, range.minX(), range.maxX()), std::clamp(offset.y, range.minY(), range.maxY())};
}

Point UIScrollView::restingOffset() const {
    Point offset = contentOffset();
    const Size page = bounds().size;
    if (pagingEnabled_) {
        // Rounds to the nearest page: with pages 320 wide, 500 / 320 is about 1.56, so the offset
        // becomes 640. An empty extent is skipped to avoid dividing by zero. The clamp below still
        // applies, so a page past the content's end is pulled back.
        if (page.width > 0) offset.x = std::round(offset.x / page.width) * page.width;
        if (page.height > 0) offset.y = std::round(offset.y / page.height) * page.height;
    }
    return clampedOffset(offset);
}

void UIScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect visible = bounds();
    // Works on one axis. A rectangle that starts before the visible part, or is longer than it, is
    // lined up at its start; one that ends beyond it is lined up at its end; otherwise nothing
    // moves. With 100 to 580 visible, a row at 600 of length 44 gives 600 + 44 - 480 = 164.
    const auto axis = [](double start, double length, double visibleStart, double visibleLength) {
        if (start < visibleStart || length > visibleLength) return start;
        if (start + length > visibleStart + visibleLength) return start + length - visibleLength;
        return visibleStart;
    };
    const Point target = clampedOffset({axis(rect.minX(), rect.size.width, visible.minX(), visible.size.width),
                                        axis(rect.minY(), rect.size.height, visible.minY(), visible.size.height)});
    if (target != contentOffset()) setContentOffset(target, animated);
}

void UIScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

bool UIScrollView::scrollsHorizontally() const {
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::scrollsVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

void UIScrollView::handlePan(UIPanGestureRecognizer& pan) {
    switch (pan.state()) {
    case UIGestureRecognizer::State::began:
        // Must come first: a settling timer left pending would move the content in the middle of
        // the new drag.
        stopDecelerating();
        dragging_ = true;
        dragStartOffset_ = contentOffset();
        tellDelegate([this](auto& d) { d.scrollViewWillBeginDragging(*this); });
        [[fallthrough]];
    case UIGestureRecognizer::State::changed: {
        const Point moved = pan.translation();
        // The translation counts from the start of the drag, so it is taken from the starting
        // offset and not the current one, which would add earlier movement again. A finger that
        // moved up by 30 (-30) raises the offset by 30.
        Point offset = dragStartOffset_;
        if (scrollsHorizontally()) offset.x -= moved.x;
        if (scrollsVertically()) offset.y -= moved.y;
        if (!bounces_) offset = clampedOffset(offset);
        if (offset != contentOffset()) setContentOffset(offset);
        break;
    }
    case UIGestureRecognizer::State::ended:
    case UIGestureRecognizer::State::cancelled:
        endDragging();
        break;
    default:
        break;
    }
}

void UIScrollView::endDragging() {
    dragging_ = false;
    // Decided before the delegate is called, so both the report and the branch below use the same
    // answer even if the callback moves the content.
    const bool willDecelerate = restingOffset() != contentOffset();
    tellDelegate([&](auto& d) { d.scrollViewDidEndDragging(*this, willDecelerate); });
    if (!willDecelerate) return;
    decelerating_ = true;
    tellDelegate([this](auto& d) { d.scrollViewWillBeginDecelerating(*this); });
    tellDelegate([this](auto& d) { d.scrollViewDidScroll(*this); });  // the first frame, at the release point
    std::weak_ptr<UIView> weak = weak_from_this();
    decelerationTimer_ = RunLoop::main().postAfter(secondsDuration(kDecelerationDuration), [weak] {
        if (auto self = std::static_pointer_cast<UIScrollView>(weak.lock())) self->finishDecelerating();
    });
}

void UIScrollView::finishDecelerating() {
    decelerationTimer_ = 0;
    // Worked out afresh, since the content size, insets or offset may have changed while the timer
    // ran.
    const Point target = restingOffset();
    if (target != contentOffset()) setContentOffset(target);
    // Cleared only after the move, so the delegate still sees isDecelerating() as true in the last
    // scroll report and false in the end report.
    decelerating_ = false;
    tellDelegate([this](auto& d) { d.scrollViewDidEndDecelerating(*this); });
}

void UIScrollView::stopDecelerating() {
    if (decelerationTimer_ != 0) RunLoop::main().cancel(decelerationTimer_);
    decelerationTimer_ = 0;
    decelerating_ = false;
}

void UIScrollView::setMinimumZoomScale(double scale) {
    // A rejected value keeps the old limit. The current zoom is not adjusted here; the limits
    // apply at the next setZoomScale.
    if (scale > 0 && std::isfinite(scale)) minimumZoomScale_ = scale;
}

void UIScrollView::setMaximumZoomScale(double scale) {
    if (scale > 0 && std::isfinite(scale)) maximumZoomScale_ = scale;
}

void UIScrollView::setZoomScale(double scale, bool) {
    if (std::isnan(scale)) return;
    auto delegate = delegate_.lock();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    if (!view) return;
    // The upper bound is raised to the minimum when the limits are crossed, because std::clamp
    // needs them in order: a minimum of 2 with a maximum of 1 gives 2.
    zoomScale_ = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    view->setTransform(AffineTransform::scale(zoomScale_, zoomScale_));
    const Size zoomed{view->bounds().size.width * zoomScale_, view->bounds().size.height * zoomScale_};
    // Scaling works about the centre, so the centre moves to keep the top left corner at the
    // content's origin. A 320 × 480 view at scale 2 becomes 640 × 960 with its centre at (320,
    // 480).
    view->setCenter({zoomed.width / 2, zoomed.height / 2});
    setContentSize(zoomed);
    delegate->scrollViewDidZoom(*this);
}

void UIScrollView::pinchToScale(double scale) {
    auto delegate = delegate_.lock();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    if (!view) return;
    setZoomScale(scale);
    // Reports the scale that was applied: a pinch to 5 with a maximum of 3 is reported as 3.
    delegate->scrollViewDidEndZooming(*this, view, zoomScale_);
}

}  // namespace quenta
