#pragma once

#include <string>

#include "Platform/Host/HostInput.h"

namespace quenta {

// The window's input delivered as on the phone: a touch goes to the view under it through the
// touch router (its gesture recognisers and controls), or, while one is shown, to the alert on
// top (else the action sheet): to a view a screen added to the alert (through the router, as
// above) or to the alert's button. A touch that begins on the shown edit menu is the
// menu's (lifted on an item, it chooses it); one that begins elsewhere hides the menu first; typing goes to the first responder when it is a text field or text view.
class ViewTreeInput final : public HostInput {
public:
    void touch(TouchPhase phase, Point location) override;
    void insertText(const std::string& text) override;
    // The text inputs show no composition: the input method's result arrives through insertText.
    void setMarkedText(const std::string&) override {}
    void deleteBackward() override;

private:
    bool menuTouch_ = false;          // the touch under way began on the edit menu
    bool alertSubviewTouch_ = false;  // the touch under way began on a view added to an alert
};

}  // namespace quenta
