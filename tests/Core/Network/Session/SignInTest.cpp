/*
 * Plays the client's sign-in against a scripted service and compares what the two sides end up
 * holding. The usual path is connect, a 3106 request with a token, the desk's verdict, an
 * announcement, and then the stored session id and key. Credentials and service scripts have to be
 * in place before connecting, because connecting sends the first attempt by itself. Retries are
 * brought about by advancing the fixture's time, and waitFor lets frames and callbacks arrive
 * before the checks. Statuses, announcements and frame counts come from the fixture, while the
 * settings and managers are singletons.
 */
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/CryptoFun.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "tests/Core/Network/Session/SessionFixture.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

using test::SessionFixture;
using service::SessionDesk;

class SignInTest : public SessionFixture {};

TEST_F(SignInTest, SignsInAfterConnectWithATokenTheServiceVerifies) {
    // Nine bytes, so the reported text further down has to show two full groups of four and a
    // short last one, "01020304 abcdef10 09". The token must be stored before signing in, because
    // its report follows the sign-in.
    HVSettings::getInstance()->setDeviceToken({1, 2, 3, 4, 0xab, 0xcd, 0xef, 0x10, 9});
    signIn();
    // The whole list is compared, so a repeated or additional status fails just as a wrong order
    // does.
    EXPECT_EQ(statuses, (std::vector<int>{HVSettings::kStatusLogining, HVSettings::kStatusOnline}));
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (nlohmann::json{{"stateCode", 0}, {"stateDesc", SessionDesk::kSignedInText}}));
    EXPECT_EQ(services->afterLogins, 1);

    // The token and key as the client's crypto computes them agree with the service's own.
    const auto attempts = signInAttempts();
    ASSERT_EQ(attempts.size(), 1u);
    const auto& body = attempts[0].body;
    // The random number and the time are read back from the recorded request, since the client
    // chose them for that attempt and the token can be recomputed only from the same values.
    const std::string random = body["random"];
    const uint64_t time = body["timestamp"];
    const Bytes digest = *HVSettings::getInstance()->pwdMD5();
    EXPECT_EQ(digest, SessionDesk::passwordDigest(kPassword));
    // The token covers the random number, the timestamp and the base64 text of the digest, joined
    // by semicolons in that order. It is computed once by the client's code and once by the
    // desk's, so a change of format on one side shows up here.
    const auto clientToken = EncryptUtils::getEncryptAuthToken(random + ";" + std::to_string(time) + ";" +
                                                               CryptoFun::base64EncodeData(digest));
    EXPECT_EQ(body["authToken"], *clientToken);
    EXPECT_EQ(*clientToken, SessionDesk::authToken(random, time, digest));
    EXPECT_EQ(body["loginName"], kMobile);

    const auto sessions = desk.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    // The key is held in two places, HVSettings and SessionManager, and both have to match the
    // desk's. The last check derives it anew from the password digest and the random number of the
    // request.
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), sessions[0].sessionId);
    EXPECT_EQ(HVSettings::getInstance()->sessionKey(), sessions[0].sessionKey);
    EXPECT_EQ(SessionManager::getInstance()->base64SessionKey(), sessions[0].sessionKey);
    EXPECT_EQ(*EncryptUtils::getSessionKeyForPassWord(digest, random), sessions[0].sessionKey);

    // The device token report and the update query follow.
    waitFor([&] { return !desk.deviceTokenReports().empty() && framesOf(7102) == 1; }, "1106 and 7102");
    EXPECT_EQ(desk.deviceTokenReports()[0],
              (nlohmann::json{{"sessionId", sessions[0].sessionId}, {"token", "01020304 abcdef10 09"}, {"status", 1}, {"cert", 1}}));
    EXPECT_FALSE(HVSettings::getInstance()->needUpdate());
}

TEST_F(SignInTest, NoDeviceTokenReportWithoutAStoredToken) {
    signIn();
    // An absence cannot be waited for. The update query also follows a sign-in, so its arrival is
    // used as the moment to count the reports.
    waitFor([&] { return framesOf(7102) == 1; }, "the update query");
    EXPECT_EQ(framesOf(1106), 0u);
}

