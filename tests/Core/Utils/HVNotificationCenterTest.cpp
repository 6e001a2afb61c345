/*
 * Checks how posted notifications reach observers: a post made on the main thread is delivered
 * before the call returns, while one from another thread waits in the main loop until the test
 * turns it. The fixture registers a callback that appends each delivered name to a list, and the
 * tests compare that list, so loss, duplicates and wrong order would all show. The last test
 * follows one notification and its status through copying, queueing and archiving.
 */
#include "Core/Utils/HVNotificationCenter.h"

#include <thread>
#include <vector>

#include "Core/Utils/HVNotification.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class HVNotificationCenterTest : public test::ManualClockTest {
protected:
    void observe(const std::string& name) {
        // The fixture's address is the observer key, which is what lets a test drop one name or
        // everything with removeObserver(this, ...).
        HVNotificationCenter::addObserver(
            this,
            [this](const Notification& n) {
                received.push_back(n.name());
                // Once false the flag stays false, so a single delivery off the main thread is
                // enough to fail the test.
                onMainThread = onMainThread && RunLoop::isMainThread();
            },
            name);
    }
    std::vector<std::string> received;
    bool onMainThread = true;
};

TEST_F(HVNotificationCenterTest, PostOnTheMainThreadIsDeliveredBeforeItReturns) {
    observe("HVNOTIFY_LOGIN");
    HVNotificationCenter::postNotificationName("HVNOTIFY_LOGIN");
    EXPECT_EQ(received, std::vector<std::string>{"HVNOTIFY_LOGIN"});
    bool ran = false;
    HVNotificationCenter::performBlockOnMainThead([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(HVNotificationCenterTest, BackgroundPostsArriveOnTheMainLoopInOrderAfterTheCurrentTask) {
    // An empty name subscribes to every notification, so N0 to N49 all arrive through this one
    // registration.
    observe("");
    loop().post([&] {
        std::thread poster([] {
            for (int i = 0; i < 50; ++i) HVNotificationCenter::postNotificationName("N" + std::to_string(i));
        });
        // Joining inside the loop's own task means all 50 posts are made while the loop is still
        // busy.
        poster.join();
        EXPECT_TRUE(received.empty());  // the current task finishes first
    });
    loop().runUntil([&] { return received.size() == 50; });
    ASSERT_EQ(received.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(received[i], "N" + std::to_string(i));
    EXPECT_TRUE(onMainThread);
}

TEST_F(HVNotificationCenterTest, EmptyNamesAreDroppedAndUnknownRemovalsAreHarmless) {
    observe("");
    HVNotificationCenter::postNotificationName("");
    HVNotificationCenter::postNotification(HVNotification());
    // This key was never registered; the fixture's own registration must survive the call.
    HVNotificationCenter::removeObserver(&received);
    HVNotificationCenter::postNotificationName("HVNOTIFY_NOBODY_LISTENS_FOR_THIS");
    EXPECT_EQ(received, std::vector<std::string>{"HVNOTIFY_NOBODY_LISTENS_FOR_THIS"});
}

TEST_F(HVNotificationCenterTest, RemovedObserversMissPostsThatWereAlreadyQueued) {
    observe("HVNOTIFY_SYS_STATUS");
    observe("HVNOTIFY_LOGIN");
    // Both posts are queued before the removal below, so a registration has to exist at delivery,
    // not just at posting.
    std::thread([] {
        HVNotificationCenter::postNotificationName("HVNOTIFY_SYS_STATUS");
        HVNotificationCenter::postNotificationName("HVNOTIFY_LOGIN");
    }).join();
    HVNotificationCenter::removeObserver(this, "HVNOTIFY_SYS_STATUS");
    loop().runPending();
    EXPECT_EQ(received, std::vector<std::string>{"HVNOTIFY_LOGIN"});

    HVNotificationCenter::removeObserver(this);
    HVNotificationCenter::postNotificationName("HVNOTIFY_LOGIN");
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(HVNotificationCenterTest, NotificationKeepsItsStatusThroughCopyQueueAndArchive) {
    HVNotification original("HVNOTIFY_LOGIN", std::string("sender"),
                            {{"stateCode", int64_t{3}}, {"stateDesc", std::string("密码错误")}, {"ok", true}});
    original.setStateCode(3);
    original.setStateDesc("密码错误");

    const HVNotification copy = original;
    EXPECT_EQ(copy.stateCode(), 3);
    EXPECT_EQ(copy.stateDesc(), "密码错误");

    int32_t deliveredCode = -1;
    HVNotificationCenter::addObserver(
        this,
        [&](const Notification& n) {
            // The callback gets the base type. If queueing sliced the object, the cast would fail
            // and the code would stay -1.
            if (auto* hv = dynamic_cast<const HVNotification*>(&n)) deliveredCode = hv->stateCode();
        },
        "HVNOTIFY_LOGIN");
    std::thread([&] { HVNotificationCenter::postNotification(original); }).join();
    loop().runPending();
    EXPECT_EQ(deliveredCode, 3);

    const auto restored = HVNotification::unarchive(original.archive());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->name(), "HVNOTIFY_LOGIN");
    EXPECT_EQ(std::any_cast<std::string>(restored->object()), "sender");
    // any_cast throws unless the type matches exactly, so the archive has to bring back int64_t
    // and not some other integer type.
    EXPECT_EQ(std::any_cast<int64_t>(restored->userInfo().at("stateCode")), 3);
    EXPECT_EQ(std::any_cast<bool>(restored->userInfo().at("ok")), true);
    EXPECT_EQ(restored->stateCode(), 3);
    EXPECT_EQ(restored->stateDesc(), "密码错误");
    EXPECT_FALSE(HVNotification::unarchive(toBytes("garbage")));
}

}  // namespace
}  // namespace quenta
