#pragma once

#include <string>

#include "Platform/Host/HostInput.h"

namespace quenta {

// The window's input delivered as on the phone: a touch goes to the view under it through the
// touch router (its gesture recognisers and controls), or, while one is shown, to the alert on
// top (else the action sheet): to a view a screen added to the alert (through the router, as
// above) or to the alert's button. A touch that begins on the shown edit menu is the
// menu's (lifted on an item, it chooses it); one that begins elsewhere hides the menu first.
// Typing, the editing keys and the input method's composition go to the first responder when it
// is a text field or text view, and while an alert or sheet is shown only when it is one of the
// alert's; a number pad's field takes digits only. Tab moves to the next enabled text input of
// the window in reading order (back tab to the one before); escape presses the cancel button of
// the alert, else of the sheet, on top, else of a search bar that shows one, else performs the
// key command the first responder or a view around it offers for it. Return performs the
// key command the first responder or a view around it offers for it (a conversation bar's
// sending), else it is typed: a one-line field's return key, a line break in a text view;
// Shift+Return is always typed.
class ViewTreeInput final : public HostInput {
public:
    void touch(TouchPhase phase, Point location) override;
    void insertText(const std::string& text) override;
    void setMarkedText(const std::string& text) override;
    void deleteBackward() override;
    void editingKey(EditingKey key, bool extend) override;
    std::optional<TextInput> textInput() const override;

private:
    bool menuTouch_ = false;          // the touch under way began on the edit menu
    bool alertSubviewTouch_ = false;  // the touch under way began on a view added to an alert
};

}  // namespace quenta
