#include "tools/quenta-gallery/GalleryStates.h"

#include "tests/support/PlatformCheckScreen.h"

namespace quenta {

std::vector<GalleryState> galleryStates() {
    return {
        {"platform-check", [] { return test::PlatformCheckScreen::make().window; }},
        {"platform-check-typed",
         [] {
             auto screen = test::PlatformCheckScreen::make();
             screen.typed->setText("输入的文字 typed text");
             screen.overlay->setHidden(true);
             return screen.window;
         }},
    };
}

}  // namespace quenta
