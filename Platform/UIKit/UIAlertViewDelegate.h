#pragma once

#include <cstdint>

namespace quenta {

class UIAlertView;

// Told which button of an alert a person pressed (the alert is already off the screen), and
// optionally told just before an alert shows, laid out, so it can add views of its own.
class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) = 0;
    virtual void willPresentAlertView(UIAlertView& /*alertView*/) {}
};

}  // namespace quenta
