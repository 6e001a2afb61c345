#pragma once

#include <cstdint>

namespace quenta {

class UIAlertView;

// Told which button of an alert a person pressed (the alert is already off the screen).
class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) = 0;
};

}  // namespace quenta
