#pragma once

#include <optional>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

// What the person at the window does, in the terms of the screens: touches at screen points, and
// typing for the first responder. The program routes it into the view tree.
class HostInput {
public:
    enum class TouchPhase { began, moved, ended, cancelled };
    // The keys of a desktop keyboard that edit, move or command rather than type.
    enum class EditingKey { left, right, home, end, deleteForward, tab, backTab, escape, returnKey };
    // The text input that takes typing now, as the input method needs to know it.
    struct TextInput {
        Rect caret;               // in screen points
        bool digitsOnly = false;  // a number pad's field
        bool secure = false;      // a password's: its text is neither shown nor composed
        bool operator==(const TextInput&) const = default;
    };

    virtual ~HostInput() = default;
    virtual void touch(TouchPhase phase, Point location) = 0;
    virtual void insertText(const std::string& text) = 0;
    // The text the input method is composing (shown, not yet typed); empty when it ends.
    virtual void setMarkedText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // `extend`: the shift key is down (the caret keys extend the selection; Shift+Return is a line
    // break rather than a command).
    virtual void editingKey(EditingKey key, bool extend) = 0;
    // None while no text input takes typing.
    virtual std::optional<TextInput> textInput() const = 0;
};

}  // namespace quenta