TEST_F(SignInTest, AnOfferedUpdateIsStoredAndAnnounced) {
    // The package has to be set before signing in, because the query for it follows the sign-in
    // without a further call. An updateType of 1 makes the update a forced one.
    desk.setUpdatePackage(nlohmann::json{{"updateType", 1}, {"versionMajor", "2.0"}, {"versionMin", "1.5"},
                                         {"packageUrl", "https://example.com/p"}, {"packageDesc", "新功能"}});
    signIn();
    const auto settings = HVSettings::getInstance();
    waitFor([&] { return settings->needUpdate(); }, "the update");
    EXPECT_TRUE(settings->isForce());
    EXPECT_EQ(settings->updatePackageUrl(), "https://example.com/p");
    // The stored description is composed: the label with versionMajor "2.0", a blank line, the
    // packageDesc text and three line breaks. versionMin is not part of it and is kept in a field
    // of its own.
    EXPECT_EQ(settings->packageDesc(), "版本号V2.0\n\n新功能\n\n\n");
    EXPECT_EQ(settings->versionMin(), "1.5");
}

TEST_F(SignInTest, ARefusedSignInStopsTheRetriesUntilAForcedCheck) {
    // The wrong password still yields a token, but one computed over another digest, so the desk
    // answers with kStateBadToken.
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, "wrong"));
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return !announcements.empty(); }, "the refusal");
    EXPECT_EQ(announcements[0],
              (nlohmann::json{{"stateCode", SessionDesk::kStateBadToken}, {"stateDesc", SessionDesk::kBadTokenText}}));
    // The announcement and the status change are not assumed to come together, so the status gets
    // a wait of its own.
    waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusNetworkError; }, "status -1");
    EXPECT_FALSE(SessionManager::getInstance()->getAllowAutoLogin());
    // Steps through the four marks at which an unanswered sign-in would be sent again, as the next
    // test shows. Pending work is run before counting, so that a retry queued by the last step is
    // counted and not missed.
    for (int second : {3, 6, 9, 12}) advanceTo(second);
    loop().runPending();
    EXPECT_EQ(signInAttempts().size(), 1u);

    // The forced check goes out although automatic login is now disallowed. The password is still
    // wrong, so this attempt is refused and announced as well, which makes two attempts and two
    // announcements.
    SessionMaintainer::getInstance()->checkLogin(true);
    waitFor([&] { return announcements.size() == 2; }, "the forced attempt");
    EXPECT_EQ(signInAttempts().size(), 2u);
}

TEST_F(SignInTest, AnUnansweredSignInIsRetriedEveryThreeSecondsThenOnANewConnection) {
    service.on(3106, service::Script::silent());
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return signInAttempts().size() == 1; }, "the first attempt");
    // Moves one mark at a time and waits for the attempt before going on, so that each retry is
    // recorded at its own second. At 3 s the count must be 3 / 3 + 1 = 2, and at 12 s it must be
    // 5.
    for (int second : {3, 6, 9, 12}) {
        advanceTo(second);
        waitFor([&] { return signInAttempts().size() == static_cast<size_t>(second / 3 + 1); }, "an attempt");
    }
    const auto attempts = signInAttempts();
    ASSERT_EQ(attempts.size(), 5u);
    std::vector<int64_t> times;
    for (const auto& attempt : attempts) times.push_back(attempt.second);
    EXPECT_EQ(times, (std::vector<int64_t>{0, 3, 6, 9, 12}));
    // A retry is a newly built request, not the old one sent again: neighbouring attempts carry
    // different random numbers.
    for (size_t i = 1; i < attempts.size(); ++i) EXPECT_NE(attempts[i].body["random"], attempts[i - 1].body["random"]);
    // The limit of 4 leaves out the last attempt: those at 0, 3, 6 and 9 s share one connection,
    // and the one at 12 s comes on another.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(attempts[i].connection, attempts[0].connection);
    EXPECT_NE(attempts[4].connection, attempts[0].connection);
}

