#pragma once

namespace quenta {

// Whether the caret of the text input being edited is drawn now. The window blinks it; typing,
// moving the caret and taking the focus show it again at once. Without a window it stays on.
// Main thread only.
class TextCaret {
public:
    static bool isOn() { return on(); }
    // Turns it over and has the first responder drawn again (the window's blink timer).
    static void blink();
    // Shows it at once.
    static void restart();

private:
    static bool& on() {
        static bool shown = true;
        return shown;
    }
};

}  // namespace quenta
