#include <algorithm>

#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/RetiredClient.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Network/Session/SessionFixture.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

class SessionMaintainerTest : public test::SessionFixture {
protected:
    std::shared_ptr<SessionMaintainer> maintainer() { return SessionMaintainer::getInstance(); }
    void waitForSessions(size_t count) {
        waitFor([&] { return desk.sessions().size() >= count && maintainer()->isOnline(); }, "a sign-in");
    }
};

// Any bytes received reset the heart-beat count, so in the heart-beat timelines the update query that
// follows the sign-in goes unanswered: only heart-beats and their echoes cross the link.
TEST_F(SessionMaintainerTest, AnsweredHeartBeatsGoOutEveryMinute) {
    service.on(7102, service::Script::silent());
    signIn();
    for (int64_t second : {60, 120, 180}) {
        const size_t received = bytesReceived;
        advanceTo(second);
        waitFor([&] { return heartBeatSeconds().size() >= static_cast<size_t>(second / 60); }, "a heart-beat");
        waitFor([&] { return bytesReceived > received; }, "the echo");
    }
    advanceTo(185);
    loop().runPending();
    EXPECT_EQ(heartBeatSeconds(), (std::vector<int64_t>{60, 120, 180}));
    EXPECT_TRUE(maintainer()->isOnline());
}

TEST_F(SessionMaintainerTest, ASilentLinkIsDroppedAfterFourHeartBeats) {
    service.setHeartbeatEcho(false);
    service.on(7102, service::Script::silent());
    signIn();
    const std::vector<int64_t> expected = {60, 120, 125, 130};
    for (size_t i = 0; i < expected.size(); ++i) {
        advanceTo(expected[i]);
        waitFor([&] { return heartBeatSeconds().size() >= i + 1; }, "a heart-beat");
    }
    const uint64_t firstConnection = signInAttempts()[0].connection;
    advanceTo(134);
    EXPECT_TRUE(disconnectSeconds.empty());
    advanceTo(135);
    EXPECT_EQ(disconnectSeconds, (std::vector<int64_t>{135}));
    // A connection that lived this long is reopened at once and signed in on again.
    waitForSessions(2);
    EXPECT_EQ(seconds(), 135);
    EXPECT_NE(desk.sessions().back().connection, firstConnection);
    EXPECT_EQ(heartBeatSeconds(), expected);
}

// A service that ends every connection as soon as the client signs in: the first drop is reopened
// at once, the following ones after 5, 10, 20 and 40 seconds, then every minute; never in a loop.
TEST_F(SessionMaintainerTest, ConnectionsThatKeepDroppingAreReopenedOnAGrowingDelay) {
    service.on(3106, [&](const service::ReceivedFrame&) {
        service.dropConnections();
        return std::vector<service::ServiceReply>{};
    });
    maintainer()->connect();
    const std::vector<int64_t> expected = {0, 0, 5, 15, 35, 75, 135, 195};
    for (size_t i = 0; i < expected.size(); ++i) {
        advanceTo(expected[i]);
        waitFor([&] { return disconnectSeconds.size() >= i + 1; }, "a drop");
    }
    std::vector<int64_t> attempts;
    for (const auto& attempt : signInAttempts()) attempts.push_back(attempt.second);
    EXPECT_EQ(attempts, expected);
    EXPECT_EQ(disconnectSeconds, expected);
}