// A request belongs to the session it names, which the service binds to one connection: pending
// when that connection ends, it fails at once; named with an earlier session, it is never written
// on a later connection; named with the new connection's session, it waits unwritten for that
// connection's sign-in reply. A request that names no session goes out at once.
TEST_F(SignInTest, RequestsGoOutOnlyInTheSessionTheyNameAfterItsSignInReply) {
    std::map<uint32_t, std::string> outcomes;
    // Sends a bare request with the given command, naming the session or carrying an empty body,
    // and records how it ended: the error's description or "reply". Results are keyed by command,
    // so each request in this test needs a command of its own.
    const auto send = [&](uint32_t command, std::optional<std::string> session) {
        auto request = std::make_shared<ProtocolBase>();
        request->packageHeader().msgAction = 1;
        request->packageHeader().ptclModelType = command;
        request->setBody(session ? nlohmann::json{{"sessionId", *session}} : nlohmann::json::object());
        request->pack();
        auto delegate = std::make_shared<MessageManagerDelegate>(
            nullptr,
            [&outcomes, command](const Error& error, const std::any&) {
                // The text is copied into the task because the error reference may be gone by the
                // time the main queue runs it. The map is written there and not in the handler
                // itself.
                Dispatch::async_main([&outcomes, command, text = error.description] { outcomes[command] = text; });
            },
            [&outcomes, command](const std::shared_ptr<ProtocolBase>&, const std::any&) {
                Dispatch::async_main([&outcomes, command] { outcomes[command] = "reply"; });
            },
            std::any());
        SessionMaintainer::getInstance()->messageManager()->sendMessage(request, delegate);
    };
    constexpr uint32_t kPending = 9901, kEarlierSession = 9902, kNewSession = 9903, kNoSession = 9904;
    service.on(kPending, service::Script::silent());
    signIn();
    const std::string first = *SessionManager::getInstance()->currentSessionId();
    send(kPending, first);
    waitFor([&] { return framesOf(kPending) == 1; }, "the pending request");

    // The new script has to be installed before the drop, since the client reconnects and signs in
    // by itself. The delay of two seconds opens a stretch in which the new connection exists but
    // is not yet signed in.
    service.on(3106, service::Script::delayed(2s, [&](const service::ReceivedFrame& request) { return desk.signIn(request); }));
    service.dropConnections();
    waitFor([&] { return outcomes.count(kPending) == 1; }, "the pending request's end");
    EXPECT_EQ(outcomes[kPending], MessageManager::kErrorNotConnected);
    waitFor([&] { return signInAttempts().size() == 2; }, "the next connection's sign-in");

    const std::string next = "S2-" + std::string(kMobile);  // the desk's next session
    // The three requests are sent while the sign-in reply is still outstanding. The one without a
    // session finishes in that time, which gives a moment to check that the other two have not
    // been written.
    send(kEarlierSession, first);
    send(kNewSession, next);
    send(kNoSession, std::nullopt);
    waitFor([&] { return outcomes.count(kNoSession) == 1; }, "the request of no session");
    EXPECT_EQ(framesOf(kEarlierSession) + framesOf(kNewSession), 0u);

    // Two seconds release the sign-in reply, and the waiting requests are settled by it: the one
    // naming the first session fails, the one naming the next session is written and answered.
    advance(2s);
    waitFor([&] { return outcomes.size() == 4; }, "every outcome");
    EXPECT_EQ(outcomes[kEarlierSession], MessageManager::kErrorNotConnected);
    EXPECT_EQ(outcomes[kNewSession], "reply");
    ASSERT_EQ(desk.sessions().size(), 2u);
    EXPECT_EQ(desk.sessions()[1].sessionId, next);
    for (const auto& frame : service.receivedFrames()) {
        // Heartbeats are left out before the command is looked at. The frame must have travelled
        // on the connection that the second session is bound to.
        if (!frame.heartBeat && frame.packet.command == kNewSession) {
            EXPECT_EQ(frame.connection, desk.sessions()[1].connection);
        }
    }
    EXPECT_EQ(framesOf(kEarlierSession), 0u);
    // The count is still one, so the pending request was not sent again after the reconnect.
    EXPECT_EQ(framesOf(kPending), 1u);
}

