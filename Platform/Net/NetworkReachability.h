#pragma once

#include <functional>

namespace quenta {

// Watches whether the network can carry traffic to the service. The observer is called on the
// main loop with the new status whenever it changes.
class NetworkReachability {
public:
    using Observer = std::function<void(bool reachable)>;

    virtual ~NetworkReachability() = default;
    // Starts watching; false when the platform cannot watch (the status then stays as last read).
    virtual bool startNotifier(Observer observer) = 0;
    virtual void stopNotifier() = 0;
    virtual bool isReachable() const = 0;
};

}  // namespace quenta
