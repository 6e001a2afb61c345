/*
 * A guide picture that fades in, waits hideDelay_ seconds and then fades out by itself if
 * autoHide_ is set. The wait starts when the fade-in completes. showTimeOut_ marks that the
 * picture may be dismissed; until then hide does nothing.
 */
#include "iPhone/UI/Frame/HVGuideView.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"

namespace quenta {

namespace {
// Runs the step on the view when it still exists.
template <class Step>
auto onView(const std::weak_ptr<UIView>& weakView, Step step) {
    // Takes and ignores any arguments, so it fits both animation completions and the timer. The
    // downcast holds because the pointers passed in come from HVGuideView itself.
    return [weakView, step](auto&&...) {
        if (auto view = std::static_pointer_cast<HVGuideView>(weakView.lock())) step(*view);
    };
}
}  // namespace

HVGuideView::HVGuideView(Rect frame) : UIImageView(frame) {
    setHidden(true);
    // UIImageView ignores touches by default, so without this a tap would not reach touchesEnded.
    setUserInteractionEnabled(true);
}

void HVGuideView::show() {
    setHidden(false);
    showTimeOut_ = false;
    UIView::animateWithDuration(kFadeSeconds, 0, animationNone, [this] { setAlpha(1); },
                                onView(weak_from_this(), [](HVGuideView& view) { view.timeStart(); }));
}

void HVGuideView::timeStart() {
    RunLoop::main().postAfter(secondsDuration(hideDelay_),
                              onView(weak_from_this(), [](HVGuideView& view) { view.hideAuto(); }));
}

void HVGuideView::hideAuto() {
    showTimeOut_ = true;
    if (autoHide_) hideAnimation();
}

void HVGuideView::hide() {
    if (showTimeOut_) hideAnimation();
}

void HVGuideView::hideAnimation() {
    UIView::animateWithDuration(kFadeSeconds, 0, animationNone, [this] { setAlpha(0); },
                                onView(weak_from_this(), [](HVGuideView& view) { view.setHidden(true); }));
}

void HVGuideView::touchesEnded(const UITouch&) {
    // A finished touch counts as the time-out, so hide works before the delay ends; a cancelled
    // touch does not set this.
    showTimeOut_ = true;
    hide();
}

void HVGuideView::touchesCancelled(const UITouch&) { hide(); }

}  // namespace quenta
