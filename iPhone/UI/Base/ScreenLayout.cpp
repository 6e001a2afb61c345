/*
 * Chooses pictures by screen size: "photo" and ".png" give "photo-568h.png" on a 640 × 1136
 * screen, otherwise "photo.png".
 */
#include "iPhone/UI/Base/ScreenLayout.h"

#include "Platform/UIKit/UIScreen.h"

namespace quenta::ScreenLayout {

bool isTallScreen() {
    const Size pixels = UIScreen::mainScreen().currentModeSize();
    return pixels.width == 640 && pixels.height == 1136;
}

std::string imageName(const std::string& base, const std::string& extension) {
    return base + (isTallScreen() ? "-568h" : "") + extension;
}

}  // namespace quenta::ScreenLayout
