#include "tools/local-service/SessionDesk.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "Platform/Foundation/Clock.h"

#include "tests/support/TestEnvironment.h"
#include "tests/tools/local-service/RawClient.h"

namespace quenta::service {
namespace {

constexpr const char* kMobile = "13912345678";
constexpr const char* kPassword = "secret";

class SessionDeskTest : public test::ManualClockTest {
protected:
    SessionDeskTest() {
        desk.addAccount(kMobile, kPassword);
        service.start();
    }
    // A token sign-in body with a random number of its own, made at `timestamp` (now by default).
    static nlohmann::json signInBody(const std::string& random, std::optional<uint64_t> madeAt = std::nullopt) {
        const uint64_t timestamp = madeAt.value_or(Clock::current()->wallMillis());
        return {{"loginName", kMobile},
                {"random", random},
                {"timestamp", timestamp},
                {"authToken", SessionDesk::authToken(random, timestamp, SessionDesk::passwordDigest(kPassword))}};
    }
    // The answer to one request on `client` (the run loop runs while the service handles it), from
    // the test's service unless another is named.
    nlohmann::json ask(RawClient& client, uint16_t seq, uint32_t command, nlohmann::json body, LocalService* answering = nullptr) {
        return answerTo(client, [&] { client.request(seq, command, body); }, answering);
    }
    nlohmann::json answerTo(RawClient& client, const std::function<void()>& send, LocalService* answering = nullptr) {
        LocalService& from = answering ? *answering : service;
        const size_t before = from.receivedCount();
        send();
        EXPECT_TRUE(loop().runUntil([&] { return from.receivedCount() > before; }));
        const auto reply = client.next();
        return reply ? reply->body : nlohmann::json();
    }

    LocalService service;
    SessionDesk desk{service};
};

TEST_F(SessionDeskTest, ASignInTokenOpensOneSessionAndIsRefusedWhenReplayed) {
    RawClient client(service.port());
    const auto body = signInBody("0b1c");
    const auto first = ask(client, 1, 3106, body);
    ASSERT_EQ(first["stateCode"], 0);

    // The client's own resend of that request (same connection, same sequence number) is answered
    // alike, without a second session.
    EXPECT_EQ(ask(client, 1, 3106, body), first);
    EXPECT_EQ(desk.sessions().size(), 1u);

    // The token anywhere else is a replay.
    const nlohmann::json refused = {{"stateCode", SessionDesk::kStateBadToken}, {"stateDesc", SessionDesk::kBadTokenText}};
    EXPECT_EQ(ask(client, 2, 3106, body), refused);
    RawClient other(service.port());
    EXPECT_EQ(ask(other, 1, 3106, body), refused);
    EXPECT_EQ(desk.sessions().size(), 1u);

    // A fresh token signs in again.
    const auto fresh = ask(other, 2, 3106, signInBody("7d3e"));
    EXPECT_EQ(fresh["stateCode"], 0);
    EXPECT_NE(fresh["sessionId"], first["sessionId"]);
    EXPECT_EQ(desk.sessions().size(), 2u);
}

// A token's timestamp is the time of its making, within five minutes of the service's clock either
// way; a sign-in overheard before a restart is refused after it.
TEST_F(SessionDeskTest, ATokenFromAnotherTimeOrFromBeforeARestartIsRefused) {
    const nlohmann::json refused = {{"stateCode", SessionDesk::kStateBadToken}, {"stateDesc", SessionDesk::kBadTokenText}};
    advance(std::chrono::minutes(10));
    const uint64_t now = Clock::current()->wallMillis();
    constexpr uint64_t kFiveMinutes = 5 * 60 * 1000;
    const struct {
        const char* when;
        uint64_t timestamp;
        bool signsIn;
    } cases[] = {
        {"2001", 978307200000, false},
        {"just over five minutes ago", now - kFiveMinutes - 1, false},
        {"five minutes ago", now - kFiveMinutes, true},
        {"in five minutes", now + kFiveMinutes, true},
        {"in just over five minutes", now + kFiveMinutes + 1, false},
        {"past any time", UINT64_MAX, false},
    };
    RawClient client(service.port());
    uint16_t seq = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ++seq;
        const auto answer = ask(client, seq, 3106, signInBody("t" + std::to_string(seq), c.timestamp));
        if (c.signsIn) {
            EXPECT_EQ(answer["stateCode"], 0);
        } else {
            EXPECT_EQ(answer, refused);
        }
    }

    // The service started again a second later knows no token spent before: it takes none made before.
    const auto overheard = signInBody("before");
    ASSERT_EQ(ask(client, ++seq, 3106, overheard)["stateCode"], 0);
    service.stop();
    advance(std::chrono::seconds(1));
    LocalService restarted;
    SessionDesk restartedDesk{restarted};
    restartedDesk.addAccount(kMobile, kPassword);
    restarted.start();
    RawClient replaying(restarted.port());
    EXPECT_EQ(ask(replaying, 1, 3106, overheard, &restarted), refused);
    EXPECT_TRUE(restartedDesk.sessions().empty());
    EXPECT_EQ(ask(replaying, 2, 3106, signInBody("after"), &restarted)["stateCode"], 0);
}

TEST_F(SessionDeskTest, DeviceTokenReportsWithoutASignedInSessionAreRefused) {
    RawClient client(service.port());
    const nlohmann::json refused = {{"stateCode", SessionDesk::kStateNoSession}, {"stateDesc", SessionDesk::kNoSessionText}};
    EXPECT_EQ(ask(client, 1, 1106, {{"sessionId", "S1-" + std::string(kMobile)}, {"token", "ab"}}), refused);

    const std::string sessionId = ask(client, 2, 3106, signInBody("51"))["sessionId"];
    const nlohmann::json report = {{"sessionId", sessionId}, {"token", "ab"}, {"status", 1}, {"cert", 1}};
    EXPECT_EQ(ask(client, 3, 1106, report)["stateCode"], 0);
    EXPECT_EQ(desk.deviceTokenReports(), std::vector<nlohmann::json>{report});
}

TEST_F(SessionDeskTest, ADeeplyNestedDeviceTokenReportLeavesTheServiceRunning) {
    // Some 600 bytes that inflate to a document 300,000 levels deep.
    RawClient client(service.port());
    const Bytes frame = compressedRequest(1, 1106, std::string(300000, '[') + std::string(300000, ']'));
    EXPECT_EQ(answerTo(client, [&] { client.send(frame); })["stateCode"], SessionDesk::kStateNoSession);
    EXPECT_EQ(ask(client, 2, 3106, signInBody("62"))["stateCode"], 0);
    EXPECT_TRUE(desk.deviceTokenReports().empty());
    EXPECT_EQ(service.receivedFrames()[0].packet.command, 1106u);
}

}  // namespace
}  // namespace quenta::service
