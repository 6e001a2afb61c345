/*
 * Keeps a recogniser's targets, touch location and state. Disabling and a cancelled touch both go
 * through setState, which may ask the view for leave, stores the state, informs the TouchRouter
 * and then runs the actions.
 */
#include "Platform/UIKit/UIGestureRecognizer.h"

#include <algorithm>

#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

void UIGestureRecognizer::addTarget(const void* target, Action action) {
    if (action) targets_.push_back({target, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [target](const auto& t) { return t.target == target; }),
                   targets_.end());
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && state_ != State::possible) {
        // A gesture already recognised ends as cancelled, which its targets hear; one still
        // undecided fails without running an action.
        setState(hasRecognized() ? State::cancelled : State::failed);
    }
}

Point UIGestureRecognizer::locationInView(const UIView* view) const {
    if (!view) return screenLocation_;
    return screenPointInView(screenLocation_, *view).value_or(screenLocation_);
}

void UIGestureRecognizer::touchCancelled(const UITouch& touch) {
    setLocation(touch.screenLocation());
    setState(hasRecognized() ? State::cancelled : State::failed);
}

void UIGestureRecognizer::reset() { state_ = State::possible; }

void UIGestureRecognizer::setState(State state) {
    // Read before state_ is overwritten, so that the view is asked and the router told only on the
    // step into recognition, not on later changes. A refusal turns the state into failed, and
    // neither router nor targets are called.
    const bool wasRecognized = hasRecognized();
    const bool recognizes = state == State::began || state == State::ended;
    if (!wasRecognized && recognizes) {
        if (auto owner = view(); owner && !owner->gestureRecognizerShouldBegin(*this)) state = State::failed;
    }
    state_ = state;
    if (state == State::possible || state == State::failed) return;
    if (!wasRecognized && hasRecognized()) TouchRouter::shared().recognizerDidRecognize(*this);
    const auto keep = weak_from_this().lock();  // an action may remove the recogniser from its view
    // Copied because an action may change the list while it is being run.
    const auto targets = targets_;
    for (const auto& target : targets) target.action(*this);
}

}  // namespace quenta
