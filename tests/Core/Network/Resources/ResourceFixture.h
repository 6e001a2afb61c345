#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Resources/ShortSessionMaintainer.h"
#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::test {

// A signed-in session as the sign-in leaves it, changeable by the test. Its reachability monitors
// report what setReachable() says, and hear its changes at once.
class TestSession : public ResourceSession {
public:
    std::optional<std::string> currentSessionId() const override;
    bool isOnline() const override;
    std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const override;
    uint16_t servicePort() const override { return port; }

    void setSessionId(std::optional<std::string> id);
    void setOnline(bool on);
    void setReachable(bool on);

    uint16_t port = 0;

    // The network as the test sets it, shared with the monitors.
    struct Network {
        std::mutex mutex;
        bool reachable = true;
        std::map<const void*, std::function<void(bool)>> observers;  // by monitor
    };

private:
    mutable std::mutex mutex_;
    std::optional<std::string> sessionId_ = "session-1";
    bool online_ = true;
    const std::shared_ptr<Network> network_ = std::make_shared<Network>();
};

// What reached one callback, in order, collected on the main loop: "reply", "<domain>/<reason>",
// and the progress reported.
struct Outcome {
    std::vector<std::string> events;
    std::vector<float> parts;
    std::shared_ptr<ProtocolBase> packet;
};

// A callback that records its outcome on the main loop (so a wait for it wakes).
std::shared_ptr<MessageManagerDelegate> recordingCallback(const std::shared_ptr<Outcome>& outcome);

// The local service with its resource desk, a signed-in session whose key the service knows, and a
// resource manager over it.
class ResourceTest : public ManualClockTest {
protected:
    ResourceTest();
    ~ResourceTest() override;

    // Waits until the outcome holds `count` events.
    void waitFor(const std::shared_ptr<Outcome>& outcome, size_t count = 1);
    size_t framesOf(uint32_t command) const;
    // Every regular file below the data folder, relative to it.
    std::vector<std::string> filesInHome() const;

    Bytes sessionKey = Bytes(16, 0x5a);
    service::LocalService service;
    service::SessionDesk sessions{service};
    service::ResourceDesk desk{service, sessions};
    std::shared_ptr<TestSession> session = std::make_shared<TestSession>();
    std::shared_ptr<ResourceManager> manager;
};

// Bytes that differ from position to position.
Bytes patterned(size_t size, uint8_t seed = 1);

}  // namespace quenta::test
