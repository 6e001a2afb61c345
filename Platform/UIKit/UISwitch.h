#pragma once

#include "Platform/UIKit/UIControl.h"

namespace quenta {

// An on/off switch of the phone's fixed size (79 × 27 points). A tap turns it over and sends
// valueChanged; setting the value in code sends nothing.
class UISwitch : public UIControl {
public:
    static constexpr Size kSize{79, 27};

    explicit UISwitch(Rect frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

protected:
    void endTracking(const UITouch& touch) override;
    // A rounded track (filled when on) with the knob at its left or right end.
    void drawContent(Canvas& canvas) const override;

private:
    bool on_ = false;
};

}  // namespace quenta
