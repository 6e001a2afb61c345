#pragma once

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIGestureRecognizer.h"

namespace quenta {

// A continuous press: it begins once the finger has stayed down minimumPressDuration (on the main
// run loop's clock) without moving more than allowableMovement points, then reports its moves
// (changed) and the lift (ended). Lifting or moving away earlier fails it.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    ~UILongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds >= 0 ? seconds : 0; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points >= 0 ? points : 0; }

    void touchBegan(const UITouch& touch) override;
    void touchMoved(const UITouch& touch) override;
    void touchEnded(const UITouch& touch) override;
    void touchCancelled(const UITouch& touch) override;
    void reset() override;

private:
    void stopTimer();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    TimerId timer_ = 0;
};

}  // namespace quenta
