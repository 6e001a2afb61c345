#pragma once

#include <cstddef>
#include <memory>

namespace quenta {

class HalvoAppDelegate_iPhone;
class UIViewController;
class UIWindow;

// The gallery shows screens the way the program `quenta` does: through its application delegate,
// which gives the start windows and the four-tab main window their bars, palette and pictures.
// Each call makes a fresh delegate, kept until the program ends (its window is drawn after the
// state is built, and a delegate that goes takes its wait view away); they are not destroyed at
// exit, after the notification hub they would leave.
std::shared_ptr<HalvoAppDelegate_iPhone> galleryDelegate();

// The screen in a start window, as the delegate shows the guide and the sign-in screens.
std::shared_ptr<UIWindow> inStartWindow(std::shared_ptr<UIViewController> screen);
// The tabs of the main window, in their order; it opens on the department tab.
enum class MainTab : std::size_t { conversations, department, personalCentre, more };

// The main window with the tab selected.
std::shared_ptr<HalvoAppDelegate_iPhone> inMainWindow(MainTab tab);
// The main window with the screen pushed over the root of the tab.
std::shared_ptr<UIWindow> pushedInMainWindow(MainTab tab, std::shared_ptr<UIViewController> screen);

// A screen's own request goes out without a session and fails: its alert is let arrive and put
// away, or it would show over a later state.
void dismissAlertOfFailedRequest();

}  // namespace quenta
