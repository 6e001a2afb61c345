/*
 * Shows the launch picture in a window of its own and takes it away again in two stages. The
 * window lives in one function-local static that show() fills and clear() empties, while hide()
 * starts an animation whose completion calls clear().
 */
#include "iPhone/UI/Frame/PZAppStart.h"

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Base/ScreenLayout.h"

namespace quenta {

namespace {

// Handed out by reference, so that show() and clear() can replace the stored pointer itself.
std::shared_ptr<UIWindow>& splash() {
    static std::shared_ptr<UIWindow> window;
    return window;
}

}  // namespace

void PZAppStart::show() {
    auto& window = splash();
    if (!window) {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        window->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
        window->setUserInteractionEnabled(false);
        window->setWindowLevel(UIWindow::levelStatusBar + 1);
    }
    auto image = UIImage::imageNamed(ScreenLayout::imageName("Default", ".png"));
    auto imageView = std::make_shared<UIImageView>(image);
    imageView->setFrame({{0, 0}, image->size()});
    imageView->setTag(kLaunchImageTag);
    window->addSubview(imageView);
    window->makeKeyAndVisible();
}

void PZAppStart::hide() {
    const auto& window = splash();
    if (!window) return;
    auto imageView = window->viewWithTag(kLaunchImageTag);
    // Queued before the picture is hidden, so that the curl is there for that change.
    window->layer().transitions.push_back({"pageCurl", "fromRight", kCurlSeconds});
    if (!imageView) return;
    imageView->setHidden(true);
    // The picture is already hidden, so this animation serves as the timer for the removal: 1.5 s
    // delay plus 1.5 s duration makes 3 s.
    UIView::animateWithDuration(
        kFadeSeconds, kFadeDelaySeconds, UIView::animationNone,
        [imageView] {
            imageView->setTransform(AffineTransform::scale(2, 2));
            imageView->setAlpha(0);
        },
        [](bool) { clear(); });
}

void PZAppStart::clear() {
    auto& window = splash();
    // A repeated call finds no window and does nothing.
    if (!window) return;
    if (auto imageView = window->viewWithTag(kLaunchImageTag)) imageView->removeFromSuperview();
    window->removeFromSuperview();
    window->close();
    window.reset();
}

std::shared_ptr<UIWindow> PZAppStart::splashWindow() { return splash(); }

}  // namespace quenta
