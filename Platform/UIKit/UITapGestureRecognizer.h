#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

namespace quenta {

// A discrete tap: it ends when the finger lifts having moved at most kAllowableMovement points and
// the touch's tap count is a multiple of numberOfTapsRequired (so a double-tap recogniser takes the
// second tap of a double tap, and a single-tap one every tap).
class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;

    int numberOfTapsRequired() const { return numberOfTapsRequired_; }
    void setNumberOfTapsRequired(int taps) { numberOfTapsRequired_ = taps > 0 ? taps : 1; }

    void touchBegan(const UITouch& touch) override;
    void touchMoved(const UITouch& touch) override;
    void touchEnded(const UITouch& touch) override;

private:
    int numberOfTapsRequired_ = 1;
};

}  // namespace quenta
