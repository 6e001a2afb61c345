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
// window, repainted after the loop ran work. Undone when it ends. Main thread only.
class Host {
public:
    Host(HostInput& input, std::function<void()> onClose);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HostWindow& window() { return window_; }

private:
    HostWindow window_;
    std::shared_ptr<QtEventSource> eventSource_;
};

}  // namespace quenta