TEST_F(SignInTest, OverlappingAttemptsKeepTheKeyOfTheAttemptWhoseReplyWon) {
    // The first attempt is answered at 4 s, after the second went out at 3 s; the second at 5 s.
    std::map<uint16_t, bool> answered;
    // Answers a sequence number once; a frame repeated under the same number gets an empty reply
    // list and opens no further session. The size of the map tells the requests apart: the first
    // is delayed by 4 s and the second by 2 s, so the replies come at 0 + 4 = 4 s and 3 + 2 = 5 s.
    service.on(3106, [&](const service::ReceivedFrame& request) {
        if (answered[request.packet.seq]) return std::vector<service::ServiceReply>{};
        answered[request.packet.seq] = true;
        auto replies = desk.signIn(request);
        replies[0].delay = answered.size() == 1 ? 4s : 2s;
        return replies;
    });
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return signInAttempts().size() == 1; }, "the first attempt");
    advanceTo(3);
    waitFor([&] { return signInAttempts().size() == 2; }, "the second attempt");
    advanceTo(4);
    waitFor([&] { return announcements.size() == 1; }, "the first reply");
    advanceTo(5);
    waitFor([&] { return announcements.size() == 2; }, "the second reply");

    const auto sessions = desk.sessions();
    ASSERT_EQ(sessions.size(), 2u);
    const std::string firstRandom = signInAttempts()[0].body["random"];
    // The expected key comes from the first attempt's random number. When that reply arrives the
    // client has already chosen a second number, so deriving the key from the latest one would
    // give a key the service does not share.
    EXPECT_EQ(sessions[0].sessionKey, SessionDesk::sessionKey(firstRandom, SessionDesk::passwordDigest(kPassword)));
    EXPECT_EQ(HVSettings::getInstance()->sessionKey(), sessions[0].sessionKey);
    EXPECT_EQ(SessionManager::getInstance()->base64SessionKey(), sessions[0].sessionKey);
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), sessions[0].sessionId);
    // Both replies were announced, but the work that follows a login ran once.
    EXPECT_EQ(services->afterLogins, 1);
}

// Replies whose status cannot be read fail like lost ones: nothing is signed in or announced, and
// the guard tries again until a reply says its success code.
TEST_F(SignInTest, OnlyAnExplicitSuccessCodeSignsIn) {
    // The last body is the nearest to a success: it has a session id and a description but no
    // stateCode, and must still not sign in.
    const nlohmann::json unreadable[] = {nullptr, "登录成功", nlohmann::json::array(), nlohmann::json::object(),
                                         {{"sessionId", "S9"}, {"stateDesc", "ok"}}};
    size_t answered = 0;
    // Each request takes the next unreadable body. After the fifth, the index equals the size of
    // the list and the desk answers in earnest.
    service.on(3106, [&](const service::ReceivedFrame& request) {
        if (answered == std::size(unreadable)) return desk.signIn(request);
        service::ServiceReply reply;
        reply.body = unreadable[answered++];
        return std::vector<service::ServiceReply>{reply};
    });
    SessionMaintainer::getInstance()->connect();
    for (size_t i = 0; i < std::size(unreadable); ++i) {
        SCOPED_TRACE(unreadable[i].dump());
        // Attempt i is due at 3 * i seconds, so the bodies are served at 0, 3, 6, 9 and 12 s and
        // the desk's success follows at 15 s.
        advanceTo(static_cast<int64_t>(3 * i));
        // Both conditions are needed: from the second round on, the status could still be the
        // failure of the round before, so the count has to show that a new attempt was made.
        waitFor([&] {
            return signInAttempts().size() == i + 1 &&
                   HVSettings::getInstance()->sysStatus() == HVSettings::kStatusNetworkError;
        }, "the failed attempt");
        EXPECT_FALSE(SessionMaintainer::getInstance()->isOnline());
        EXPECT_FALSE(SessionManager::getInstance()->currentSessionId());
        EXPECT_TRUE(announcements.empty());
    }
    advanceTo(static_cast<int64_t>(3 * std::size(unreadable)));
    waitFor([&] { return !announcements.empty() && SessionMaintainer::getInstance()->isOnline(); }, "the sign-in");
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), desk.sessions().at(0).sessionId);
}

