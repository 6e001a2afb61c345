#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIStatusBarView.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The banner at the top of the conversation list while the network is unavailable.
std::shared_ptr<UIWindow> connectionBanner() {
    auto list = std::make_shared<UIViewController>();
    list->setTitle("Quenta");
    list->view()->setBackgroundColor(UIColor::white(1));
    list->view()->addSubview(std::make_shared<HVUIStatusBarView>(makeRect(0, 0, 320, 47)));
    return inStartWindow(list);
}

const GalleryRegistration bannerRegistration("Banner", [] {
    return std::vector<GalleryState>{{"connection-banner", connectionBanner}};
});

}  // namespace
}  // namespace quenta
