/*
 * Exercises the resource connection by itself: binding, closing when idle, losing the network and
 * binding by random number. Most tests drive a maintainer of their own and wait either for the
 * bound state or for its wake callback, which comes at the end of a bind attempt, successful or
 * not. Two tests go through the fixture's manager instead, to show what an attempt without a bind
 * means for queued work.
 */
#include <atomic>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Network/Resources/ResourceFixture.h"
#include "tools/local-service/SessionDesk.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

// A resource connection of its own whose every end of a bind attempt is counted on the main loop,
// so that a wait for a bind wakes when the attempt ends.
class ShortSessionMaintainerTest : public ResourceTest {
protected:
    void waitForBind() { ASSERT_TRUE(loop().runUntil([&] { return maintainer->isBinded(); })) << "no bind"; }
    // The count runs on through the whole test, so callers pass the total expected so far and not
    // the number of new wakes.
    void waitForWakes(int count) {
        ASSERT_TRUE(loop().runUntil([&] { return wakes->load() >= count; })) << "wakes " << count;
    }
    // Later frames overwrite earlier ones, so the newest body wins; without a matching frame the
    // result is a null value. Heartbeats are skipped before their packet is looked at.
    nlohmann::json lastBody(uint32_t command) const {
        nlohmann::json body;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) body = frame.packet.body;
        }
        return body;
    }

    // Shared with the queued blocks, so a wake that runs after the test object is gone still has a
    // counter to raise. It must be declared before the maintainer, whose initializer copies it.
    std::shared_ptr<std::atomic<int>> wakes = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<ShortSessionMaintainer> maintainer =
        ShortSessionMaintainer::create(session, [wakes = wakes] { Dispatch::async_main([wakes] { ++*wakes; }); });
};

TEST_F(ShortSessionMaintainerTest, BindsOnceWithinTheWaitThenClosesWhenIdle) {
    maintainer->bindSession();
    // Joins the attempt already under way, hence one frame and one connection below.
    maintainer->bindSession();
    waitForBind();
    EXPECT_EQ(framesOf(3105), 1u);
    EXPECT_EQ(desk.bindCount(), 1u);
    EXPECT_EQ(service.connectionCount(), 1u);

    // The idle close falls due at 120 seconds: still bound at 119, closed one second later.
    advance(119s);
    EXPECT_TRUE(maintainer->isBinded());
    EXPECT_TRUE(maintainer->manager()->isConnected());
    advance(1s);
    EXPECT_FALSE(maintainer->isBinded());
    ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == 0; }));

    // The next use connects and binds again.
    maintainer->bindSession();
    waitForBind();
    EXPECT_EQ(desk.bindCount(), 2u);
}

TEST_F(ShortSessionMaintainerTest, NetworkLostUnbindsAndClosesAtOnce) {
    maintainer->bindSession();
    waitForBind();
    session->setReachable(false);  // heard through the maintainer's own monitor
    // Read without running the loop, so the monitor's report must unbind within setReachable()
    // itself.
    EXPECT_FALSE(maintainer->isBinded());
    ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == 0; }));
    // A returning network alone reopens nothing; the next use has to ask for a bind.
    session->setReachable(true);
    loop().runPending();
    EXPECT_EQ(service.connectionCount(), 0u);
}

TEST_F(ShortSessionMaintainerTest, BindsByRandomNumberEncryptedUnderTheSignInKey) {
    const Bytes digest = service::SessionDesk::passwordDigest("s3cret");
    auto settings = HVSettings::getInstance();
    settings->setLoginMobileNumber("13912345678");
    ASSERT_TRUE(settings->setPwdMD5(digest));
    settings->setSessionKey(Bytes(16, 0x01));  // the token bind sent on connecting is refused
    // The service's key comes from the sign-in random and the password digest. The client must
    // arrive at the same key from its stored settings, so a different random makes the bind fail.
    sessions.addSession("session-1", "13912345678", service::SessionDesk::sessionKey("sign-in random", digest));
    maintainer->connect();
    waitForWakes(1);
    ASSERT_FALSE(maintainer->isBinded());

    struct Case {
        const char* name;
        const char* loginRandom;
        bool serviceRefusesRandom;
        bool bound;
    };
    // Starts at 1 because the refused token bind has already woken once.
    int expectedWakes = 1;
    // The order matters: the third case is still bound only because the second succeeded. There
    // the random number is refused, so no 3105 follows and the existing bind stays.
    for (const Case& c : {Case{"another sign-in random", "another", false, false},
                          Case{"the sign-in random", "sign-in random", false, true},
                          Case{"random refused: no bind sent, still bound", "sign-in random", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.serviceRefusesRandom) service.on(7101, service::Script::answerState(9, "busy"));
        settings->setLoginRandom(c.loginRandom);
        const size_t binds = framesOf(3105);
        maintainer->getInstantRandom();
        waitForWakes(++expectedWakes);
        EXPECT_EQ(maintainer->isBinded(), c.bound);
        EXPECT_EQ(lastBody(7101)["loginName"], "13912345678");
        EXPECT_EQ(framesOf(3105), binds + (c.serviceRefusesRandom ? 0 : 1));
    }
    const nlohmann::json bind = lastBody(3105);
    EXPECT_EQ(bind["sessionId"], "session-1");
    EXPECT_EQ(bind["timestamp"], 0);
    EXPECT_FALSE(bind.contains("authToken"));
    // Three binds were sent, by token, with the wrong random and with the right one, but the desk
    // counts only the accepted one.
    EXPECT_EQ(desk.bindCount(), 1u);
    EXPECT_EQ(service.connectionCount(), 1u);
}

TEST_F(ShortSessionMaintainerTest, BindWithoutSessionSendsNothingAndWakesAtOnce) {
    session->setSessionId(std::nullopt);
    maintainer->bindSessionWithToken();
    maintainer->getInstantRandom();
    // One wake for each of the two calls, with the clock standing still.
    waitForWakes(2);
    EXPECT_EQ(service.receivedCount(), 0u);
    EXPECT_FALSE(maintainer->isBinded());
}

TEST_F(ShortSessionMaintainerTest, RefusedTokenLeavesItUnbound) {
    HVSettings::getInstance()->setSessionKey(Bytes(16, 0x01));  // not the key the service holds
    auto outcome = std::make_shared<Outcome>();
    manager->getImgWithResID("r", "1", recordingCallback(outcome));
    // A refusal ends the wait early: the work fails without any advance(), yet with the same
    // reason as a real timeout.
    waitFor(outcome);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_EQ(framesOf(3105), 1u);
    EXPECT_FALSE(manager->maintainer()->isBinded());
    EXPECT_EQ(framesOf(8102), 0u);
}

TEST_F(ShortSessionMaintainerTest, UnreachableNetworkOpensNothingAndTheWorkFailsAfterTheWait) {
    session->setReachable(false);
    auto outcome = std::make_shared<Outcome>();
    manager->getImgWithResID("r", "1", recordingCallback(outcome));
    advance(29s);
    loop().runPending();
    EXPECT_TRUE(outcome->events.empty());
    // Completes the 30 seconds counted from the download call.
    advance(1s);
    waitFor(outcome);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_EQ(service.connectionCount(), 0u);
}

}  // namespace
}  // namespace quenta::test
