#include "Platform/UIKit/UIApplication.h"

#include "Platform/UIKit/UIScreen.h"

namespace quenta {

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

Rect UIApplication::applicationFrame() const {
    Rect frame = UIScreen::mainScreen().bounds();
    if (!isStatusBarHidden()) {
        frame.origin.y += kStatusBarHeight;
        frame.size.height -= kStatusBarHeight;
    }
    return frame;
}

}  // namespace quenta
