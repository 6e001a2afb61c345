#include "Core/Network/Session/SessionMaintainer.h"

#include <string>
#include <utility>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Network/Session/SessionServices.h"
#include "Core/Protocol/ProtocolHeartBeat.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/LinuxNetworkReachability.h"

namespace quenta {

namespace {
std::mutex instanceMutex;
std::shared_ptr<SessionMaintainer>& sharedInstance() {
    static std::shared_ptr<SessionMaintainer> instance;
    return instance;
}

void onMain(std::function<void()> task) {
    if (RunLoop::isMainThread()) {
        task();
    } else {
        RunLoop::main().post(std::move(task));
    }
}
}  // namespace

std::shared_ptr<SessionMaintainer> SessionMaintainer::getInstance() {
    std::lock_guard lock(instanceMutex);
    auto& instance = sharedInstance();
    if (!instance) {
        instance = create(MessageManager::getInstance(), MessageManager::configuredServicePort(),
                          std::make_unique<LinuxNetworkReachability>(MessageManager::configuredServiceHost()));
    }
    return instance;
}

void SessionMaintainer::setInstance(std::shared_ptr<SessionMaintainer> maintainer) {
    std::shared_ptr<SessionMaintainer> previous;
    std::lock_guard lock(instanceMutex);
    previous = std::exchange(sharedInstance(), std::move(maintainer));
}

void SessionMaintainer::resetInstance() { setInstance(nullptr); }

std::shared_ptr<SessionMaintainer> SessionMaintainer::create(std::shared_ptr<MessageManager> manager, uint16_t port,
                                                             std::unique_ptr<NetworkReachability> reach) {
    std::shared_ptr<SessionMaintainer> maintainer(new SessionMaintainer(std::move(manager), port, std::move(reach)));
    maintainer->observe();
    return maintainer;
}

SessionMaintainer::SessionMaintainer(std::shared_ptr<MessageManager> manager, uint16_t port,
                                     std::unique_ptr<NetworkReachability> reach)
    : manager_(std::move(manager)), port_(port), reach_(std::move(reach)), identifier_(std::make_shared<int>(0)) {}

SessionMaintainer::~SessionMaintainer() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (reach_) reach_->stopNotifier();
    RunLoop& main = RunLoop::main();
    for (TimerId timer : {heartBeat_, heartBeatRetry_, reCheckTask_}) {
        if (timer) main.cancel(timer);
    }
}

void SessionMaintainer::observe() {
    auto& center = NotificationCenter::defaultCenter();
    const std::weak_ptr<SessionMaintainer> weak = weak_from_this();
    const MessageManager* manager = manager_.get();
    auto fromManager = [manager](const Notification& notification) {
        const auto* object = std::any_cast<MessageManager*>(&notification.object());
        return object && *object == manager;
    };
    center.addObserver(this, MessageManager::kConnectNotification, [weak, fromManager](const Notification& n) {
        if (const auto self = weak.lock(); self && fromManager(n)) self->onConnect();
    });
    center.addObserver(this, MessageManager::kDisconnectNotification, [weak, fromManager](const Notification& n) {
        if (const auto self = weak.lock(); self && fromManager(n)) self->onDisconnect(n);
    });
    center.addObserver(this, MessageManager::kHeartbeatNotification, [weak, fromManager](const Notification& n) {
        if (const auto self = weak.lock(); self && fromManager(n)) self->onHeartbeat();
    });
    center.addObserver(this, SessionManager::kLoginNotification, [weak](const Notification&) {
        if (const auto self = weak.lock()) self->onLogin();
    });
    center.addObserver(this, SessionManager::kLogoutNotification, [weak](const Notification&) {
        if (const auto self = weak.lock()) self->onLogout();
    });
    if (reach_) {
        reach_->startNotifier([weak](bool reachable) {
            if (const auto self = weak.lock()) self->reachabilityChanged(reachable);
        });
    }
}

bool SessionMaintainer::isOnline() const {
    std::lock_guard lock(mutex_);
    return isOnline_;
}

