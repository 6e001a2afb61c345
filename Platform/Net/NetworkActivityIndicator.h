#pragma once

#include <atomic>

namespace quenta {

// Whether the status bar's network activity indicator shows: connections turn it on while they
// load and off when they end. Any thread.
class NetworkActivityIndicator {
public:
    static bool isVisible() { return visible_.load(); }
    static void setVisible(bool visible) { visible_.store(visible); }

private:
    static inline std::atomic<bool> visible_{false};
};

}  // namespace quenta
