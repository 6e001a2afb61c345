/*
 * Keeps one private connection bound to the signed-in session and closes it when it falls idle. A
 * bind starts in bindSession(), which connects if needed; the manager's connect notification then
 * sends the token bind, and the reply sets the bound flag before waking the owner's waiting work.
 * Lost network, sign-out, idleness and a failed bind all clear the flag and disconnect. Callbacks
 * hold the maintainer weakly, so a late timer, notification or reply does nothing once it is gone.
 * The mutex guards the binding mark and the idle timer's id, while the bound flag is atomic.
 */
#include "Core/Network/Resources/ShortSessionMaintainer.h"

#include <any>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolBindSession.h"
#include "Core/Protocol/ProtocolGetRandom.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/NetworkReachability.h"

namespace quenta {

// Construction takes two steps because observe() needs weak_from_this(), which stays empty until a
// shared_ptr owns the object. The constructor is private, so make_shared cannot be used here.
std::shared_ptr<ShortSessionMaintainer> ShortSessionMaintainer::create(std::shared_ptr<ResourceSession> session,
                                                                       std::function<void()> notifyWaiting) {
    std::shared_ptr<ShortSessionMaintainer> maintainer(
        new ShortSessionMaintainer(std::move(session), std::move(notifyWaiting)));
    maintainer->observe();
    return maintainer;
}

// The session must not be null: the monitor is made from it here. It is read through session_,
// since the parameter has already been moved from; this relies on session_ being declared before
// reach_.
ShortSessionMaintainer::ShortSessionMaintainer(std::shared_ptr<ResourceSession> session,
                                               std::function<void()> notifyWaiting)
    : session_(std::move(session)),
      wakeWaiting_(std::move(notifyWaiting)),
      manager_(MessageManager::create()),
      reach_(session_->makeReachabilityMonitor()) {}

// Observers go first, so the disconnect below is not reported back to an object that is being
// destroyed.
ShortSessionMaintainer::~ShortSessionMaintainer() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (reach_) reach_->stopNotifier();
    RunLoop::main().cancel(timeout_);
    manager_->disconnectSocket();
    // The connection's "disconnect" is no longer heard here: its pending requests fail now.
    manager_->inValidAllTask();
}

void ShortSessionMaintainer::observe() {
    std::weak_ptr<ShortSessionMaintainer> weak = weak_from_this();
    // Kept only to compare addresses and never dereferenced. Capturing the shared_ptr instead
    // would let the observers keep the manager alive.
    const MessageManager* own = manager_.get();
    auto fromOwnManager = [own](const Notification& notification) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a
        // notification that carries something else, or another manager, is ignored.
        const auto* object = std::any_cast<MessageManager*>(&notification.object());
        return object && *object == own;
    };
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, MessageManager::kHeartbeatNotification, [weak, fromOwnManager](const Notification& n) {
        if (auto self = weak.lock(); self && fromOwnManager(n)) self->onReceiveData();
    });
    center.addObserver(this, MessageManager::kConnectNotification, [weak, fromOwnManager](const Notification& n) {
        if (auto self = weak.lock(); self && fromOwnManager(n)) self->bindSessionWithToken();
    });
    center.addObserver(this, MessageManager::kDisconnectNotification, [weak, fromOwnManager](const Notification& n) {
        if (auto self = weak.lock(); self && fromOwnManager(n)) self->onDisconnect();
    });
    center.addObserver(this, SessionManager::kLogoutNotification, [weak](const Notification&) {
        if (auto self = weak.lock()) self->onLogout();
    });
    if (reach_) {
        reach_->startNotifier([weak](bool reachable) {
            if (auto self = weak.lock()) self->reachabilityChanged(reachable);
        });
    }
}

