/*
 * Shows the shared platform check screen in three states: untouched, with text typed and the
 * overlay hidden, and with an alert on top. Each builder makes its own screen, so changes in one
 * state do not carry over to another.
 */
#include "Platform/UIKit/UIAlertView.h"
#include "tests/support/PlatformCheckScreen.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

using test::PlatformCheckScreen;

const GalleryRegistration platformCheckRegistration("PlatformCheck", [] {
    return std::vector<GalleryState>{
        {"platform-check", [] { return PlatformCheckScreen::make().window; }},
        {"platform-check-typed",
         [] {
             auto screen = PlatformCheckScreen::make();
             screen.typed->setText("输入的文字 typed text");
             screen.overlay->setHidden(true);
             return screen.window;
         }},
        {"platform-check-alert",
         [] {
             auto screen = PlatformCheckScreen::make();
             // The delegate is an empty weak pointer, so no object is named to hear which button
             // is pressed.
             std::make_shared<UIAlertView>("显示遮罩？", "Show the translucent overlay?", std::weak_ptr<UIAlertViewDelegate>{},
                                           "取消", std::vector<std::string>{"确定"})
                 ->show();
             return screen.window;
         }},
    };
});

}  // namespace
}  // namespace quenta
