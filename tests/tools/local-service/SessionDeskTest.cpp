#include "tools/local-service/SessionDesk.h"

#include <gtest/gtest.h>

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
    // A token sign-in body with a random number of its own.
    static nlohmann::json signInBody(const std::string& random) {
        const uint64_t timestamp = 1796000000000;
        return {{"loginName", kMobile},
                {"random", random},
                {"timestamp", timestamp},
                {"authToken", SessionDesk::authToken(random, timestamp, SessionDesk::passwordDigest(kPassword))}};
    }
    // The answer to one request on `client` (the run loop runs while the service handles it).
    nlohmann::json ask(RawClient& client, uint16_t seq, uint32_t command, nlohmann::json body) {
        return answerTo(client, [&] { client.request(seq, command, body); });
    }
    nlohmann::json answerTo(RawClient& client, const std::function<void()>& send) {
        const size_t before = service.receivedCount();
        send();
        EXPECT_TRUE(loop().runUntil([&] { return service.receivedCount() > before; }));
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
