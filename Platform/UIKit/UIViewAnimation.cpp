#include <chrono>
#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

namespace {
// The duration of the animation block whose `animations` are running, for blocks nested in it.
std::optional<double>& inheritedDuration() {
    static std::optional<double> duration;
    return duration;
}

double nonNegative(double seconds) { return seconds > 0 && std::isfinite(seconds) ? seconds : 0; }
}  // namespace

void UIView::animateWithDuration(double duration, double delay, unsigned options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    const auto outer = inheritedDuration();
    const double seconds = outer && !(options & overrideInheritedDuration) ? *outer : nonNegative(duration);
    inheritedDuration() = seconds;
    if (animations) animations();
    inheritedDuration() = outer;
    if (!completion) return;
    const auto wait = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds + nonNegative(delay)));
    RunLoop::main().postAfter(wait, [completion = std::move(completion)] { completion(true); });
}

}  // namespace quenta
