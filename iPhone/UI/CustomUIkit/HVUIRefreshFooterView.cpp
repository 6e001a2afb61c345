/*
 * Turns the scroll events its owner passes on into three states. While the finger drags,
 * refreshScrollViewDidScroll switches between normal and pulling; refreshScrollViewDidEndDragging
 * enters loading and tells the delegate; refreshScrollViewDataSourceDidFinishedLoading returns to
 * normal and closes the inset. setState keeps the label, the spinner and state_ in step.
 */
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"

#include <algorithm>

namespace quenta {
namespace {

constexpr double kFooterOpenDuration = 0.2;
constexpr double kFooterCloseDuration = 0.3;

}  // namespace

std::shared_ptr<HVUIRefreshFooterView> HVUIRefreshFooterView::create(Rect frame) {
    auto footer = std::make_shared<HVUIRefreshFooterView>(frame);
    footer->buildSubviews();
    return footer;
}

HVUIRefreshFooterView::HVUIRefreshFooterView(Rect frame) : UIView(frame) {
    setAutoresizingMask(flexibleWidth | flexibleTopMargin);
    setBackgroundColor(RefreshViewLook::background());
}

// The label and the spinner are null until this has run, and setState uses the label in every
// state, so a usable footer has to come from create.
void HVUIRefreshFooterView::buildSubviews() {
    statusLabel_ = RefreshViewLook::makeLabel(Rect{0, 10, bounds().size.width, 20}, UIFont::boldSystemFontOfSize(16));
    addSubview(statusLabel_);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner_->setFrame(Rect{65, 10, 20, 20});
    addSubview(spinner_);
    setState(RefreshState::normal);
}

void HVUIRefreshFooterView::setState(RefreshState state) {
    switch (state) {
        case RefreshState::pulling: statusLabel_->setText(pullingText_); break;
        case RefreshState::normal:
            statusLabel_->setText(normalText_);
            spinner_->stopAnimating();
            break;
        case RefreshState::loading:
            statusLabel_->setText(loadingText_);
            spinner_->startAnimating();
            break;
    }
    state_ = state;
}

bool HVUIRefreshFooterView::delegateIsLoading() {
    const auto delegate = delegate_.lock();
    return delegate && delegate->refreshTableFooterDataSourceIsLoading(*this);
}

// With an offset of 650, a table height of 400 and the footer's top at 1000 this gives 50, just
// enough to trigger. Once the delegate is gone, the height counts as 0.
double HVUIRefreshFooterView::pullDistance(double offset) {
    const auto delegate = delegate_.lock();
    return offset + (delegate ? delegate->tableViewFrameHeight() : 0) - frame().origin.y;
}

void HVUIRefreshFooterView::refreshScrollViewDidScroll(UIScrollView& scrollView) {
    const double offset = scrollView.contentOffset().y;
    if (state_ == RefreshState::loading) {
        if (!scrollView.isDecelerating()) {
            // The bottom inset follows the offset within 0 to 50: -10 gives 0, 30 gives 30 and 200
            // gives 50.
            scrollView.setContentInset(UIEdgeInsets{0, 0, std::min(std::max(offset, 0.0), kTriggerDistance), 0});
        } else if (endDragged_ && lastOffset_ >= offset) {
            // Runs at most once after a triggering release, as endDragged_ is cleared next. While
            // loading, lastOffset_ keeps its value from before, because this branch returns ahead
            // of the update below.
            RefreshViewLook::animateInsets(scrollView, UIEdgeInsets{0, 0, kTriggerDistance, 0}, kFooterOpenDuration, true);
            endDragged_ = false;
        }
        return;
    }
    if (scrollView.isDragging() && !delegateIsLoading()) {
        const double distance = pullDistance(offset);
        if (state_ == RefreshState::pulling && distance < kTriggerDistance) {
            setState(RefreshState::normal);
        } else if (state_ == RefreshState::normal && distance >= kTriggerDistance) {
            setState(RefreshState::pulling);
        }
    }
    lastOffset_ = offset;
}

void HVUIRefreshFooterView::refreshScrollViewDidEndDragging(UIScrollView& scrollView) {
    if (delegateIsLoading() || pullDistance(scrollView.contentOffset().y) < kTriggerDistance) return;
    // Set before the delegate is told, so a delegate that reports the end from within the call
    // leaves the footer in normal, not stuck in loading.
    setState(RefreshState::loading);
    endDragged_ = true;
    if (auto delegate = delegate_.lock()) delegate->refreshTableFooterDidTriggerRefresh(*this);
}

void HVUIRefreshFooterView::refreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView) {
    // Out of loading first: the closing inset moves the content, and a loading footer would
    // re-open itself at the new offset.
    setState(RefreshState::normal);
    RefreshViewLook::animateInsets(scrollView, UIEdgeInsets{}, kFooterCloseDuration);
}

}  // namespace quenta
