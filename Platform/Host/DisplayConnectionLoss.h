#pragma once

#include <functional>

namespace quenta {

// Qt ends the process with exit(1) when its connection to the X display breaks (the display
// server ended, another client killed the window's connection), from inside its event processing
// and right after warning of it on standard error. While one of these lives, that warning is the
// cue: `endProgram` (the program's own end, the steps that follow its main loop) becomes the
// newest exit handler, so it runs before any static object is destroyed, and the main loop stops
// waiting through Qt, whose display is gone. The exit status stays Qt's, its warning the one line.
// Made on the main thread once the Qt application exists; one at a time.
class DisplayConnectionLoss {
public:
    explicit DisplayConnectionLoss(std::function<void()> endProgram);
    ~DisplayConnectionLoss();
    DisplayConnectionLoss(const DisplayConnectionLoss&) = delete;
    DisplayConnectionLoss& operator=(const DisplayConnectionLoss&) = delete;
};

}  // namespace quenta