// After a sign-out nothing goes out on the old session: it is gone before "logout" is heard.
TEST_F(SignInTest, ASignOutForgetsTheSession) {
    signIn();
    const std::string sessionId = desk.sessions().at(0).sessionId;
    // The starting text tells an observer that was not called from one that found no session,
    // which stores nullopt.
    std::optional<std::string> heardWithLogout = "not heard";
    NotificationCenter::defaultCenter().addObserver(this, SessionManager::kLogoutNotification, [&](const Notification&) {
        heardWithLogout = SessionManager::getInstance()->currentSessionId();
    });
    // The checks follow without a wait, so the notification has to be delivered inside this call,
    // and the id and both copies of the key have to be cleared by the time it returns.
    SessionManager::getInstance()->logout();
    EXPECT_EQ(heardWithLogout, std::nullopt);
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), std::nullopt);
    EXPECT_TRUE(SessionManager::getInstance()->base64SessionKey().empty());
    EXPECT_TRUE(HVSettings::getInstance()->sessionKey().empty());
    // The sign-out request still reaches the service although the client has already dropped the
    // id, and the desk marks the session as signed out.
    waitFor([&] { return framesOf(3103) == 1; }, "the sign-out");
    EXPECT_TRUE(desk.sessions().at(0).signedOut);
}

TEST_F(SignInTest, AChangeOfUserForgetsTheSession) {
    signIn();
    // A session belongs to the user who opened it, so naming another user clears the id and both
    // copies of the key at once, without waiting for the service.
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName("13800000000", "other"));
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), std::nullopt);
    EXPECT_TRUE(SessionManager::getInstance()->base64SessionKey().empty());
    EXPECT_TRUE(HVSettings::getInstance()->sessionKey().empty());
    // Coming back to the first user does not bring the old session back.
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, kPassword));
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), std::nullopt);
}

// The password sign-in, offered beside the automatic token sign-in (which is kept unanswered here).
TEST_F(SignInTest, APasswordSignInEncryptsTheDigestUnderTheServicesRandomNumber) {
    // With the token attempt unanswered, the session found below can come only from the password
    // path.
    service.on(3106, service::Script::silent());
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return signInAttempts().size() == 1; }, "the token attempt");
    // This one call starts the whole password path: the random number is fetched with 7101, and
    // the login follows without a further call from here.
    SessionManager::getInstance()->getRandom(kMobile);
    waitFor([&] { return !announcements.empty() && SessionMaintainer::getInstance()->isOnline(); },
            "the password sign-in");

    // The service accepted the digest encrypted under the random number it gave; both sides derived
    // the session key from that number.
    ASSERT_EQ(framesOf(7101), 1u);
    const std::string random = HVSettings::getInstance()->loginRandom();
    const auto sessions = desk.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].sessionKey, SessionDesk::sessionKey(random, SessionDesk::passwordDigest(kPassword)));
    EXPECT_EQ(HVSettings::getInstance()->sessionKey(), sessions[0].sessionKey);
    EXPECT_EQ(SessionManager::getInstance()->currentSessionId(), sessions[0].sessionId);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0]["stateCode"], 0);
}

TEST_F(SignInTest, ARefusedPasswordSignInStoresNoKeyAndStopsTheRetries) {
    service.on(3106, service::Script::silent());
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, "wrong"));
    // Taken after loginWithName, because a change of user clears the key by itself. What is tested
    // is that the refusal leaves the key as it stood.
    const Bytes keyBefore = HVSettings::getInstance()->sessionKey();
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return signInAttempts().size() == 1; }, "the token attempt");
    SessionManager::getInstance()->getRandom(kMobile);
    waitFor([&] { return !announcements.empty(); }, "the refusal");
    EXPECT_EQ(announcements[0],
              (nlohmann::json{{"stateCode", SessionDesk::kStateBadToken}, {"stateDesc", SessionDesk::kBadTokenText}}));
    waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusNetworkError; }, "status -1");
    EXPECT_FALSE(SessionManager::getInstance()->getAllowAutoLogin());
    EXPECT_FALSE(SessionMaintainer::getInstance()->isOnline());
    EXPECT_EQ(HVSettings::getInstance()->sessionKey(), keyBefore);
    EXPECT_TRUE(desk.sessions().empty());
}

}  // namespace
}  // namespace quenta