bool SessionMaintainer::isConnected() const { return manager_->isConnected(); }

std::shared_ptr<const void> SessionMaintainer::currindentifier() const {
    std::lock_guard lock(mutex_);
    return identifier_;
}

bool SessionMaintainer::isNetworkReachable() const { return !reach_ || reach_->isReachable(); }

bool SessionMaintainer::connect() {
    {
        std::lock_guard lock(mutex_);
        autoConnect_ = true;
        if (isOnline_) {
            HVSettings::getInstance()->updateSysStatusLoginSuccess();
            return true;
        }
    }
    if (isConnected()) return true;
    HVSettings::getInstance()->updateStatusWithLogining();
    checkConnect();
    return false;
}

void SessionMaintainer::connectAndLogin() {
    if (connect()) checkLogin(true);
}

void SessionMaintainer::reconnectAndLogin() {
    manager_->disconnectSocket();
    connectAndLogin();
}

bool SessionMaintainer::disConnect() {
    {
        std::lock_guard lock(mutex_);
        identifier_ = std::make_shared<int>(0);
        autoConnect_ = false;
        isOnline_ = false;
        if (reCheckTask_) RunLoop::main().cancel(std::exchange(reCheckTask_, 0));
    }
    HVSettings::getInstance()->updateSysStatusLogout();
    manager_->disconnectSocket();
    manager_->inValidAllTask();
    return false;
}

void SessionMaintainer::checkIsConnect(std::shared_ptr<MessageManagerDelegate> delegate, double seconds) {
    if (isOnline() || isConnected()) {
        delegate->onResponse(nullptr);
        return;
    }
    const auto wait = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    RunLoop::main().postAfter(wait, [self = shared_from_this(), delegate] {
        if (self->isOnline() || self->isConnected()) {
            delegate->onResponse(nullptr);
        } else {
            delegate->onError(Error{MessageManager::kErrorDomain, 0, MessageManager::kErrorTimeout});
        }
    });
}

void SessionMaintainer::checkLogin(bool force) {
    std::lock_guard lock(mutex_);
    try {
        if ((!isCheckingLogin_ || force) && isConnected() && !isOnline_) tryLogin();
    } catch (...) {
        // The guard is armed below all the same, so a failing attempt is retried in 3 seconds.
    }
    if (!isCheckingLogin_) {
        isCheckingLogin_ = true;
        RunLoop::main().postAfter(kLoginGuardInterval, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->resetCheckLogin();
        });
    }
}

void SessionMaintainer::resetCheckLogin() {
    std::lock_guard lock(mutex_);
    isCheckingLogin_ = false;
    if (isConnected() && !isOnline_ && SessionManager::getInstance()->getAllowAutoLogin()) checkLogin(false);
}

void SessionMaintainer::disarmGuard() {
    std::lock_guard lock(mutex_);
    isCheckingLogin_ = false;
}

void SessionMaintainer::tryLogin() {
    std::lock_guard lock(mutex_);
    if (!HVSettings::getInstance()->canAutoLogin()) {
        isCheckingLogin_ = false;
        return;
    }
    if (loginCount_ < kMaxLoginAttempts) {
        SessionManager::getInstance()->login();
        ++loginCount_;
    } else {
        loginCount_ = 0;
        reconnectAndLogin();
    }
}

void SessionMaintainer::checkConnect() {
    // Without a network no connection is opened; the check goes on and connects once it is back.
    if (!isNetworkReachable()) {
        onConnectOrLoginError(currindentifier());
    } else if (!isConnected()) {
        tryConnect();
    }
    if (!isConnected()) {
        onMain([weak = weak_from_this()] {
            const auto self = weak.lock();
            if (!self) return;
            std::lock_guard lock(self->mutex_);
            if (self->reCheckTask_) RunLoop::main().cancel(self->reCheckTask_);
            self->reCheckTask_ = RunLoop::main().postAfter(kConnectCheckInterval, [weak] {
                if (const auto self = weak.lock()) self->reCheckConnect(RunLoop::main().currentTimer());
            });
        });
    }
}

