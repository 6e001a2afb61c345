/*
 * Keeps the main connection open and signed in. A state moves from Stopped through Connecting and
 * Connected to Online, and Retired is final; transitions run on the main loop, where calls from
 * other threads are posted. While Connecting, a timed check opens connections until one succeeds;
 * onConnect() then starts the sign-in and the heart-beat. A lost connection goes back to
 * Connecting, after a growing delay if connections keep ending early. Notifications from the
 * message manager, the session manager and the network monitor drive these steps, and callbacks
 * hold the maintainer weakly.
 */
#include "Core/Network/Session/SessionMaintainer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Session/ConnectionFailure.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Network/Session/SessionServices.h"
#include "Core/Protocol/ProtocolHeartBeat.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/LinuxNetworkReachability.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {
std::mutex instanceMutex;
// Connection numbers are unique in the process, so a replaced maintainer never repeats one.
std::atomic<uint64_t> lastConnectionNumber{0};
std::shared_ptr<SessionMaintainer>& sharedInstance() {
    static std::shared_ptr<SessionMaintainer> instance;
    return instance;
}
}  // namespace

std::shared_ptr<SessionMaintainer> SessionMaintainer::getInstance() {
    // Held during creation too, so two threads cannot build two maintainers. The mutex is not
    // recursive: nothing that create() runs may call getInstance() on this thread.
    std::lock_guard lock(instanceMutex);
    auto& instance = sharedInstance();
    if (!instance) {
        instance = create(MessageManager::getInstance(), ServiceAddress::port(),
                          std::make_unique<LinuxNetworkReachability>(ServiceAddress::host()));
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &instance, [] { resetInstance(); });
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void SessionMaintainer::setInstance(std::shared_ptr<SessionMaintainer> maintainer) {
    // Declared before the lock, so it is destroyed after the lock is released. The old
    // maintainer's destructor can therefore run without instanceMutex held.
    std::shared_ptr<SessionMaintainer> previous;
    std::lock_guard lock(instanceMutex);
    if (maintainer) ProcessState::addReset(&sharedInstance(), [] { resetInstance(); });
    previous = std::exchange(sharedInstance(), std::move(maintainer));
}

void SessionMaintainer::resetInstance() { setInstance(nullptr); }

std::shared_ptr<SessionMaintainer> SessionMaintainer::create(std::shared_ptr<MessageManager> manager, uint16_t port,
                                                             std::unique_ptr<NetworkReachability> reach) {
    std::shared_ptr<SessionMaintainer> maintainer(new SessionMaintainer(std::move(manager), port, std::move(reach)));
    // Observing is kept out of the constructor because weak_from_this() works only once a
    // shared_ptr owns the object.
    maintainer->observe();
    maintainer->manager_->holdSessionRequestsUntilSignIn();
    // The retirement hook holds one target, so the maintainer created last receives it.
    RetiredClient::setServiceDeactivation(maintainer);
    return maintainer;
}

SessionMaintainer::SessionMaintainer(std::shared_ptr<MessageManager> manager, uint16_t port,
                                     std::unique_ptr<NetworkReachability> reach)
    : manager_(std::move(manager)), port_(port), reach_(std::move(reach)), identifier_(std::make_shared<int>(0)) {}

SessionMaintainer::~SessionMaintainer() {
    // Observers and the network monitor go first, so neither can start new work while the timers
    // are being cancelled.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (reach_) reach_->stopNotifier();
    RunLoop& main = RunLoop::main();
    for (TimerId timer : {loginGuard_, heartBeat_, heartBeatRetry_, connectCheck_}) {
        if (timer) main.cancel(timer);
    }
}

void SessionMaintainer::observe() {
    auto& center = NotificationCenter::defaultCenter();
    const std::weak_ptr<SessionMaintainer> weak = weak_from_this();
    const MessageManager* manager = manager_.get();
    // Notifications from another message manager are ignored. The raw pointer is only compared,
    // never followed, and an object of another type gives a null any_cast and does not match.
    auto fromManager = [manager](const Notification& notification) {
        const auto* object = std::any_cast<MessageManager*>(&notification.object());
        return object && *object == manager;
    };
    // The message manager posts on the main loop; "login" and "logout" may come from any thread.
    center.addObserver(this, MessageManager::kConnectNotification, [weak, fromManager](const Notification& n) {
        if (const auto self = weak.lock(); self && fromManager(n)) self->onConnect();
    });
    center.addObserver(this, MessageManager::kDisconnectNotification, [weak, fromManager](const Notification& n) {
        if (const auto self = weak.lock(); self && fromManager(n)) self->onDisconnect(n);
    });
    center.addObserver(this, MessageManager::kConnectFailedNotification, [weak, fromManager](const Notification& n) {
        const auto error = n.userInfo().find("err");
        if (const auto self = weak.lock(); self && fromManager(n) && error != n.userInfo().end()) {
            // The "err" entry must hold an Error; any_cast throws for another type.
            self->reportConnectionFailure(std::any_cast<const Error&>(error->second));
        }
    });
    center.addObserver(this, MessageManager::kHeartbeatNotification, [weak, fromManager](const Notification& n) {
        if (const auto self = weak.lock(); self && fromManager(n)) self->onHeartbeat();
    });
    center.addObserver(this, SessionManager::kLoginNotification, [weak](const Notification&) {
        // The connection the sign-in was applied on: a drop on the way makes it stale.
        if (const auto self = weak.lock()) {
            self->onMainLoop([connection = self->connectionNumber()](SessionMaintainer& maintainer) {
                maintainer.onLogin(connection);
            });
        }
    });
    center.addObserver(this, SessionManager::kLogoutNotification, [weak](const Notification&) {
        if (const auto self = weak.lock()) self->onMainLoop([](SessionMaintainer& maintainer) { maintainer.onLogout(); });
    });
    if (reach_) {
        reach_->startNotifier([weak](bool reachable) {
            if (const auto self = weak.lock()) self->reachabilityChanged(reachable);
        });
    }
}

void SessionMaintainer::onMainLoop(std::function<void(SessionMaintainer&)> step) {
    // On the main thread the step has finished when this returns; from another thread it is only
    // queued, and is dropped if the maintainer is gone by then. Callers must not count on its
    // effect right after the call.
    if (RunLoop::isMainThread()) {
        step(*this);
        return;
    }
    RunLoop::main().post([weak = weak_from_this(), step = std::move(step)] {
        if (const auto self = weak.lock()) step(*self);
    });
}

bool SessionMaintainer::isConnected() const { return manager_->isConnected(); }

// A token compared by address alone; its value means nothing. stop() replaces it, so an error that
// carries the token of an earlier period can be recognised.
std::shared_ptr<const void> SessionMaintainer::currindentifier() const {
    std::lock_guard lock(identifierMutex_);
    return identifier_;
}

// Without a monitor the network counts as reachable, so connecting is still attempted.
bool SessionMaintainer::isNetworkReachable() const { return !reach_ || reach_->isReachable(); }

// Connecting and its check ---------------------------------------------------------------------------

bool SessionMaintainer::connect() {
    // True means that a connection exists already. False covers both a retired client and an
    // attempt that has only been started.
    switch (state_.load()) {
        case SessionState::Retired:
            return false;
        case SessionState::Online:
            onMainLoop([](SessionMaintainer&) { HVSettings::getInstance()->updateSysStatusLoginSuccess(); });
            return true;
        case SessionState::Connected:
            return true;
        case SessionState::Stopped:
        case SessionState::Connecting:
            break;
    }
    onMainLoop([](SessionMaintainer& maintainer) { maintainer.beginConnecting(); });
    return false;
}

void SessionMaintainer::beginConnecting() {
    // Tested again because the state may have changed between connect() on another thread and this
    // step.
    const SessionState state = state_;
    if (state != SessionState::Stopped && state != SessionState::Connecting) return;
    state_ = SessionState::Connecting;
    HVSettings::getInstance()->updateStatusWithLogining();
    checkConnect();
}

void SessionMaintainer::connectAndLogin() {
    // When there is no connection yet, nothing is lost by skipping the sign-in here: onConnect()
    // starts it.
    if (connect()) checkLogin(true);
}

void SessionMaintainer::reconnectAndLogin() {
    onMainLoop([](SessionMaintainer& maintainer) {
        if (maintainer.state_ == SessionState::Retired) return;
        // Left here, so the drop's "disconnect" finds nothing left to end.
        if (maintainer.state_ != SessionState::Stopped) maintainer.leaveConnection(SessionState::Connecting);
        maintainer.manager_->disconnectSocket();
        maintainer.connectAndLogin();
    });
}

void SessionMaintainer::checkConnect() {
    if (state_ != SessionState::Connecting) return;
    // Without a network no connection is opened; the check goes on and connects once it is back.
    if (!isNetworkReachable()) {
        // The current token is passed so that the error counts as belonging to this period and
        // reaches the status.
        onConnectOrLoginError(currindentifier());
    } else if (!isConnected()) {
        tryConnect();
    }
    // Asked again after the attempt. The timer keeps the attempts going until onConnect() cancels
    // it or the state is no longer Connecting.
    if (!isConnected()) scheduleConnectCheck(kConnectCheckInterval);
}

void SessionMaintainer::scheduleConnectCheck(Duration delay) {
    RunLoop& main = RunLoop::main();
    // The pending check is cancelled first, so at most one is waiting. A zero delay runs the check
    // within this call.
    if (connectCheck_) main.cancel(std::exchange(connectCheck_, 0));
    if (delay == Duration::zero()) {
        checkConnect();
        return;
    }
    connectCheck_ = main.postAfter(delay, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->reCheckConnect(RunLoop::main().currentTimer());
    });
}

