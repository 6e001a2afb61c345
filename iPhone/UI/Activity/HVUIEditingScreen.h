#pragma once

namespace quenta {

// A composer screen that can be asked to leave editing: the keyboard and the face panel go and
// the layout returns to its resting place. The option tables ask it when their background is
// touched and when the vote-limit chooser rises.
class HVUIEditingScreen {
public:
    static constexpr double kLeaveDuration = 0.25;

    virtual ~HVUIEditingScreen() = default;
    virtual void adjuctToViewModeWithDuration(double seconds) = 0;

    // Asks the top screen of the current tab, when it is such a screen.
    static void leaveEditingOfTopScreen();
};

}  // namespace quenta
