/*
 * Builds the windows that show the more and personal-centre tabs and the screens pushed over the
 * first of them. A registration object, constructed during static initialisation, is given a
 * lambda that returns named states, each carrying its own builder. A builder prepares the gallery
 * store, selects a tab or pushes a controller in the main window, and returns that window for main
 * to lay out and draw. Two builders go on to act on the controller after it has been pushed.
 */
#include <string>

#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/More/HVMessageSettings.h"
#include "iPhone/UI/More/HVMoreAbout.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The controller pushed over the root of the "more" tab, as that tab shows it.
std::shared_ptr<UIWindow> pushedMoreScreen(const std::shared_ptr<UIViewController>& controller) {
    prepareGalleryStore();
    return pushedInMainWindow(MainTab::more, controller);
}

// The main window showing the tab.
std::shared_ptr<UIWindow> tab(MainTab shown) {
    prepareGalleryStore();
    return inMainWindow(shown)->window;
}

const GalleryRegistration moreRegistration("More", [] {
    return std::vector<GalleryState>{
        {"more-tab", [] { return tab(MainTab::more); }},
        {"more-alert-settings", [] { return pushedMoreScreen(std::make_shared<HVMessageSettings>()); }},
        {"more-about", [] { return pushedMoreScreen(std::make_shared<HVMoreAbout>()); }},
        {"more-about-contacts",
         [] {
             // Held in a local because showAbountV2 is called on the controller after the push,
             // when only the window would otherwise be at hand.
             auto about = std::make_shared<HVMoreAbout>();
             auto window = pushedMoreScreen(about);
             about->showAbountV2();
             return window;
         }},
        {"more-feedback",
         [] {
             auto feedback = std::make_shared<HVMoreFeedback>();
             auto window = pushedMoreScreen(feedback);
             feedback->textContext()->insertText("希望增加夜间模式，晚上看消息更舒服。");
             return window;
         }},
        {"personal-centre-ads", [] { return tab(MainTab::personalCentre); }},
    };
});

}  // namespace
}  // namespace quenta
