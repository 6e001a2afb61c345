#pragma once

#include <functional>
#include <memory>

#include "Platform/Host/HostInput.h"
#include "Platform/Host/HostWindow.h"

namespace quenta {

class QtEventSource;

// The program's window system, made once the Qt application exists (ensureGuiApplication): the
// Qt text metric, the desk's hardware keyboard (it covers nothing of the screen), the desktop
// clipboard behind UIPasteboard, URLs opened by the desktop (a web link or a file it has no program
// for is told with a toast over the key window), the main run loop waiting through Qt's events (so
// a nested runUntil keeps the window alive) and the window, repainting what the views marked before
// the loop waits. Closing the window terminates
// the application (its delegate hears applicationWillTerminate) and stops the main loop. Undone
// when it ends. Main thread only.
class Host {
public:
    static constexpr const char* kUnopenedLinkText = "无法打开链接";
    static constexpr const char* kNoProgramForFileText = "没有可以打开此文件的程序";

    // `onClose` runs after the application was terminated on the window's closing.
    Host(HostInput& input, std::function<void()> onClose);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HostWindow& window() { return window_; }
    // Lays the screen out where marked (windows, sheets and alerts), then asks the window to repaint
    // the part of the screen marked since the last call, and nothing when nothing was marked, and
    // brings the input method up to date. The main loop calls it before each wait.
    void repaintChanges();

private:
    HostWindow window_;
    std::shared_ptr<QtEventSource> eventSource_;
};

}  // namespace quenta
