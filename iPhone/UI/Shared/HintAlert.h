#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIAlertView;
class UIAlertViewDelegate;
class UIButton;

// Where a hint alert's parts stand in the alert: its message holds `roomLines` line breaks, over
// which the text stands in `textFrame` (at most `textLines` lines) and the box at (20, boxTop) with
// its label beside it.
struct HintAlertPlaces {
    int roomLines;
    Rect textFrame;
    int textLines;
    double boxTop;
};

// A hint a person may turn off: an alert titled "提示" with the one button "知道了", carrying the
// text and a tick box labelled "以后不再提示", written in the alert's own text colour. The screen
// gives the box its action and shows the alert.
struct HintAlert {
    static constexpr const char* kNotAgainText = "以后不再提示";

    HintAlert(const std::string& text, const HintAlertPlaces& places, std::weak_ptr<UIAlertViewDelegate> delegate);

    std::shared_ptr<UIAlertView> alert;
    std::shared_ptr<UIButton> notAgainBox;
};

}  // namespace quenta
