#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "Core/Network/ResendTable.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

class MessageManager;
class MessageManagerDelegate;
class NetworkReachability;
class ProtocolBase;
class ResourceSession;

// The resource connection: a private message manager on the service's host and port, bound to the
// signed-in session (3105) by a token over the session key, or by the random number of the service
// (7101) encrypted under the key of the password digest and the sign-in random. It lives only
// while used: 120 s without traffic close it; it sends no heart-beats. The owner hears every end of
// a bind attempt (reply, error, or the 30-second wait) through `notifyWaiting`.
//
// It watches the network with a monitor of its own: losing it unbinds and closes at once. A sign-out
// of the main connection ("logout") unbinds and closes it at once too, so nothing more goes out on
// the signed-out session; the requests it still awaited fail (kErrorClosed), as they do when the
// maintainer goes away.
//
// Threads: bindSession(), timers and the connection's notifications run on the main loop; bind
// replies arrive on the high-priority global queue; a sign-out is heard on the thread that posts it.
// The flags may be read from any thread.
class ShortSessionMaintainer : public std::enable_shared_from_this<ShortSessionMaintainer> {
public:
    static constexpr std::chrono::seconds kBindWait{30};
    static constexpr std::chrono::seconds kIdleTimeout{120};
    static constexpr const char* kNullSessionId = "null sessionid";

    static std::shared_ptr<ShortSessionMaintainer> create(std::shared_ptr<ResourceSession> session,
                                                          std::function<void()> notifyWaiting);
    ~ShortSessionMaintainer();
    ShortSessionMaintainer(const ShortSessionMaintainer&) = delete;
    ShortSessionMaintainer& operator=(const ShortSessionMaintainer&) = delete;

    // Makes sure the connection is bound: restarts the idle timer, arms a 30-second wake-up of the
    // waiting work, and unless bound or already binding connects (when the network is reachable)
    // or sends the bind. Main loop.
    void bindSession();
    bool isBinded() const { return isBinded_.load(); }
    void setIsBinded(bool binded) { isBinded_.store(binded); }
    const std::shared_ptr<MessageManager>& manager() const { return manager_; }

    void sendMessage(std::shared_ptr<ProtocolBase> message, const ResendTable& intervals,
                     std::shared_ptr<MessageManagerDelegate> delegate);
    void connect();
    // Sends the token bind; without a session identifier wakes the waiting work at once instead.
    void bindSessionWithToken();
    // Binds by random number: asks the service for one on the connection, then sends the bind
    // with it encrypted. Without a session identifier wakes the waiting work at once instead.
    void getInstantRandom();
    // Traffic on the connection: restarts the 120-second idle timer.
    void onReceiveData();
    // Network lost: unbinds and closes at once; nothing when it returns.
    void reachabilityChanged(bool reachable);
    bool isNetworkReachable() const;

private:
    ShortSessionMaintainer(std::shared_ptr<ResourceSession> session, std::function<void()> notifyWaiting);
    void observe();
    void getInstantRandomCallback(const std::shared_ptr<ProtocolBase>& packet);
    // Packs and sends a bind request on the connection, answered by bindSessionCallback.
    void sendBind(std::shared_ptr<ProtocolBase> bind);
    // A request whose error is a bind error and whose reply goes to `onReply`.
    std::shared_ptr<MessageManagerDelegate> bindDelegate(
        void (ShortSessionMaintainer::*onReply)(const std::shared_ptr<ProtocolBase>&));
    void bindSessionCallback(const std::shared_ptr<ProtocolBase>& packet);
    void onBindError(const Error& error);
    void notifyWaiting();
    void refreshTimeout();
    void doTimeout(TimerId fired);
    void close();
    void onDisconnect();
    void onLogout();

    const std::shared_ptr<ResourceSession> session_;
    const std::function<void()> wakeWaiting_;
    const std::shared_ptr<MessageManager> manager_;
    const std::unique_ptr<NetworkReachability> reach_;
    std::atomic<bool> isBinded_{false};
    std::mutex mutex_;
    bool isBinding_ = false;
    TimerId timeout_ = 0;
};

}  // namespace quenta