void SessionMaintainer::reCheckConnect(TimerId fired) {
    // A check that has been replaced or cancelled no longer matches the stored id, so it cannot
    // start a second series of checks.
    if (fired != connectCheck_) return;
    connectCheck_ = 0;
    checkConnect();
}

void SessionMaintainer::tryConnect() {
    try {
        manager_->openConnection(ServiceAddress::kDefaultHost, port_);
    } catch (...) {
        // The next check opens another connection.
    }
}

Duration SessionMaintainer::reconnectDelay() const {
    // The first early end reconnects at once. The second waits one check interval, the third two,
    // the fourth four, up to kMaxReconnectDelay. The exponent stops at 8, which keeps the shift
    // small however long the series gets.
    if (shortConnections_ <= 1) return Duration::zero();
    const int doublings = std::min(shortConnections_ - 2, 8);
    return std::min<Duration>(kConnectCheckInterval * (1 << doublings), kMaxReconnectDelay);
}

// Sign-in guard ------------------------------------------------------------------------------------

void SessionMaintainer::checkLogin(bool force) {
    onMainLoop([force](SessionMaintainer& maintainer) {
        try {
            // A set guard means a sign-in was tried a short while ago, so an unforced call waits
            // for it to run out. `force` passes the guard but not the state: without a connection
            // there is no attempt.
            if ((!maintainer.loginGuard_ || force) && maintainer.state_ == SessionState::Connected) maintainer.tryLogin();
        } catch (...) {
            // The guard is armed below all the same, so a failing attempt is retried in 3 seconds.
        }
        // Armed even if no attempt was made, so the check comes round again. A guard that is
        // already running is kept and not extended.
        if (!maintainer.loginGuard_) {
            maintainer.loginGuard_ = RunLoop::main().postAfter(kLoginGuardInterval, [weak = maintainer.weak_from_this()] {
                if (const auto self = weak.lock()) self->resetCheckLogin(RunLoop::main().currentTimer());
            });
        }
    });
}

