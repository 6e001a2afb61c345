/*
 * Downloads resources from a local service over the session that the main connection signed in,
 * once through a manager given its session and once through the shared manager that has to find
 * it. The fixture stores the account but does not connect, so each test decides when the sign-in
 * happens. From then on a request goes from the manager over a second connection, bound to the
 * signed-in session, to the resource desk's store, and its result returns as a recorded outcome.
 * The tests wait by turning the main loop until a condition holds.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/ShortSessionMaintainer.h"
#include "Core/Network/Resources/SignedInSession.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Network/Resources/ResourceFixture.h"
#include "tests/support/AlwaysReachable.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::test {
namespace {

// The local service with its sign-in and resource desks joined as in the service program, and the
// shared session objects of the main connection on it.
class SignedInSessionTest : public ManualClockTest {
protected:
    static constexpr const char* kMobile = "13912345678";

    SignedInSessionTest() {
        service.start();
        accounts.addAccount(kMobile, "s3cret");
        // The name and password match the account added above; the session still has no id until a
        // test calls connect().
        EXPECT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, "s3cret"));
        SessionMaintainer::setInstance(SessionMaintainer::create(
            MessageManager::getInstance(), service.port(), std::make_unique<test::AlwaysReachable>()));
    }
    ~SignedInSessionTest() override {
        // This body runs before the members are destroyed, so the desks still exist while the
        // connection closes, the service stops and queued work drains.
        SessionMaintainer::getInstance()->disConnect();
        service.stop();
        Dispatch::drain();
    }

    // The desks hold on to the members declared before them, so this order must stay.
    service::LocalService service;
    service::SessionDesk accounts{service};
    service::ResourceDesk resources{service, accounts};
};

// Points the configured service port at the local service for the life of the object.
class ServicePortSetting {
public:
    // The final 1 lets setenv replace a value that is already set.
    explicit ServicePortSetting(uint16_t port) { ::setenv(kVariable, std::to_string(port).c_str(), 1); }
    ~ServicePortSetting() { ::unsetenv(kVariable); }

private:
    static constexpr const char* kVariable = "QUENTA_SERVICE_PORT";
};

TEST_F(SignedInSessionTest, ResourceManagerOverTheSignedInSessionBindsAndDownloads) {
    auto session = std::make_shared<SignedInSession>(service.port());
    EXPECT_FALSE(session->currentSessionId());
    EXPECT_FALSE(session->isOnline());
    SessionMaintainer::getInstance()->connect();
    // The session was made before the connection, so it must follow the shared maintainer's state
    // to turn online here.
    ASSERT_TRUE(loop().runUntil([&] { return session->isOnline(); }));
    ASSERT_EQ(accounts.sessions().size(), 1u);
    EXPECT_EQ(session->currentSessionId(), accounts.sessions()[0].sessionId);

    resources.store().put("pic", {std::make_shared<const Bytes>(Bytes{3, 1, 4}), "image/png", std::nullopt});
    auto manager = ResourceManager::create(session);
    auto outcome = std::make_shared<Outcome>();
    manager->getImgWithResID("pic", "1", recordingCallback(outcome));
    ASSERT_TRUE(loop().runUntil([&] { return !outcome->events.empty(); }));
    EXPECT_EQ(outcome->events, std::vector<std::string>{"reply"});
    std::ifstream file(CoreUtils::getNormalImgWithResID("pic"), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), (Bytes{3, 1, 4}));
    EXPECT_EQ(resources.bindCount(), 1u);
    // One connection is the main one, the other carries the resources.
    EXPECT_EQ(service.connectionCount(), 2u);

    // The resource connection watches the network towards the service host (loopback here).
    EXPECT_TRUE(session->makeReachabilityMonitor()->isReachable());
}

TEST_F(SignedInSessionTest, SharedManagerWithoutAGivenSessionServesTheSignedInOne) {
    ServicePortSetting port(service.port());
    // Both calls come before getInstance(), so the manager is made afresh with no session given.
    ResourceManager::setSession(nullptr);
    ResourceManager::resetInstance();
    auto shared = ResourceManager::getInstance();

    // Before the sign-in: error outcomes.
    auto info = std::make_shared<Outcome>();
    shared->getResouceInfo("pic", recordingCallback(info));
    auto download = std::make_shared<Outcome>();
    shared->getImgWithResID("pic", "1", recordingCallback(download));
    ASSERT_TRUE(loop().runUntil([&] { return !info->events.empty() && !download->events.empty(); }));
    EXPECT_EQ(info->events, std::vector<std::string>{"socket/null sessionid"});
    EXPECT_EQ(download->events, std::vector<std::string>{"socket/timeout"});
    advance(ShortSessionMaintainer::kBindWait);  // the bind attempt of that download ends

    SessionMaintainer::getInstance()->connect();
    ASSERT_TRUE(loop().runUntil([&] { return SessionMaintainer::getInstance()->isOnline(); }));
    resources.store().put("pic", {std::make_shared<const Bytes>(Bytes{2, 7}), "image/png", std::nullopt});
    auto signedIn = std::make_shared<Outcome>();
    shared->getImgWithResID("pic", "1", recordingCallback(signedIn));
    ASSERT_TRUE(loop().runUntil([&] { return !signedIn->events.empty(); }));
    EXPECT_EQ(signedIn->events, std::vector<std::string>{"reply"});
    // Only the download after the sign-in reached the desk as a bind.
    EXPECT_EQ(resources.bindCount(), 1u);
    // The local reference goes first, or it would keep the manager alive past the reset.
    shared.reset();
    ResourceManager::resetInstance();
}

}  // namespace
}  // namespace quenta::test
