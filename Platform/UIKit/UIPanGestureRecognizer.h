#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

namespace quenta {

// A continuous drag: it begins once the finger has moved more than kMinimumMovement points from
// where it touched down, reports every further move (changed) and the lift (ended). The
// translation is measured in screen points from where the finger touched down (or from where
// setTranslation placed it).
class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kMinimumMovement = 10;

    Point translation() const;
    void setTranslation(Point translation);

    void touchBegan(const UITouch& touch) override;
    void touchMoved(const UITouch& touch) override;
    void touchEnded(const UITouch& touch) override;

private:
    Point origin_;
    Point current_;
};

}  // namespace quenta