TEST_F(SessionMaintainerTest, ARetiredClientDisconnectsForGoodAndAnnouncesIt) {
    RetiredClient::reset();
    RetiredClient::setServiceDeactivation(maintainer());
    int retiredAnnouncements = 0;
    HVNotificationCenter::addObserver(this, [&](const Notification&) { ++retiredAnnouncements; },
                                      SessionMaintainer::kRetiredAnnouncement);
    signIn();
    service.on(5101, service::Script::retire({{"stateCode", 0}}));
    auto request = std::make_shared<ProtocolBase>();
    request->packageHeader().msgAction = 1;
    request->packageHeader().ptclModelType = 5101;
    request->pack();
    maintainer()->messageManager()->sendMessage(request, nullptr);
    waitFor([&] { return maintainer()->state() == SessionState::Retired; }, "the stop");
    waitFor([&] { return service.connectionCount() == 0; }, "the drop");
    EXPECT_EQ(retiredAnnouncements, 1);
    EXPECT_EQ(RetiredClient::alertsRequested(), 1u);
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), HVSettings::kStatusOffline);

    // Nothing connects again: not the check, not the network coming back, not a caller.
    EXPECT_FALSE(maintainer()->connect());
    reach->set(false);
    reach->set(true);
    for (int second : {5, 10, 60, 120}) advanceTo(second);
    loop().runPending();
    EXPECT_EQ(service.connectionCount(), 0u);
    EXPECT_EQ(desk.sessions().size(), 1u);
    EXPECT_EQ(maintainer()->state(), SessionState::Retired);
    RetiredClient::reset();
}

TEST_F(SessionMaintainerTest, LosingTheNetworkDropsAtOnceAndItsReturnSignsInAgain) {
    signIn();
    reach->set(false);
    EXPECT_FALSE(maintainer()->isConnected());
    waitFor([&] { return service.connectionCount() == 0; }, "the drop");
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), HVSettings::kStatusNetworkError);
    EXPECT_EQ(HVSettings::getInstance()->sysDesc(), "当前网络不可用");
    EXPECT_FALSE(maintainer()->isOnline());
    EXPECT_FALSE(services->afterLoginDone);
    advanceTo(30);
    loop().runPending();
    EXPECT_EQ(desk.sessions().size(), 1u);

    reach->set(true);
    waitForSessions(2);
    waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline; }, "status 2");
}

// With the network up, a service that goes away is named in the status with its address and the
// reason, first the closed connection, then each refused reconnection; never as "no network".
TEST_F(SessionMaintainerTest, ALostServiceIsNamedWithItsAddressAndTheReasonInTheStatus) {
    signIn();
    const std::string address = "127.0.0.1:" + std::to_string(service.port());
    service.stop();
    const auto described = [](const std::string& reason) {
        const std::string desc = HVSettings::getInstance()->sysDesc();
        return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusNetworkError && desc.find(reason) != std::string::npos;
    };
    waitFor([&] { return described(address + ": connection closed by the service"); }, "the closed connection named");
    EXPECT_EQ(HVSettings::getInstance()->sysDesc().rfind(SessionMaintainer::kConnectionFailureDesc, 0), 0u);
    // The first reconnection follows at once.
    waitFor([&] { return described(address + ": connection refused"); }, "the refused reconnection named");
}

TEST_F(SessionMaintainerTest, SignOutFailsPendingRequestsStopsReconnectingAndIgnoresLateCallbacks) {
    signIn();
    service.on(5101, service::Script::silent());
    service.on(3106, service::Script::silent());
    // A request awaiting its reply, and a sign-in attempt in flight.
    std::vector<std::string> outcomes;
    auto request = std::make_shared<ProtocolBase>();
    request->packageHeader().msgAction = 1;
    request->packageHeader().ptclModelType = 5101;
    request->setBody(nlohmann::json{{"n", 1}});
    request->pack();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        nullptr,
        [&](const Error& error, const std::any&) {
            Dispatch::async_main([&outcomes, text = error.description] { outcomes.push_back(text); });
        },
        [&](const std::shared_ptr<ProtocolBase>&, const std::any&) {
            Dispatch::async_main([&outcomes] { outcomes.push_back("reply"); });
        },
        std::any());
    maintainer()->messageManager()->sendMessage(request, delegate);
    SessionManager::getInstance()->login();
    waitFor([&] { return framesOf(5101) == 1 && signInAttempts().size() == 2; }, "both requests");

    SessionManager::getInstance()->logout();
    waitFor([&] { return framesOf(3103) == 1; }, "the sign-out");
    maintainer()->disConnect();
    waitFor([&] { return outcomes.size() == 1; }, "the outcome");
    EXPECT_EQ(outcomes, (std::vector<std::string>{MessageManager::kErrorClosed}));
    EXPECT_TRUE(desk.sessions()[0].signedOut);

    for (int second : {5, 10, 20, 30, 60}) advanceTo(second);
    loop().runPending();
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), HVSettings::kStatusOffline);
    EXPECT_FALSE(maintainer()->isConnected());
    waitFor([&] { return service.connectionCount() == 0; }, "the closed connection");
    EXPECT_EQ(signInAttempts().size(), 2u);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(SessionMaintainerTest, CheckIsConnectAnswersAtOnceOrAfterTheWait) {
    std::vector<std::string> answers;
    auto delegate = std::make_shared<MessageManagerDelegate>(
        nullptr, [&](const Error& error, const std::any&) { answers.push_back(error.description); },
        [&](const std::shared_ptr<ProtocolBase>&, const std::any&) { answers.push_back("connected"); }, std::any());
    maintainer()->checkIsConnect(delegate, 3);
    advanceTo(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"timeout"}));
    signIn();
    maintainer()->checkIsConnect(delegate, 3);
    EXPECT_EQ(answers, (std::vector<std::string>{"timeout", "connected"}));
}

