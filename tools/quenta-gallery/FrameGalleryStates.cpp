#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Frame/HVNewcomerGuide.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Frame/PZAppStart.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The guide as a start window, scrolled to the page.
std::shared_ptr<UIWindow> guideAtPage(int page) {
    auto guide = std::make_shared<HVNewcomerGuide>();
    auto window = inStartWindow(guide);
    guide->myScrollView()->setContentOffset({HVNewcomerGuide::kPageWidth * page, 0});
    UIApplication::sharedApplication().setStatusBarHidden(false);
    return window;
}

// The main window as it opens, the badge of the conversation tab showing the text given (the
// unread counts come from a signed-in user's store, which the gallery has not).
std::shared_ptr<HalvoAppDelegate_iPhone> mainWindow(std::optional<std::string> badge) {
    auto delegate = inMainWindow(MainTab::department);
    delegate->nvGroup()->tabBarItem()->setBadgeValue(badge);
    return delegate;
}

const GalleryRegistration frameRegistration("Frame", [] {
    return std::vector<GalleryState>{
        {"frame-guide-first-page", [] { return guideAtPage(0); }},
        {"frame-guide-last-page", [] { return guideAtPage(HVNewcomerGuide::kPages - 1); }},
        {"frame-splash",
         [] {
             PZAppStart::show();
             return PZAppStart::splashWindow();
         }},
        {"frame-main-window-badge-99", [] { return mainWindow("99")->window; }},
        {"frame-main-window-badge-overflow", [] { return mainWindow("...")->window; }},
        {"frame-main-window-waiting",
         [] {
             auto delegate = mainWindow(std::nullopt);
             delegate->showWaitView(true);
             return delegate->window;
         }},
    };
});

}  // namespace
}  // namespace quenta