void SessionMaintainer::reCheckConnect(TimerId fired) {
    {
        std::lock_guard lock(mutex_);
        if (fired != reCheckTask_) return;
        reCheckTask_ = 0;
    }
    checkConnect();
}

void SessionMaintainer::tryConnect() {
    onMain([self = shared_from_this()] {
        try {
            self->manager_->openConnection(MessageManager::kDefaultServiceHost, self->port_);
        } catch (...) {
            // The next check opens another connection.
        }
    });
}

void SessionMaintainer::onConnect() {
    {
        std::lock_guard lock(mutex_);
        loginCount_ = 0;
    }
    checkLogin(true);
    std::lock_guard lock(mutex_);
    cancelHeartBeat();
    heartBeat_ = RunLoop::main().scheduleRepeating(kHeartBeatInterval, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->sendHeartBeat();
    });
}

void SessionMaintainer::cancelHeartBeat() {
    RunLoop& main = RunLoop::main();
    if (heartBeat_) main.cancel(std::exchange(heartBeat_, 0));
    if (heartBeatRetry_) main.cancel(std::exchange(heartBeatRetry_, 0));
}

void SessionMaintainer::sendHeartBeat() {
    std::unique_lock lock(mutex_);
    if (hearBeatCount_ < kMaxHeartBeats) {
        if (hearBeatCount_ > 0) {
            heartBeatRetry_ = RunLoop::main().postAfter(kHeartBeatRetryInterval, [weak = weak_from_this()] {
                if (const auto self = weak.lock()) self->sendHeartBeat();
            });
        }
        ++hearBeatCount_;
        lock.unlock();
        ProtocolHeartBeat heartBeat;
        heartBeat.pack();
        manager_->writeData(heartBeat.packingData());
    } else {
        hearBeatCount_ = 0;
        lock.unlock();
        manager_->disconnectSocket();
    }
}

void SessionMaintainer::onHeartbeat() {
    std::lock_guard lock(mutex_);
    hearBeatCount_ = 0;
}

void SessionMaintainer::onDisconnect(const Notification& notification) {
    if (notification.userInfo().count("err")) HVSettings::getInstance()->updateStatusWithLoginError();
    if (const auto services = SessionManager::services()) services->afterDisconnect();
    bool reconnect;
    {
        std::lock_guard lock(mutex_);
        isOnline_ = false;
        isCheckingLogin_ = false;
        loginCount_ = 0;
        hearBeatCount_ = 0;
        cancelHeartBeat();
        reconnect = autoConnect_;
    }
    if (reconnect && isNetworkReachable()) checkConnect();
}

void SessionMaintainer::onLogin() {
    {
        // Set at once, on the thread that applied the reply, so a second good reply sees it.
        std::lock_guard lock(mutex_);
        loginCount_ = 0;
        isOnline_ = true;
    }
    onMain([] { HVSettings::getInstance()->updateSysStatusLoginSuccess(); });
}

void SessionMaintainer::onLogout() {
    {
        std::lock_guard lock(mutex_);
        isOnline_ = false;
        isCheckingLogin_ = false;
    }
    onMain([] { HVSettings::getInstance()->updateSysStatusLogout(); });
}

void SessionMaintainer::onConnectOrLoginError(const std::shared_ptr<const void>& context) {
    std::lock_guard lock(mutex_);
    isCheckingLogin_ = false;
    if (context && context == identifier_) {
        isOnline_ = false;
        onMain([] { HVSettings::getInstance()->updateStatusWithLoginError(); });
    }
}

void SessionMaintainer::reachabilityChanged(bool reachable) {
    if (!reachable) {
        manager_->disconnectSocket();
        HVSettings::getInstance()->updateStatusWithLoginError();
        return;
    }
    {
        // After a sign-out the network coming back connects nothing.
        std::lock_guard lock(mutex_);
        if (!autoConnect_) return;
    }
    if (!isNetworkReachable()) return;
    if (!isConnected()) {
        reconnectAndLogin();
    } else if (!isOnline()) {
        checkLogin(true);
    }
}

}  // namespace quenta
