#pragma once

#include <atomic>
#include <cstdint>

namespace quenta {

// The running application, as far as the client uses it. Headless: the status bar's
// network-activity indicator and the number on the application's icon are values tests read.
class UIApplication {
public:
    static UIApplication& sharedApplication();

    bool networkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_.load(); }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_.store(visible); }
    int64_t applicationIconBadgeNumber() const { return applicationIconBadgeNumber_.load(); }
    void setApplicationIconBadgeNumber(int64_t number) { applicationIconBadgeNumber_.store(number); }

private:
    UIApplication() = default;

    std::atomic<bool> networkActivityIndicatorVisible_{false};
    std::atomic<int64_t> applicationIconBadgeNumber_{0};
};

}  // namespace quenta