void SessionMaintainer::resetCheckLogin(TimerId fired) {
    // A timer of a guard disarmed meanwhile still ends its 3 seconds with the check.
    if (fired == loginGuard_) loginGuard_ = 0;
    // If a newer guard is running, the unforced check makes no attempt, so an outdated timer
    // cannot cause an extra sign-in.
    if (state_ == SessionState::Connected && SessionManager::getInstance()->getAllowAutoLogin()) checkLogin(false);
}

// Forgets the timer without cancelling it; it still fires and ends in resetCheckLogin().
void SessionMaintainer::disarmGuard() { loginGuard_ = 0; }

void SessionMaintainer::tryLogin() {
    if (!HVSettings::getInstance()->canAutoLogin()) {
        disarmGuard();
        return;
    }
    // Counts the attempts on one connection. With a limit of 3, the first three calls sign in and
    // the fourth sets the count back and opens a new connection instead. login() comes before the
    // increment, so a call that throws is not counted.
    if (loginCount_ < kMaxLoginAttempts) {
        SessionManager::getInstance()->login();
        ++loginCount_;
    } else {
        loginCount_ = 0;
        reconnectAndLogin();
    }
}

void SessionMaintainer::onConnectOrLoginError(const std::shared_ptr<const void>& context) {
    onMainLoop([context](SessionMaintainer& maintainer) {
        maintainer.disarmGuard();
        // The guard is cleared in any case, but an error without a token, or with one from before
        // a stop(), changes neither the state nor the shown status.
        if (!context || context != maintainer.currindentifier()) return;
        if (maintainer.state_ == SessionState::Online) maintainer.state_ = SessionState::Connected;
        HVSettings::getInstance()->updateStatusWithLoginError();
    });
}

