#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UIApplicationDelegate.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

class UIViewController;

// The base of the application delegate: it owns the application's only window and names what the
// screens ask of the application. The screens reach the delegate only through this base (current());
// the operations do nothing here, the working delegate above the screens switches between start
// windows and the main window.
class HalvoAppDelegate : public UIApplicationDelegate, public UIAlertViewDelegate {
public:
    // The shared application's delegate; none while the application has no delegate of this kind.
    static std::shared_ptr<HalvoAppDelegate> current();

    std::shared_ptr<UIWindow> window;
    // Entries into the background so far.
    int32_t backgroudCount = 0;

    // Makes the window key and visible.
    bool didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override;
    // Ends the process (the answer of the termination notice).
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    virtual void showLoginWindow(const std::string& /*mobile*/) {}
    virtual void showRegisterWindow(const std::string& /*mobile*/) {}
    virtual void showUserAgreementWidow() {}
    virtual void showGetCheckCodeWidow() {}
    virtual void showMainWindow() {}
    virtual void showWindow(std::shared_ptr<UIViewController> /*controller*/) {}
    // The first-use guide as the window's screen.
    virtual void showNewcomerGuide() {}
    // The notice of a newer version (the more tab's version check asks for it).
    virtual void showUpdateAlert() {}
    // Shows the personal-centre tab of the main window.
    virtual void selectSysMessageTab() {}
    // Lays a hint picture over the window until it is tapped.
    virtual void showGuidePicture(const std::string& /*imageName*/) {}
    void showAlerView(const std::string& /*text*/) {}
};

}  // namespace quenta