void ShortSessionMaintainer::bindSession() {
    // Armed on every call, even when already bound, so work queued around this call is woken after
    // 30 s whatever becomes of the bind.
    RunLoop::main().postAfter(kBindWait, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->notifyWaiting();
    });
    refreshTimeout();
    if (isBinded()) return;
    {
        // Test and set happen under one lock, so overlapping calls start a single attempt. The
        // lock is released before anything is sent or connected.
        std::lock_guard lock(mutex_);
        if (isBinding_) return;
        isBinding_ = true;
    }
    // A connection that is already open will post no new connect notification, so the bind has to
    // be sent from here.
    if (manager_->isConnected()) {
        bindSessionWithToken();
        return;
    }
    // The reachability check runs off the main loop, then connecting returns to it. When the
    // network is unreachable nothing is opened, and the wait armed above wakes the waiting work.
    Dispatch::globalQueue().async([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self || !self->isNetworkReachable()) return;
        Dispatch::async_main([weak] {
            if (auto self = weak.lock()) self->connect();
        });
    });
}

void ShortSessionMaintainer::sendMessage(std::shared_ptr<ProtocolBase> message, const ResendTable& intervals,
                                         std::shared_ptr<MessageManagerDelegate> delegate) {
    manager_->sendMessage(std::move(message), intervals, std::move(delegate));
}

// Only opens the connection; the bind follows from the connect notification.
void ShortSessionMaintainer::connect() { manager_->openConnection(ServiceAddress::kDefaultHost, session_->servicePort()); }

void ShortSessionMaintainer::bindSessionWithToken() {
    const std::optional<std::string> sessionId = session_->currentSessionId();
    if (!sessionId) {
        wakeWaiting_();
        return;
    }
    const std::string random = CoreUtils::getUUID();
    const uint64_t timestamp = static_cast<uint64_t>(Clock::current()->wallMillis());
    const std::string key = Base64::encode(HVSettings::getInstance()->sessionKey());
    // The token covers random, milliseconds and Base64 session key, joined by semicolons: random
    // "ab", time 1700000000000 and key bytes 01 02 03 give "ab;1700000000000;AQID". The same
    // random and timestamp must go into the packet below, as they are part of the token's text.
    const std::optional<std::string> token =
        EncryptUtils::getEncryptAuthToken(random + ";" + std::to_string(timestamp) + ";" + key);
    if (!token) {
        wakeWaiting_();
        return;
    }
    auto bind = std::make_shared<ProtocolBindSession>();
    bind->setRandom(random);
    bind->setTimestamp(static_cast<int64_t>(timestamp));
    bind->setAuthToken(*token);
    bind->setSessionID(sessionId);
    sendBind(std::move(bind));
}

void ShortSessionMaintainer::getInstantRandom() {
    if (!session_->currentSessionId()) {
        wakeWaiting_();
        return;
    }
    auto request = std::make_shared<ProtocolGetRandom>();
    request->setLoginName(HVSettings::getInstance()->loginMobileNumber());
    request->pack();
    manager_->sendMessage(std::move(request), ResendTables::kDefault,
                          bindDelegate(&ShortSessionMaintainer::getInstantRandomCallback));
}

void ShortSessionMaintainer::getInstantRandomCallback(const std::shared_ptr<ProtocolBase>& packet) {
    // Read again because a sign-out may have come between the request and this reply.
    const std::optional<std::string> sessionId = session_->currentSessionId();
    if (!sessionId) {
        wakeWaiting_();
        return;
    }
    ProtocolGetRandom reply;
    reply.parseBody(packet->body());
    const std::optional<Bytes> digest = HVSettings::getInstance()->pwdMD5();
    std::optional<std::string> encrypted;
    // The checks for a random number and a digest also guard the two dereferences in the call
    // below.
    if (reply.stateCode() == 0 && reply.randomNumString() && digest) {
        encrypted = EncryptUtils::encryptStrToBase64StrByAES(*digest, HVSettings::getInstance()->loginRandom(),
                                                             *reply.randomNumString());
    }
    if (!encrypted) {
        // Refused, or nothing to bind with: no bind is sent, the waiting work is woken.
        wakeWaiting_();
        return;
    }
    auto bind = std::make_shared<ProtocolBindSession>();
    bind->setSessionID(sessionId);
    bind->setRandom(std::move(encrypted));
    sendBind(std::move(bind));
}

