#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace quenta {

// The running application, as far as the client uses it. Headless: the status bar's
// network-activity indicator is a flag that tests read.
class UIApplication {
public:
    static UIApplication& sharedApplication();

    bool networkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_.load(); }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_.store(visible); }

    // Hands the address to the system (the browser or the application that handles it); false when
    // nothing took it, as headless, until the program installs the desktop's opener.
    bool openURL(const std::string& url);
    void setURLOpener(std::function<bool(const std::string& url)> opener);

private:
    UIApplication() = default;

    std::atomic<bool> networkActivityIndicatorVisible_{false};
    std::mutex openerMutex_;
    std::function<bool(const std::string&)> urlOpener_;
};

}  // namespace quenta
