#pragma once

#include <atomic>

namespace quenta {

// The running application, as far as the client uses it. Headless: the status bar's
// network-activity indicator is a flag that tests read.
class UIApplication {
public:
    static UIApplication& sharedApplication();

    bool networkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_.load(); }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_.store(visible); }

private:
    UIApplication() = default;

    std::atomic<bool> networkActivityIndicatorVisible_{false};
};

}  // namespace quenta
