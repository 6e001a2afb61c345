/*
 * Keeps one atomic status up to date from the system's interface list. The constructor reads it
 * once; startNotifier reads it again and starts a thread that sleeps in poll on a netlink socket
 * and an eventfd. A netlink message makes watch read the interfaces anew and post a changed status
 * to the main loop, while the eventfd is how stopNotifier wakes the thread to end it.
 */
#include "Platform/Net/LinuxNetworkReachability.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

LinuxNetworkReachability::LinuxNetworkReachability(std::string serviceHost)
    : countLoopback_(isLoopbackHost(serviceHost)), reachable_(interfacesReachable(countLoopback_)) {}

LinuxNetworkReachability::~LinuxNetworkReachability() { stopNotifier(); }

bool LinuxNetworkReachability::isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool LinuxNetworkReachability::interfacesReachable(bool countLoopback) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        // getifaddrs gives a null address for an interface that has none, so this comes before the
        // family is read.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        if ((flags & IFF_LOOPBACK) && !countLoopback) continue;
        reachable = true;
    }
    freeifaddrs(list);
    return reachable;
}

bool LinuxNetworkReachability::isReachable() const { return reachable_.load(); }

bool LinuxNetworkReachability::startNotifier(Observer observer) {
    std::lock_guard lock(mutex_);
    // A joinable thread means watching is already under way; the observer given first then stays
    // in place.
    if (thread_.joinable()) return true;
    const int netlinkSocket = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (netlinkSocket < 0) return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (bind(netlinkSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(netlinkSocket);
        return false;
    }
    stopEvent_ = eventfd(0, EFD_CLOEXEC);
    if (stopEvent_ < 0) {
        close(netlinkSocket);
        return false;
    }
    observer_ = std::move(observer);
    // Read after the socket is bound: a change from here on is waiting as a message, so none falls
    // between this reading and the start of the thread.
    reachable_ = interfacesReachable(countLoopback_);
    thread_ = std::thread([this, netlinkSocket, stopEvent = stopEvent_] { watch(netlinkSocket, stopEvent); });
    return true;
}

void LinuxNetworkReachability::stopNotifier() {
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(stopEvent_, &one, sizeof one);
        // Moved out so that the join happens without the mutex: watch takes the same mutex to copy
        // the observer, and joining under it could block both threads for good.
        thread = std::move(thread_);
    }
    thread.join();
    std::lock_guard lock(mutex_);
    close(stopEvent_);
    stopEvent_ = -1;
    observer_ = nullptr;
}

void LinuxNetworkReachability::watch(int netlinkSocket, int stopEvent) {
    std::array<char, 8192> buffer{};
    for (;;) {
        std::array<pollfd, 2> waits{{{netlinkSocket, POLLIN, 0}, {stopEvent, POLLIN, 0}}};
        if (poll(waits.data(), waits.size(), -1) < 0) continue;
        if (waits[1].revents) break;
        if (!(waits[0].revents & POLLIN)) continue;
        // The messages themselves are not needed: any link or address change means reading again.
        if (recv(netlinkSocket, buffer.data(), buffer.size(), 0) <= 0) continue;
        const bool now = interfacesReachable(countLoopback_);
        // The exchange stores the new status and gives the old one, so several messages that leave
        // the status the same cause no call.
        if (reachable_.exchange(now) == now) continue;
        Observer observer;
        {
            std::lock_guard lock(mutex_);
            observer = observer_;
        }
        if (observer) RunLoop::main().post([observer, now] { observer(now); });
    }
    close(netlinkSocket);
}

}  // namespace quenta
