#pragma once

#include <map>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

class UIApplication;

// Hears the application's life cycle and what the phone hands it. Every call is optional.
class UIApplicationDelegate {
public:
    using LaunchOptions = std::map<std::string, std::string>;

    virtual ~UIApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) { return true; }
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}
    // A URL another application hands over; answers whether it was taken.
    virtual bool handleOpenURL(UIApplication&, const std::string& /*url*/) { return false; }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& /*token*/) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::string& /*reason*/) {}
};

}  // namespace quenta