// Heart-beat ---------------------------------------------------------------------------------------

void SessionMaintainer::sendHeartBeat() {
    // The count is the number of beats sent since the last answer. At the limit the connection is
    // taken for dead and closed; the state is left as it is, so onDisconnect() sees the end of a
    // live connection and reconnects.
    if (hearBeatCount_ >= kMaxHeartBeats) {
        hearBeatCount_ = 0;
        manager_->disconnectSocket();
        return;
    }
    // The first beat sets no retry. If it is still unanswered at the next one, the shorter retry
    // interval takes over. An answer sets the count to 0, so a retry already waiting sends one
    // more beat and then the series ends.
    if (hearBeatCount_ > 0) {
        heartBeatRetry_ = RunLoop::main().postAfter(kHeartBeatRetryInterval, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->sendHeartBeat();
        });
    }
    ++hearBeatCount_;
    ProtocolHeartBeat heartBeat;
    heartBeat.pack();
    manager_->writeData(heartBeat.packingData());
}

void SessionMaintainer::cancelHeartBeat() {
    RunLoop& main = RunLoop::main();
    if (heartBeat_) main.cancel(std::exchange(heartBeat_, 0));
    if (heartBeatRetry_) main.cancel(std::exchange(heartBeatRetry_, 0));
}

void SessionMaintainer::onHeartbeat() { hearBeatCount_ = 0; }

// Transitions --------------------------------------------------------------------------------------

void SessionMaintainer::onConnect() {
    // Without automatic connection a connection is not the maintainer's to sign in on; a retired
    // client keeps none.
    if (state_ == SessionState::Stopped) return;
    if (state_ == SessionState::Retired) {
        manager_->disconnectSocket();
        return;
    }
    // Set before the sign-in starts, so a login notification from this connection carries the new
    // number.
    connectionNumber_ = ++lastConnectionNumber;
    connectedAt_ = RunLoop::main().clock().now();
    if (connectCheck_) RunLoop::main().cancel(std::exchange(connectCheck_, 0));
    loginCount_ = 0;
    hearBeatCount_ = 0;
    state_ = SessionState::Connected;
    checkLogin(true);
    // Clears timers of an earlier connection, which would otherwise beat alongside the new one.
    cancelHeartBeat();
    heartBeat_ = RunLoop::main().scheduleRepeating(kHeartBeatInterval, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->sendHeartBeat();
    });
}

void SessionMaintainer::leaveConnection(SessionState next) {
    disarmGuard();
    cancelHeartBeat();
    loginCount_ = 0;
    hearBeatCount_ = 0;
    // Changed before the services are told, so they already find the new state if they ask.
    state_ = next;
    if (const auto services = SessionManager::services()) services->afterDisconnect();
}

void SessionMaintainer::onDisconnect(const Notification& notification) {
    // Reported before the state is looked at, so a failed attempt shows its reason too.
    if (const auto err = notification.userInfo().find("err"); err != notification.userInfo().end()) {
        reportConnectionFailure(std::any_cast<const Error&>(err->second));
    }
    const SessionState state = state_;
    // Only the end of a connection reconnects; a failed attempt leaves the check to its timer.
    if (state != SessionState::Connected && state != SessionState::Online) return;
    // A connection that lasted at least one heart-beat interval ends the series of short ones, and
    // the next reconnect is immediate.
    const bool lived = RunLoop::main().clock().now() - connectedAt_ >= kHeartBeatInterval;
    shortConnections_ = lived ? 0 : shortConnections_ + 1;
    leaveConnection(SessionState::Connecting);
    // Without a network no check is set; reachabilityChanged() reconnects when it returns.
    if (isNetworkReachable()) scheduleConnectCheck(reconnectDelay());
}

