#pragma once

#include <memory>

namespace quenta {

class UIWindow;

// The splash screen: keeps the launch picture on top of everything while the main window is
// built, then curls it away. One splash window for the process, from show() until 3 s after
// hide(). Main thread only.
class PZAppStart {
public:
    static constexpr int kLaunchImageTag = 1314521;
    static constexpr double kCurlSeconds = 0.75;
    static constexpr double kFadeDelaySeconds = 1.5;
    static constexpr double kFadeSeconds = 1.5;

    // Puts the launch picture ("Default-568h.png" on the 4-inch screen, else "Default.png") in the
    // splash window above the status bar, creating the window on the first call.
    static void show();
    // Curls the picture away at once, showing what lies beneath; the empty window, which takes no
    // touches, goes 3 s later.
    static void hide();
    // Removes the picture and the splash window; the next show() makes a new one.
    static void clear();

    // The splash window while it exists.
    static std::shared_ptr<UIWindow> splashWindow();
};

}  // namespace quenta
