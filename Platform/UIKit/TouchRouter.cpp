/*
 * Carries one touch at a time to the recognisers of the touched view and its superviews, then to
 * the view itself. touchDownOn settles the view and the recognisers, and later moves go to them
 * wherever the point lies. recognizerDidRecognize narrows the recognisers to one winner and may
 * cut the view off from the rest of the touch. Handlers can end the touch while it is being
 * delivered, so touch_ is tested again between steps.
 */
#include "Platform/UIKit/TouchRouter.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
TimePoint now() { return RunLoop::main().clock().now(); }

// The enabled recognisers of the view and its superviews, the deepest first.
std::vector<std::shared_ptr<UIGestureRecognizer>> recognizersFor(const std::shared_ptr<UIView>& touched) {
    const bool touchedControl = std::dynamic_pointer_cast<UIControl>(touched) != nullptr;
    std::vector<std::shared_ptr<UIGestureRecognizer>> found;
    for (auto view = touched; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->isEnabled()) continue;
            const bool isTap = std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer) != nullptr;
            // A tap recogniser on a superview would compete with a touched control for its taps,
            // so it is left out; the control's own recognisers and other kinds further up stay.
            if (touchedControl && isTap && view != touched) continue;
            found.push_back(recognizer);
        }
    }
    return found;
}
}  // namespace

TouchRouter& TouchRouter::shared() {
    static TouchRouter router;
    return router;
}

std::shared_ptr<UIView> TouchRouter::touchDown(Point screenPoint) {
    auto view = UIWindow::hitTestScreen(screenPoint);
    touchDownOn(view, screenPoint);
    return view;
}

void TouchRouter::touchDownOn(std::shared_ptr<UIView> view, Point screenPoint) {
    // A new touch cancels one still in progress; that also clears lastTap_, so counting starts
    // again at 1.
    if (touch_) touchCancel();
    if (!view) return;
    const auto at = now();
    // The time runs from the last touch's end to this one's start. Three quick taps on one view
    // count 1, 2, 3; another view or a longer pause starts at 1.
    const bool continues = lastTap_.view.lock() == view && at - lastTap_.endedAt <= kMultipleTapInterval;
    lastTap_.count = continues ? lastTap_.count + 1 : 1;
    touch_.emplace(view, screenPoint, lastTap_.count, at);
    recognizers_ = recognizersFor(view);
    viewReceivesTouch_ = true;
    // The loop runs over a copy because recognizerDidRecognize may replace recognizers_ in the
    // middle of it.
    for (const auto& recognizer : std::vector(recognizers_)) {
        if (touch_) recognizer->touchBegan(*touch_);
    }
    if (touch_ && viewReceivesTouch_) view->touchesBegan(*touch_);
}

void TouchRouter::touchMove(Point screenPoint) {
    if (!touch_) return;
    touch_->moveTo(screenPoint, UITouch::Phase::moved, now());
    for (const auto& recognizer : std::vector(recognizers_)) {
        if (touch_) recognizer->touchMoved(*touch_);
    }
    if (touch_ && viewReceivesTouch_) touch_->view()->touchesMoved(*touch_);
}

void TouchRouter::touchUp(Point screenPoint) {
    if (!touch_) return;
    touch_->moveTo(screenPoint, UITouch::Phase::ended, now());
    for (const auto& recognizer : std::vector(recognizers_)) {
        if (touch_) recognizer->touchEnded(*touch_);
    }
    // A recogniser's handler may have ended the touch, and then there is no view to tell and no
    // tap to remember.
    if (!touch_) return;
    if (viewReceivesTouch_) touch_->view()->touchesEnded(*touch_);
    lastTap_.view = touch_->view();
    lastTap_.endedAt = touch_->timestamp();
    finishTouch();
}

void TouchRouter::touchCancel() {
    if (!touch_) return;
    touch_->moveTo(touch_->screenLocation(), UITouch::Phase::cancelled, now());
    for (const auto& recognizer : std::vector(recognizers_)) recognizer->touchCancelled(*touch_);
    if (viewReceivesTouch_) touch_->view()->touchesCancelled(*touch_);
    // A cancelled touch is no tap, so the next one must not continue the count.
    lastTap_ = {};
    finishTouch();
}

void TouchRouter::recognizerDidRecognize(UIGestureRecognizer& recognizer) {
    const auto found = std::find_if(recognizers_.begin(), recognizers_.end(),
                                    [&](const auto& r) { return r.get() == &recognizer; });
    // Without a touch, or from a recogniser already dropped from it, the call has no effect; the
    // first to recognise therefore wins.
    if (!touch_ || found == recognizers_.end()) return;
    const auto winner = *found;
    for (const auto& other : recognizers_) {
        if (other != winner) other->reset();
    }
    recognizers_ = {winner};
    if (winner->cancelsTouchesInView() && viewReceivesTouch_) {
        // Cleared before the view is told, so that a handler that cancels the touch does not send
        // the view a second cancellation. The copy below stays valid even if the handler clears
        // touch_.
        viewReceivesTouch_ = false;
        const UITouch cancelled = *touch_;
        cancelled.view()->touchesCancelled(cancelled);
    }
}

void TouchRouter::finishTouch() {
    // The state is emptied before the recognisers are reset, so a call back into the router from
    // reset() finds no touch in progress.
    const auto recognizers = std::move(recognizers_);
    recognizers_.clear();
    touch_.reset();
    for (const auto& recognizer : recognizers) recognizer->reset();
}

// Unlike touchCancel, this forgets the touch without telling the view or the recognisers.
void TouchRouter::reset() {
    touch_.reset();
    recognizers_.clear();
    viewReceivesTouch_ = false;
    lastTap_ = {};
}

}  // namespace quenta
