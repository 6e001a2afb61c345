#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIApplicationDelegate.h"

namespace quenta {

// The running application: its delegate and life cycle, the status bar, the icon badge, URLs it
// opens, remote-notification registration and the end of the process. Headless: the host (the
// window program, or a test) drives the life cycle and answers what the phone would; what the
// screens ask of the phone is recorded for tests to read. The status bar flags may be read from
// any thread, everything else belongs to the main thread.
class UIApplication {
public:
    enum class State { inactive, active, background };
    enum class StatusBarStyle { defaultStyle, blackTranslucent, blackOpaque };

    static UIApplication& sharedApplication();

    static constexpr double kStatusBarHeight = 20;
    bool isStatusBarHidden() const { return statusBarHidden_.load(); }
    void setStatusBarHidden(bool hidden) { statusBarHidden_.store(hidden); }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    // The main screen less the status bar while it shows: where a window's root controller lives.
    Rect applicationFrame() const;

    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    State applicationState() const { return state_; }

    // The life cycle as the host drives it, each step telling the delegate in the phone's order.
    // Launching ends active; a step that does not fit the present state is ignored.
    void launch(const UIApplicationDelegate::LaunchOptions& options = {});
    void enterBackground();
    void enterForeground();
    void terminate();
    // A URL handed over by another application.
    bool receiveURL(const std::string& url);

    // Asks the host to open a URL (web, mail, tel:); every request is kept in openedURLs().
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void setURLOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

    int64_t applicationIconBadgeNumber() const { return iconBadgeNumber_; }
    void setApplicationIconBadgeNumber(int64_t number) { iconBadgeNumber_ = number; }

    // Records the notification types asked for; the host answers with one of the two below.
    void registerForRemoteNotificationTypes(unsigned types) { remoteNotificationTypes_ = types; }
    unsigned registeredRemoteNotificationTypes() const { return remoteNotificationTypes_; }
    void deliverDeviceToken(const Bytes& token);
    void deliverRegistrationFailure(const std::string& reason);

    // Where the phone's program would end its own process: the terminate hook runs instead (by
    // default it ends the process with the code). terminationRequests() keeps the codes asked for.
    void exitProcess(int code);
    void setTerminateHook(std::function<void(int code)> hook) { terminateHook_ = std::move(hook); }
    const std::vector<int>& terminationRequests() const { return terminationRequests_; }

    // Back to a fresh application without a delegate (tests).
    void reset();

private:
    UIApplication() = default;

    std::atomic<bool> statusBarHidden_{false};
    StatusBarStyle statusBarStyle_ = StatusBarStyle::defaultStyle;
    std::shared_ptr<UIApplicationDelegate> delegate_;
    State state_ = State::inactive;
    bool launched_ = false;
    std::vector<std::string> openedURLs_;
    std::function<bool(const std::string&)> urlOpener_;
    int64_t iconBadgeNumber_ = 0;
    unsigned remoteNotificationTypes_ = 0;
    std::function<void(int)> terminateHook_;
    std::vector<int> terminationRequests_;
};

}  // namespace quenta
