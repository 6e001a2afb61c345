/*
 * Tests startSync, which holds its caller until the request's work is answered, fails or runs out
 * of time. ScriptedWork takes the place of real work: its run only keeps the callback record, and
 * the test decides when to answer, fail or abandon it. Time comes from a manual clock, so a
 * timeout comes about only when a test advances it. Both kinds of caller are covered, the main
 * thread, whose loop has to keep turning, and other threads.
 */
#include <atomic>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "Core/Business/HVBaseRequest.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A request whose work sends nothing: the test answers through the kept callback record.
// Plays the connection: holds the work's callback record until it hands over an outcome, or lets
// go of it without one (the record keeps the request alive, as a pending request does).
class ScriptedWork : public HVBaseRequest {
public:
    // Valid only once started() is true, since the record is null before that. The exchange
    // empties the member before the call, which ends the cycle in which request and record keep
    // each other alive.
    void answer() { std::exchange(callBack_, nullptr)->onResponse(nullptr); }
    void fail(const std::string& reason) { std::exchange(callBack_, nullptr)->onError(Error{"socket", 0, reason}); }
    void abandon() { callBack_ = nullptr; }
    bool started() const { return started_.load(); }
    std::atomic<int> applied{0};

protected:
    void run(const CallBack& callBack) override {
        callBack_ = callBack;
        // Set after the record is stored: a thread that sees started() return true can then rely
        // on callBack_ being there.
        started_ = true;
    }
    void requestCallBack(const std::shared_ptr<ProtocolBase>&) override { ++applied; }

private:
    CallBack callBack_;
    std::atomic<bool> started_{false};
};

class HVBaseRequestTest : public test::ManualClockTest {
protected:
    ~HVBaseRequestTest() override { HVNotificationCenter::removeObserver(this); }
};

TEST_F(HVBaseRequestTest, StartSyncOnTheMainThreadKeepsTheLoopTurningAndTimesOut) {
    auto request = std::make_shared<ScriptedWork>();
    bool timerRan = false;
    int notifications = 0;
    HVNotificationCenter::addObserver(this, [&](const Notification&) { ++notifications; }, "HVNOTIFY_TEST");
    loop().postAfter(5s, [&] { timerRan = true; });
    std::thread([] { HVNotificationCenter::postNotificationName("HVNOTIFY_TEST"); }).join();
    const TimePoint started = clock().now();
    // Runs only if startSync turns the loop. A wait that merely blocked would never end, because
    // nothing else moves the clock; the same step of 10s also makes the 5s timer due.
    loop().post([&] { advance(10s); });

    request->startSync(10s);

    EXPECT_TRUE(timerRan);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(clock().now() - started, Duration(10s));
    EXPECT_EQ(request->getStatus(), -1);
    EXPECT_EQ(request->getDescr(), "timeout");

    // The work goes on: its late answer is still applied.
    settleBackgroundWork();
    ASSERT_TRUE(request->started());
    request->answer();
    EXPECT_EQ(request->applied.load(), 1);
    EXPECT_TRUE(request->isFinished());
    // The late answer is applied and finishes the request, but the timeout already reported stays
    // as its status.
    EXPECT_EQ(request->getStatus(), -1);
}

TEST_F(HVBaseRequestTest, StartSyncReturnsAsSoonAsTheAnswerIsApplied) {
    auto request = std::make_shared<ScriptedWork>();
    const TimePoint started = clock().now();
    std::thread answering([&] {
        while (!request->started()) std::this_thread::yield();
        request->answer();
    });
    request->startSync(60s);
    answering.join();
    // The clock has not moved, so it was the answer that ended the wait and not the 60s limit.
    EXPECT_EQ(clock().now(), started);
    EXPECT_EQ(request->getStatus(), 0);
    EXPECT_EQ(request->applied.load(), 1);
}

TEST_F(HVBaseRequestTest, StartSyncOffTheMainThreadWaitsOnTheProgramClock) {
    struct Case {
        const char* name;
        bool answers;
        int32_t status;
        const char* descr;
    };
    for (const Case& c : {Case{"answered", true, 0, ""}, Case{"refused", false, -1, "连接已关闭."},
                          Case{"timed out", false, -1, "timeout"}}) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<ScriptedWork>();
        std::atomic<bool> returned{false};
        std::thread waiter([&] {
            request->startSync(10s);
            returned = true;
        });
        while (!request->started()) std::this_thread::yield();
        // The expected description also picks the outcome: "timeout" advances the clock by the
        // full limit, other text is passed to fail() and must come back unchanged.
        if (c.answers) request->answer();
        else if (std::string(c.descr) != "timeout") request->fail(c.descr);
        else advance(10s);
        waiter.join();
        EXPECT_TRUE(returned);
        EXPECT_EQ(request->getStatus(), c.status);
        EXPECT_EQ(request->getDescr(), c.descr);
        request->abandon();  // the timed-out work is never answered
    }
}

}  // namespace
}  // namespace quenta
