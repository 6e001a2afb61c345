/*
 * Handles launch and the closing alert for the application delegate; `window` must be set before
 * launch ends, and whichever button is tapped ends the process.
 */
#include "iPhone/UI/Base/HalvoAppDelegate.h"

#include "Platform/UIKit/UIApplication.h"

namespace quenta {

std::shared_ptr<HalvoAppDelegate> HalvoAppDelegate::current() {
    return std::dynamic_pointer_cast<HalvoAppDelegate>(UIApplication::sharedApplication().delegate());
}

bool HalvoAppDelegate::didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) {
    window->makeKeyAndVisible();
    return true;
}

void HalvoAppDelegate::alertView(UIAlertView&, int32_t) { UIApplication::sharedApplication().exitProcess(0); }

}  // namespace quenta
