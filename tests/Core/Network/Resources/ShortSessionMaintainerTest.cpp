#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Network/Resources/ResourceFixture.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

using ShortSessionMaintainerTest = ResourceTest;

TEST_F(ShortSessionMaintainerTest, BindsOnceWithinTheWaitThenClosesWhenIdle) {
    auto& maintainer = *manager->maintainer();
    maintainer.bindSession();
    maintainer.bindSession();
    waitForBind();
    EXPECT_EQ(framesOf(3105), 1u);
    EXPECT_EQ(desk.bindCount(), 1u);
    EXPECT_EQ(service.connectionCount(), 1u);

    advance(119s);
    loop().runPending();
    EXPECT_TRUE(maintainer.isBinded());
    EXPECT_TRUE(maintainer.manager()->isConnected());
    advance(1s);
    loop().runPending();
    EXPECT_FALSE(maintainer.isBinded());
    ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == 0; }));

    // The next use connects and binds again.
    maintainer.bindSession();
    waitForBind();
    EXPECT_EQ(desk.bindCount(), 2u);
}

TEST_F(ShortSessionMaintainerTest, NetworkLostUnbindsAndClosesAtOnce) {
    auto& maintainer = *manager->maintainer();
    maintainer.bindSession();
    waitForBind();
    maintainer.reachabilityChanged(false);
    EXPECT_FALSE(maintainer.isBinded());
    ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == 0; }));
    maintainer.reachabilityChanged(true);
    loop().runPending();
    EXPECT_EQ(service.connectionCount(), 0u);
}

TEST_F(ShortSessionMaintainerTest, RefusedTokenLeavesItUnbound) {
    HVSettings::getInstance()->setSessionKey(Bytes(16, 0x01));  // not the key the service holds
    auto outcome = std::make_shared<Outcome>();
    manager->getImgWithResID("r", "1", callback(outcome));
    waitFor(outcome);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_EQ(framesOf(3105), 1u);
    EXPECT_FALSE(manager->maintainer()->isBinded());
    EXPECT_EQ(framesOf(8102), 0u);
}

TEST_F(ShortSessionMaintainerTest, UnreachableNetworkOpensNothingAndTheWorkFailsAfterTheWait) {
    session->setReachable(false);
    auto outcome = std::make_shared<Outcome>();
    manager->getImgWithResID("r", "1", callback(outcome));
    advance(29s);
    loop().runPending();
    EXPECT_TRUE(outcome->events.empty());
    advance(1s);
    waitFor(outcome);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"socket/timeout"});
    EXPECT_EQ(service.connectionCount(), 0u);
}

}  // namespace
}  // namespace quenta::test
