#pragma once

#include <string>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

// What the person at the window does, in the terms of the screens: touches at screen points, and
// typing for the first responder. The program routes it into the view tree.
class HostInput {
public:
    enum class TouchPhase { began, moved, ended, cancelled };

    virtual ~HostInput() = default;
    virtual void touch(TouchPhase phase, Point location) = 0;
    virtual void insertText(const std::string& text) = 0;
    // The text the input method is composing (shown, not yet typed); empty when it ends.
    virtual void setMarkedText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
};

}  // namespace quenta
