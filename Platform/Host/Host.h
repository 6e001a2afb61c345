#pragma once

#include <functional>
#include <memory>

#include "Platform/Host/HostInput.h"
#include "Platform/Host/HostWindow.h"

namespace quenta {

class QtEventSource;

// The program's window system, made once the Qt application exists (ensureGuiApplication): the
// Qt text metric, the desktop clipboard behind UIPasteboard, URLs opened by the desktop, the main
// run loop waiting through Qt's events (so a nested runUntil keeps the window alive) and the
// window, repainting what the views marked before the loop waits. Closing the window terminates
// the application (its delegate hears applicationWillTerminate) and stops the main loop. Undone
// when it ends. Main thread only.
class Host {
public:
    // `onClose` runs after the application was terminated on the window's closing.
    Host(HostInput& input, std::function<void()> onClose);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HostWindow& window() { return window_; }
    // Lays the visible windows out where marked, then asks the window to repaint the part of the
    // screen marked since the last call, and nothing when nothing was marked, and brings the input
    // method up to date. The main loop calls it before each wait.
    void repaintChanges();

private:
    HostWindow window_;
    std::shared_ptr<QtEventSource> eventSource_;
};

}  // namespace quenta
