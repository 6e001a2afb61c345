#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Network/Session/SessionServices.h"
#include "Platform/Net/NetworkReachability.h"
#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::test {

// Reachability set by the test.
class FakeReachability : public NetworkReachability {
public:
    bool startNotifier(Observer observer) override {
        observer_ = std::move(observer);
        return true;
    }
    void stopNotifier() override { observer_ = nullptr; }
    bool isReachable() const override { return reachable_; }
    void set(bool reachable) {
        reachable_ = reachable;
        if (observer_) observer_(reachable);
    }

private:
    Observer observer_;
    bool reachable_ = true;
};

// The resource connection of the signed-in session, on the local service's port, with a network
// that stays reachable.
class LocalResourceSession : public ResourceSession {
public:
    explicit LocalResourceSession(uint16_t port) : port_(port) {}
    std::optional<std::string> currentSessionId() const override { return SessionManager::getInstance()->currentSessionId(); }
    bool isOnline() const override { return SessionMaintainer::getInstance()->isOnline(); }
    std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const override {
        return std::make_unique<FakeReachability>();
    }
    uint16_t servicePort() const override { return port_; }

private:
    uint16_t port_;
};

// The business services' start-up object, recording what the session asked of it.
class RecordingSessionServices : public SessionServices {
public:
    bool hasAfterLogin() override { return afterLoginDone; }
    void afterLogin() override {
        ++afterLogins;
        afterLoginDone = true;
    }
    void afterDisconnect() override { afterLoginDone = false; }

    std::atomic<bool> afterLoginDone{false};
    std::atomic<int> afterLogins{0};
};

// A local service with the desk's account, a signed-in-ready settings store and a maintainer on
// the shared message manager with a fake reachability. Status changes and sign-in announcements are
// recorded on the main loop.
class SessionFixture : public ManualClockTest {
protected:
    static constexpr const char* kMobile = "13912345678";
    static constexpr const char* kPassword = "s3cret";

    SessionFixture();
    ~SessionFixture() override;
    // Ends the session and stops the service while every member of the test is still alive: the
    // desks a derived fixture owns answer late requests until the service stops, and go only after.
    void TearDown() override;

    // Connects and waits for the sign-in announcement.
    void signIn();
    void waitFor(const std::function<bool()>& condition, const char* what);
    int64_t seconds() const;
    void advanceTo(int64_t second);

    // The sign-in requests received, one per sequence number, with the second of their first arrival.
    struct Attempt {
        uint16_t seq;
        int64_t second;
        uint64_t connection;
        nlohmann::json body;
    };
    std::vector<Attempt> signInAttempts() const;
    std::vector<int64_t> heartBeatSeconds() const;
    size_t framesOf(uint32_t command) const;

    TimePoint start = clock().now();
    service::LocalService service;
    service::SessionDesk desk{service};
    FakeReachability* reach = nullptr;  // owned by the maintainer
    std::shared_ptr<RecordingSessionServices> services = std::make_shared<RecordingSessionServices>();
    std::vector<int> statuses;  // each announced status that differs from the one before
    std::vector<nlohmann::json> announcements;  // "HVNOTIFY_LOGIN" user info
    size_t bytesReceived = 0;                    // chunks the client received ("heartbeat" posts)
    std::vector<int64_t> disconnectSeconds;      // when the main connection ended ("disconnect" posts)
};

}  // namespace quenta::test
