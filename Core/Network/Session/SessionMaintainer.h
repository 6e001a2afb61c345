#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

class MessageManager;
class MessageManagerDelegate;
class Notification;
class NetworkReachability;

// Keeps the main connection alive and signed in: a connection check every 5 seconds while
// automatic connection is on, a sign-in guard that allows one attempt per 3 seconds (four attempts
// per connection, then a fresh connection), a heart-beat every 60 seconds with up to three retries
// 5 seconds apart before the connection is dropped, and reactions to the network coming and going.
//
// Timers and notification reactions run on the main loop; the flags are guarded by one lock, so
// the sign-in replies on the global queue may read and change them too.
class SessionMaintainer : public std::enable_shared_from_this<SessionMaintainer> {
public:
    static constexpr auto kConnectCheckInterval = std::chrono::seconds(5);
    static constexpr auto kLoginGuardInterval = std::chrono::seconds(3);
    static constexpr auto kHeartBeatInterval = std::chrono::seconds(60);
    static constexpr auto kHeartBeatRetryInterval = std::chrono::seconds(5);
    static constexpr int kMaxHeartBeats = 4;
    static constexpr int kMaxLoginAttempts = 4;

    // Created on first use with the shared message manager, the port of $QUENTA_SERVICE_PORT (else
    // 62715) and a reachability monitor of the platform for the service host.
    static std::shared_ptr<SessionMaintainer> getInstance();
    // Replaces the shared object (tests, and programs that choose their own parts).
    static void setInstance(std::shared_ptr<SessionMaintainer> maintainer);
    static void resetInstance();
    static std::shared_ptr<SessionMaintainer> create(std::shared_ptr<MessageManager> manager, uint16_t port,
                                                     std::unique_ptr<NetworkReachability> reach);
    ~SessionMaintainer();

    bool connect();
    void connectAndLogin();
    void reconnectAndLogin();
    bool disConnect();
    bool isOnline() const;
    bool isConnected() const;
    // Answers the delegate at once when online or connected; otherwise after `seconds`, with
    // "timeout" when still neither.
    void checkIsConnect(std::shared_ptr<MessageManagerDelegate> delegate, double seconds);
    void checkLogin(bool force = false);
    void onConnectOrLoginError(const std::shared_ptr<const void>& context);
    std::shared_ptr<const void> currindentifier() const;
    bool isNetworkReachable() const;
    void reachabilityChanged(bool reachable);
    void sendHeartBeat();

    const std::shared_ptr<MessageManager>& messageManager() const { return manager_; }

private:
    SessionMaintainer(std::shared_ptr<MessageManager> manager, uint16_t port, std::unique_ptr<NetworkReachability> reach);
    void observe();
    void tryLogin();
    void resetCheckLogin();
    void checkConnect();
    void reCheckConnect(TimerId fired);
    void tryConnect();
    void disarmGuard();
    void cancelHeartBeat();

    void onConnect();
    void onDisconnect(const Notification& notification);
    void onHeartbeat();
    void onLogin();
    void onLogout();

    const std::shared_ptr<MessageManager> manager_;
    const uint16_t port_;
    std::unique_ptr<NetworkReachability> reach_;

    // Recursive: a sign-in step may drop the connection, whose notification comes back at once.
    mutable std::recursive_mutex mutex_;
    bool autoConnect_ = false;
    bool isOnline_ = false;
    bool isCheckingLogin_ = false;
    int loginCount_ = 0;
    int hearBeatCount_ = 0;
    TimerId heartBeat_ = 0;
    TimerId heartBeatRetry_ = 0;
    TimerId reCheckTask_ = 0;
    std::shared_ptr<const void> identifier_;
};

}  // namespace quenta
