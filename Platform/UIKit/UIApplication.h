#pragma once

#include <atomic>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

// The running application, as far as the client uses it. Headless: the status bar's
// network-activity indicator is a flag that tests read.
class UIApplication {
public:
    static UIApplication& sharedApplication();

    bool networkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_.load(); }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_.store(visible); }

    static constexpr double kStatusBarHeight = 20;
    bool isStatusBarHidden() const { return statusBarHidden_.load(); }
    void setStatusBarHidden(bool hidden) { statusBarHidden_.store(hidden); }
    // The main screen less the status bar while it shows: where a window's root controller lives.
    Rect applicationFrame() const;

private:
    UIApplication() = default;

    std::atomic<bool> networkActivityIndicatorVisible_{false};
    std::atomic<bool> statusBarHidden_{false};
};

}  // namespace quenta
