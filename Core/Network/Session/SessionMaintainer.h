#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "Core/Network/RetiredClient.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

class MessageManager;
class MessageManagerDelegate;
class Notification;
class NetworkReachability;

// The life of the main connection, one state at a time.
enum class SessionState {
    Stopped,     // no automatic connection: at start and after disConnect
    Connecting,  // automatic connection on and no connection: the connection check runs
    Connected,   // connected, not signed in: the sign-in guard runs
    Online,      // signed in on the current connection
    Retired,     // the service retired this client version: nothing connects again
};

// Keeps the main connection alive and signed in: a connection check every 5 seconds while
// automatic connection is on, a sign-in guard that allows one attempt per 3 seconds (four attempts
// per connection, then a fresh connection), a heart-beat every 60 seconds with up to three retries
// 5 seconds apart before the connection is dropped, and reactions to the network coming and going.
//
// A dropped connection is reconnected at once, unless it is the second or a later one in a row to
// live less than a heart-beat interval: then the next connection waits 5 seconds, twice as long
// after each further such drop, up to kMaxReconnectDelay. So a service that ends every connection
// is never reconnected in a tight loop.
//
// When the service retires this client version the maintainer disconnects for good and announces
// it on the notification hub (kRetiredAnnouncement), for the screens to tell the user.
//
// Threads: the state, its counters and its timers live on the main loop. The operations may be
// called from any thread: off the main loop they are posted to it. state(), isOnline(),
// connectionNumber() and currindentifier() may be read from any thread.
class SessionMaintainer : public std::enable_shared_from_this<SessionMaintainer>, public ServiceDeactivation {
public:
    static constexpr auto kConnectCheckInterval = std::chrono::seconds(5);
    static constexpr auto kLoginGuardInterval = std::chrono::seconds(3);
    static constexpr auto kHeartBeatInterval = std::chrono::seconds(60);
    static constexpr auto kHeartBeatRetryInterval = std::chrono::seconds(5);
    static constexpr auto kMaxReconnectDelay = std::chrono::seconds(60);
    static constexpr int kMaxHeartBeats = 4;
    static constexpr int kMaxLoginAttempts = 4;
    static constexpr const char* kRetiredAnnouncement = "HVNOTIFY_CLIENT_RETIRED";
    // The session status text of a connection that failed or was lost, before the address and reason.
    static constexpr const char* kConnectionFailureDesc = "无法连接服务器 ";

    // Created on first use with the shared message manager, the port of $QUENTA_SERVICE_PORT (else
    // 62715) and a reachability monitor of the platform for the service host.
    static std::shared_ptr<SessionMaintainer> getInstance();
    // Replaces the shared object (tests, and programs that choose their own parts).
    static void setInstance(std::shared_ptr<SessionMaintainer> maintainer);
    static void resetInstance();
    // The new maintainer also takes the retired-client stop (RetiredClient).
    static std::shared_ptr<SessionMaintainer> create(std::shared_ptr<MessageManager> manager, uint16_t port,
                                                     std::unique_ptr<NetworkReachability> reach);
    ~SessionMaintainer() override;

    // Turns automatic connection on; true when online (status 2 published again) or connected;
    // otherwise publishes status 1, starts the connection check and returns false.
    bool connect();
    void connectAndLogin();
    void reconnectAndLogin();
    // Stops: a new identifier, status 0, the connection dropped and every pending request failed.
    bool disConnect();
    // The retired-client stop: disconnects for good and reports the forced update.
    void inActiveApp() override;

    SessionState state() const { return state_; }
    bool isOnline() const { return state_ == SessionState::Online; }
    bool isConnected() const;
    // Names the current connection (a number unique in the process); 0 before the first.
    uint64_t connectionNumber() const { return connectionNumber_; }
    // Answers the delegate at once when online or connected; otherwise after `seconds`, with
    // "timeout" when still neither.
    void checkIsConnect(std::shared_ptr<MessageManagerDelegate> delegate, double seconds);
    void checkLogin(bool force = false);
    void onConnectOrLoginError(const std::shared_ptr<const void>& context);
    std::shared_ptr<const void> currindentifier() const;
    bool isNetworkReachable() const;
    void reachabilityChanged(bool reachable);

    const std::shared_ptr<MessageManager>& messageManager() const { return manager_; }

private:
    SessionMaintainer(std::shared_ptr<MessageManager> manager, uint16_t port, std::unique_ptr<NetworkReachability> reach);
    void observe();
    // Runs `step` now on the main loop, else posts it there.
    void onMainLoop(std::function<void(SessionMaintainer&)> step);

    // Main loop only, from here on.
    void beginConnecting();
    void checkConnect();
    void scheduleConnectCheck(Duration delay);
    void reCheckConnect(TimerId fired);
    void tryConnect();
    Duration reconnectDelay() const;
    void tryLogin();
    void resetCheckLogin(TimerId fired);
    void disarmGuard();
    void sendHeartBeat();
    void cancelHeartBeat();
    // Ends the current connection's work (guard, counters, heart-beat, after-sign-in flag) and
    // moves to `next`.
    void leaveConnection(SessionState next);
    void stop(SessionState next);

    void onConnect();
    void onDisconnect(const Notification& notification);
    // The status of a connection that failed or was lost with a socket error while the network is
    // up: its address and the reason.
    void reportConnectionFailure(const Error& error);
    void onHeartbeat();
    void onLogin(uint64_t connection);
    void onLogout();

    const std::shared_ptr<MessageManager> manager_;
    const uint16_t port_;
    std::unique_ptr<NetworkReachability> reach_;

    std::atomic<SessionState> state_{SessionState::Stopped};
    std::atomic<uint64_t> connectionNumber_{0};
    TimePoint connectedAt_{};
    int loginCount_ = 0;
    int hearBeatCount_ = 0;
    int shortConnections_ = 0;  // drops in a row of connections that lived less than a heart-beat interval
    TimerId loginGuard_ = 0;    // the armed guard's timer: no unforced sign-in attempt until it fires
    TimerId heartBeat_ = 0;
    TimerId heartBeatRetry_ = 0;
    TimerId connectCheck_ = 0;

    // Identity of the current session attempt; replaced by disConnect so that callbacks of earlier
    // attempts are recognised as stale. Read by the sign-in on other threads.
    mutable std::mutex identifierMutex_;
    std::shared_ptr<const void> identifier_;
};

}  // namespace quenta
