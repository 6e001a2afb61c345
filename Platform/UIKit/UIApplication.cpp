/*
 * Holds the one application object and moves it through its life cycle as the host calls in,
 * passing each step to the delegate if there is one. Each step first checks the present state, so
 * a call out of order changes nothing and tells nobody. Requests to open URLs or end the process
 * are recorded before they are acted on.
 */
#include "Platform/UIKit/UIApplication.h"

#include <cstdlib>

#include "Platform/UIKit/UIScreen.h"

namespace quenta {

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

Rect UIApplication::applicationFrame() const {
    Rect frame = UIScreen::mainScreen().bounds();
    // On a 320 by 480 screen with the bar showing, the frame starts at y = 20 and is 460 high.
    if (!isStatusBarHidden()) {
        frame.origin.y += kStatusBarHeight;
        frame.size.height -= kStatusBarHeight;
    }
    return frame;
}

void UIApplication::launch(const UIApplicationDelegate::LaunchOptions& options) {
    if (launched_) return;
    // Set before the delegate runs, so a launch from inside its callback is ignored. The delegate
    // finishes launching while still inactive and sees active only in applicationDidBecomeActive.
    launched_ = true;
    if (delegate_) delegate_->didFinishLaunchingWithOptions(*this, options);
    state_ = State::active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void UIApplication::enterBackground() {
    if (state_ != State::active) return;
    state_ = State::inactive;
    if (delegate_) delegate_->applicationWillResignActive(*this);
    state_ = State::background;
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
}

void UIApplication::enterForeground() {
    if (state_ != State::background) return;
    state_ = State::inactive;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    state_ = State::active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void UIApplication::terminate() {
    if (!launched_) return;
    // Cleared first, so terminate() cannot run twice, yet launch() can start the application
    // again. The delegate still sees the state it was in before.
    launched_ = false;
    if (delegate_) delegate_->applicationWillTerminate(*this);
    state_ = State::inactive;
}

bool UIApplication::receiveURL(const std::string& url) { return delegate_ && delegate_->handleOpenURL(*this, url); }

bool UIApplication::openURL(const std::string& url) {
    openedURLs_.push_back(url);
    // Without an opener the request counts as opened.
    return !urlOpener_ || urlOpener_(url);
}

void UIApplication::deliverDeviceToken(const Bytes& token) {
    if (delegate_) delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void UIApplication::deliverRegistrationFailure(const std::string& reason) {
    if (delegate_) delegate_->didFailToRegisterForRemoteNotificationsWithError(*this, reason);
}

void UIApplication::exitProcess(int code) {
    terminationRequests_.push_back(code);
    if (terminateHook_) {
        terminateHook_(code);
        // With a hook that returns, exitProcess() returns too, so callers must not count on it
        // ending the program.
        return;
    }
    std::exit(code);
}

void UIApplication::reset() {
    statusBarHidden_ = false;
    statusBarStyle_ = StatusBarStyle::defaultStyle;
    delegate_.reset();
    state_ = State::inactive;
    launched_ = false;
    openedURLs_.clear();
    urlOpener_ = nullptr;
    iconBadgeNumber_ = 0;
    remoteNotificationTypes_ = 0;
    // From here exitProcess() ends the real process again until a new hook is set.
    terminateHook_ = nullptr;
    terminationRequests_.clear();
}

}  // namespace quenta
