#pragma once

#include <chrono>

#include "Platform/UIKit/UIControl.h"

namespace quenta {

// A date picker in date mode: the chosen day (year, month and day) drawn in the middle, a day
// earlier by a tap on its left third and a day later by a tap on its right third, each tap
// sending valueChanged; setting the date in code sends nothing. Days are those of the device's
// time zone.
class UIDatePicker : public UIControl {
public:
    using Date = std::chrono::system_clock::time_point;
    static constexpr Size kSize{320, 216};

    explicit UIDatePicker(Rect frame = {});

    Date date() const { return date_; }
    void setDate(Date date, bool animated = false);

protected:
    void endTracking(const UITouch& touch) override;
    void drawContent(Canvas& canvas) const override;

private:
    Date date_ = std::chrono::system_clock::now();
};

}  // namespace quenta