// A faulty service: whatever it sends, nothing crashes; a frame over the size limits is skipped and
// the connection kept; a connection closed inside a frame is left, and the client reconnects on its
// schedule and signs in again.
TEST_F(SessionMaintainerTest, AServiceThatSendsBadInputIsSurvivedOrLeftAndSignedInToAgain) {
    struct Case {
        const char* what;
        bool drops;
        std::function<void(service::LocalService&)> fault;
    };
    const Bytes oversized = {0x7f, 0xff, 0xff, 0xff, 'H', 'A', 'L', 'V'};
    // A wrong magic and a body of junk under a header of our protocol version (a newer version
    // would retire the client).
    Bytes garbage = {0, 0, 0, 40, 'X', 'Y', 'Z', 'W', 0, 2};
    garbage.resize(44, 0xee);
    const Case cases[] = {
        {"garbage", false, [&](service::LocalService& s) { s.sendRaw(garbage); }},
        {"oversized frame", false, [&](service::LocalService& s) { s.sendRaw(oversized); }},
        {"closed inside a frame", true,
         [&](service::LocalService& s) {
             s.sendRaw({0, 0, 0, 60, 'H', 'A', 'L', 'V', 0, 2});
             s.dropConnections();
         }},
    };
    signIn();
    size_t sessions = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t received = service.receivedCount();
        c.fault(service);
        if (!c.drops) {
            // The connection still carries requests: the next heart-beat reaches the service.
            advance(60s);
            waitFor([&] { return service.receivedCount() > received; }, "the next frame");
            EXPECT_TRUE(maintainer()->isOnline());
            continue;
        }
        // The drop is followed at once by a new connection, or by the next 5-second check.
        for (int i = 0; i < 3 && desk.sessions().size() == sessions; ++i) {
            loop().runUntil([&] { return desk.sessions().size() > sessions; }, loop().clock().now());
            advance(5s);
        }
        waitForSessions(++sessions);
    }
}

TEST_F(SessionMaintainerTest, AReplyOfAnotherCommandIsNoSignIn) {
    bool first = true;
    service.on(3106, [&](const service::ReceivedFrame& request) {
        auto replies = desk.signIn(request);
        if (std::exchange(first, false)) replies[0].command = 3101;
        return replies;
    });
    maintainer()->connect();
    waitFor([&] { return desk.sessions().size() == 1; }, "the first reply");
    loop().runPending();
    EXPECT_FALSE(maintainer()->isOnline());
    EXPECT_TRUE(announcements.empty());
    advanceTo(3);
    waitForSessions(2);
    // The session of a later good reply, never the one the wrongly coded reply carried.
    EXPECT_NE(SessionManager::getInstance()->currentSessionId(), desk.sessions()[0].sessionId);
}

}  // namespace
}  // namespace quenta
