/*
 * Reaches the top screen through a cross-cast, which yields null for a screen of another kind or
 * for none, so such calls do nothing.
 */
#include "iPhone/UI/Activity/HVUIEditingScreen.h"

#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

void HVUIEditingScreen::leaveEditingOfTopScreen() {
    const auto navigation = ScreenUtils::getCurrentNavControllor();
    if (!navigation) return;
    if (auto* screen = dynamic_cast<HVUIEditingScreen*>(navigation->topViewController().get())) {
        screen->adjuctToViewModeWithDuration(kLeaveDuration);
    }
}

}  // namespace quenta