void SessionMaintainer::reportConnectionFailure(const Error& error) {
    // A socket error came back, so the network is up: the address and the reason, not "no network".
    HVSettings::getInstance()->updateStatusWithConnectionFailure(kConnectionFailureDesc +
                                                                 describeConnectionFailure(ServiceAddress::host(), port_, error));
}

void SessionMaintainer::onLogin(uint64_t connection) {
    // A sign-in noted on connection 4 is ignored once connection 5 has replaced it, because the
    // new connection still needs its own.
    if (state_ != SessionState::Connected || connection != connectionNumber_) return;
    loginCount_ = 0;
    state_ = SessionState::Online;
    HVSettings::getInstance()->updateSysStatusLoginSuccess();
}

void SessionMaintainer::onLogout() {
    // Signing out leaves the connection open, so the state falls back only to Connected.
    if (state_ == SessionState::Online) state_ = SessionState::Connected;
    disarmGuard();
    HVSettings::getInstance()->updateSysStatusLogout();
}

void SessionMaintainer::stop(SessionState next) {
    {
        // The new token comes first, so errors from work begun before the stop are ignored from
        // here on.
        std::lock_guard lock(identifierMutex_);
        identifier_ = std::make_shared<int>(0);
    }
    // The state must be left before the socket is closed: onDisconnect() would otherwise take the
    // close for a lost connection and reconnect.
    leaveConnection(next);
    if (connectCheck_) RunLoop::main().cancel(std::exchange(connectCheck_, 0));
    shortConnections_ = 0;
    HVSettings::getInstance()->updateSysStatusLogout();
    // Failed as closed before the connection's end fails its session's requests as unconnected.
    manager_->inValidAllTask();
    manager_->disconnectSocket();
}

bool SessionMaintainer::disConnect() {
    onMainLoop([](SessionMaintainer& maintainer) {
        // A retired client stays retired; a plain disconnect must not make it connectable again.
        maintainer.stop(maintainer.state_ == SessionState::Retired ? SessionState::Retired : SessionState::Stopped);
    });
    return false;
}

void SessionMaintainer::inActiveApp() {
    onMainLoop([](SessionMaintainer& maintainer) {
        // Makes a repeated retirement do nothing, so the announcement is posted once per
        // maintainer.
        if (maintainer.state_ == SessionState::Retired) return;
        maintainer.stop(SessionState::Retired);
        HVNotificationCenter::postNotificationName(kRetiredAnnouncement);
    });
}

void SessionMaintainer::reachabilityChanged(bool reachable) {
    onMainLoop([reachable](SessionMaintainer& maintainer) {
        if (!reachable) {
            // The state is not touched here; the end of the connection moves it to Connecting
            // through onDisconnect().
            maintainer.manager_->disconnectSocket();
            HVSettings::getInstance()->updateStatusWithLoginError();
            return;
        }
        // After a sign-out or a retirement the network coming back connects nothing.
        const SessionState state = maintainer.state_;
        // The monitor is asked again because the step may have been queued and the network lost
        // since.
        if (state == SessionState::Stopped || state == SessionState::Retired || !maintainer.isNetworkReachable()) return;
        if (!maintainer.isConnected()) {
            maintainer.reconnectAndLogin();
        } else if (state != SessionState::Online) {
            maintainer.checkLogin(true);
        }
    });
}

void SessionMaintainer::checkIsConnect(std::shared_ptr<MessageManagerDelegate> delegate, double seconds) {
    if (isOnline() || isConnected()) {
        delegate->onResponse(nullptr);
        return;
    }
    const auto wait = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    // The result is looked at once, when the wait is over; a connection made earlier is not
    // reported sooner. The strong reference keeps the maintainer alive until then, so the delegate
    // gets its answer.
    RunLoop::main().postAfter(wait, [self = shared_from_this(), delegate] {
        if (self->isOnline() || self->isConnected()) {
            delegate->onResponse(nullptr);
        } else {
            delegate->onError(Error{MessageManager::kErrorDomain, 0, MessageManager::kErrorTimeout});
        }
    });
}

}  // namespace quenta
