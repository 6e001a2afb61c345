/*
 * Applies view changes at once and keeps only the timing of an animation: the end is reported
 * through the main run loop when the duration and delay have passed. Block calls share one static
 * duration, which blocks nested inside them inherit. Begin/commit calls keep a stack of open
 * records: setters change the innermost, and commit pops it, hands any transition to the view's
 * layer and schedules the stop handler.
 */
#include <cmath>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

namespace {
// The duration of the animation block whose `animations` are running, for blocks nested in it.
std::optional<double>& inheritedDuration() {
    static std::optional<double> duration;
    return duration;
}

// A begin/commit block between its begin and its commit.
struct OpenAnimation {
    std::string id;
    double duration = 0.2;
    double delay = 0;
    std::function<void(const std::string&, bool)> didStop;
    std::weak_ptr<UIView> transitionView;
    UIView::AnimationTransition transition = UIView::AnimationTransition::none;
};

std::vector<OpenAnimation>& openAnimations() {
    static std::vector<OpenAnimation> open;
    return open;
}

const char* transitionType(UIView::AnimationTransition transition) {
    switch (transition) {
    case UIView::AnimationTransition::flipFromLeft: return "flipFromLeft";
    case UIView::AnimationTransition::flipFromRight: return "flipFromRight";
    case UIView::AnimationTransition::curlUp: return "curlUp";
    case UIView::AnimationTransition::curlDown: return "curlDown";
    case UIView::AnimationTransition::none: break;
    }
    return "";
}

// NaN fails the comparison and infinity the finite check, so both give 0, as negative values do:
// -1 becomes 0, while 0.3 stays 0.3.
double nonNegative(double seconds) { return seconds > 0 && std::isfinite(seconds) ? seconds : 0; }

// With no block open there is no record to change, so a setter called outside begin and commit
// does nothing.
template <typename Change>
void changeOpenAnimation(Change change) {
    if (!openAnimations().empty()) change(openAnimations().back());
}
}  // namespace

void UIView::animateWithDuration(double duration, double delay, unsigned options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    const auto outer = inheritedDuration();
    // The outer duration wins unless the caller overrides it: a block asking for 0.5 inside one of
    // 0.2 takes 0.2. The delay is not inherited.
    const double seconds = outer && !(options & overrideInheritedDuration) ? *outer : nonNegative(duration);
    inheritedDuration() = seconds;
    if (animations) animations();
    // Putting back the saved value, rather than clearing it, lets the next block nested in the
    // same outer one inherit too.
    inheritedDuration() = outer;
    if (!completion) return;
    RunLoop::main().postAfter(secondsDuration(seconds + nonNegative(delay)),
                              [completion = std::move(completion)] { completion(true); });
}

void UIView::beginAnimations(std::string animationID) {
    OpenAnimation open;
    open.id = std::move(animationID);
    openAnimations().push_back(std::move(open));
}

void UIView::setAnimationDuration(double seconds) {
    changeOpenAnimation([&](OpenAnimation& open) { open.duration = nonNegative(seconds); });
}

void UIView::setAnimationDelay(double seconds) {
    changeOpenAnimation([&](OpenAnimation& open) { open.delay = nonNegative(seconds); });
}

void UIView::setAnimationCurve(unsigned) {}

void UIView::setAnimationDidStopHandler(std::function<void(const std::string& animationID, bool finished)> handler) {
    changeOpenAnimation([&](OpenAnimation& open) { open.didStop = std::move(handler); });
}

void UIView::setAnimationTransition(AnimationTransition transition, const std::shared_ptr<UIView>& view, bool) {
    changeOpenAnimation([&](OpenAnimation& open) {
        open.transition = transition;
        open.transitionView = view;
    });
}

void UIView::commitAnimations() {
    if (openAnimations().empty()) return;
    // The record leaves the stack first, so later setters reach the enclosing block again.
    OpenAnimation done = std::move(openAnimations().back());
    openAnimations().pop_back();
    // The view is held weakly: if it has gone since, the transition is skipped but the stop
    // handler still runs.
    if (auto view = done.transitionView.lock(); view && done.transition != AnimationTransition::none) {
        view->layer().transitions.push_back({transitionType(done.transition), "", done.duration});
        view->setNeedsDisplay();
    }
    if (!done.didStop) return;
    RunLoop::main().postAfter(secondsDuration(done.duration + done.delay),
                              [didStop = std::move(done.didStop), id = std::move(done.id)] { didStop(id, true); });
}

}  // namespace quenta