void ShortSessionMaintainer::sendBind(std::shared_ptr<ProtocolBase> bind) {
    bind->pack();
    manager_->sendMessage(std::move(bind), ResendTables::kDefault,
                          bindDelegate(&ShortSessionMaintainer::bindSessionCallback));
}

// Both bind steps share the error path and differ only in the member called with the reply. The
// weak pointer keeps a pending request from prolonging the maintainer's life.
std::shared_ptr<MessageManagerDelegate> ShortSessionMaintainer::bindDelegate(
    void (ShortSessionMaintainer::*onReply)(const std::shared_ptr<ProtocolBase>&)) {
    std::weak_ptr<ShortSessionMaintainer> weak = weak_from_this();
    return std::make_shared<MessageManagerDelegate>(
        nullptr,
        [weak](const Error& error, const std::any&) {
            if (auto self = weak.lock()) self->onBindError(error);
        },
        [weak, onReply](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            if (auto self = weak.lock()) ((*self).*onReply)(packet);
        },
        std::any());
}

void ShortSessionMaintainer::bindSessionCallback(const std::shared_ptr<ProtocolBase>& packet) {
    ProtocolBindSession reply;
    reply.parseBody(packet->body());
    // Set before waking, so that woken work sees the result. Any state code other than 0 leaves
    // the connection unbound, yet the work is still woken so it can fail.
    setIsBinded(reply.stateCode() == 0);
    wakeWaiting_();
}

// Dropping the connection makes the next attempt start from a fresh one instead of reusing the one
// whose bind failed.
void ShortSessionMaintainer::onBindError(const Error&) {
    manager_->disconnectSocket();
    setIsBinded(false);
    wakeWaiting_();
}

// Ends the wait armed by bindSession(). Clearing the mark lets a later call start a new attempt.
void ShortSessionMaintainer::notifyWaiting() {
    std::lock_guard lock(mutex_);
    wakeWaiting_();
    isBinding_ = false;
}

void ShortSessionMaintainer::onReceiveData() { refreshTimeout(); }

void ShortSessionMaintainer::refreshTimeout() {
    // The lock is held across cancel and re-arm, so a timer that fires at once cannot reach the
    // comparison in doTimeout() before its id is stored.
    std::lock_guard lock(mutex_);
    RunLoop::main().cancel(timeout_);
    timeout_ = RunLoop::main().postAfter(kIdleTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->doTimeout(RunLoop::main().currentTimer());
    });
}

void ShortSessionMaintainer::doTimeout(TimerId fired) {
    {
        std::lock_guard lock(mutex_);
        // A timer replaced while it was already firing no longer matches the stored id and must
        // not close a connection that has just seen traffic.
        if (fired != timeout_) return;
        timeout_ = 0;
    }
    // A request still awaiting its reply keeps the connection: closing it would only turn the
    // reply into a failure.
    if (manager_->pendingCount() > 0) {
        // Called after the lock above is released, because refreshTimeout() takes the same
        // non-recursive mutex. With a request still pending at 120 s, the next check comes at 240
        // s if nothing else restarts the timer.
        refreshTimeout();
        return;
    }
    close();
}

void ShortSessionMaintainer::close() {
    // Cleared before disconnecting, so other threads stop seeing the connection as bound before it
    // closes.
    setIsBinded(false);
    manager_->disconnectSocket();
}

void ShortSessionMaintainer::onDisconnect() {
    setIsBinded(false);
    // Requests on this connection are written once and cannot be resent over another connection:
    // they fail now rather than at the end of their time-out.
    manager_->inValidAllTask();
}

void ShortSessionMaintainer::onLogout() { close(); }

// A returning network needs no action: the next bindSession() connects again.
void ShortSessionMaintainer::reachabilityChanged(bool reachable) {
    if (!reachable) close();
}

// Without a monitor the network counts as reachable.
bool ShortSessionMaintainer::isNetworkReachable() const { return !reach_ || reach_->isReachable(); }

}  // namespace quenta
