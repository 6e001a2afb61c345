/*
 * Puts a screen into a window of a fresh application delegate, either as a start window or pushed
 * in a tab of the main window. The push builds on inMainWindow, which like inStartWindow takes its
 * delegate from galleryDelegate.
 */
#include "tools/quenta-gallery/GalleryApplication.h"

#include <chrono>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

namespace quenta {

std::shared_ptr<HalvoAppDelegate_iPhone> galleryDelegate() {
    static auto* delegates = new std::vector<std::shared_ptr<HalvoAppDelegate_iPhone>>;
    // Returns a copy of the pointer, so later growth of the vector does not affect the caller.
    return delegates->emplace_back(std::make_shared<HalvoAppDelegate_iPhone>());
}

std::shared_ptr<UIWindow> inStartWindow(std::shared_ptr<UIViewController> screen) {
    auto delegate = galleryDelegate();
    delegate->showWindow(std::move(screen));
    return delegate->window;
}

std::shared_ptr<HalvoAppDelegate_iPhone> inMainWindow(MainTab tab) {
    auto delegate = galleryDelegate();
    delegate->showMainWindow();
    // The enumerator's value is the tab index, so MainTab must keep the order of the tabs.
    delegate->appTabController()->setSelectedIndex(static_cast<std::size_t>(tab));
    return delegate;
}

std::shared_ptr<UIWindow> pushedInMainWindow(MainTab tab, std::shared_ptr<UIViewController> screen) {
    auto delegate = inMainWindow(tab);
    // Relies on the tab's controller being a navigation controller.
    const auto navigation =
        std::dynamic_pointer_cast<UINavigationController>(delegate->appTabController()->selectedViewController());
    navigation->pushViewController(std::move(screen), false);
    RunLoop::main().runPending();  // the push ends: the screen below leaves the window
    return delegate->window;
}

void dismissAlertOfFailedRequest() {
    // Stops at the first visible alert, or after five seconds if none comes.
    RunLoop::main().runUntil([] { return !UIAlertView::visibleAlerts().empty(); }, Clock::current()->now() + std::chrono::seconds(5));
    UIAlertView::dismissAll();
}

}  // namespace quenta
