#include "iPhone/UI/Frame/HalvoAppDelegate.h"

#include "Platform/UIKit/UIApplication.h"

namespace quenta {

bool HalvoAppDelegate::didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) {
    window->makeKeyAndVisible();
    return true;
}

void HalvoAppDelegate::alertView(UIAlertView&, int32_t) { UIApplication::sharedApplication().exitProcess(0); }

}  // namespace quenta
