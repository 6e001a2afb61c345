#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Net/NetworkReachability.h"

namespace quenta {

// Reachability on Linux: an interface that is up and running and holds an address counts; the
// loopback interface counts only when the service host is a loopback address. Changes are read
// from a routing netlink socket (links and addresses) on a thread of its own.
class LinuxNetworkReachability final : public NetworkReachability {
public:
    explicit LinuxNetworkReachability(std::string serviceHost);
    ~LinuxNetworkReachability() override;

    bool startNotifier(Observer observer) override;
    void stopNotifier() override;
    bool isReachable() const override;

    // The status read from the interfaces now.
    static bool interfacesReachable(bool countLoopback);
    static bool isLoopbackHost(const std::string& host);

private:
    void watch(int netlinkSocket, int stopEvent);

    const bool countLoopback_;
    std::atomic<bool> reachable_;
    std::mutex mutex_;
    Observer observer_;
    std::thread thread_;
    int stopEvent_ = -1;
};

}  // namespace quenta
