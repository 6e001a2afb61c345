/*
 * Tests the loop that runs posted tasks and timers on one thread. Most tests use the fixture's
 * manual clock: they schedule work, call advance() and compare the recorded events with a whole
 * expected timeline, so no real time passes. Nested runUntil() calls must keep that same work
 * going while they wait. The tests with a steady clock build a loop of their own to check real
 * waiting, waking from other threads and waiting through an event source.
 */
#include "Platform/Foundation/RunLoop.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/SlowBuildFactor.h"
#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

class RunLoopTest : public test::ManualClockTest {
protected:
    // "label@seconds" for every event, so a whole timeline is one comparison.
    void record(const std::string& label) {
        // Whole seconds, with the rest cut off: an event 4000 ms after the start is recorded as
        // "repeat@4".
        events.push_back(label + "@" + std::to_string(toMillis(clock().now() - start) / 1000));
    }
    std::vector<std::string> events;
    // Taken when the fixture is built, so the times in the labels count from the start of the
    // test, whatever the clock shows then.
    TimePoint start = clock().now();
};

TEST_F(RunLoopTest, TimersFireInDeadlineOrderOnTheManualClock) {
    loop().postAfter(10s, [&] { record("oneShot"); });
    const TimerId repeating = loop().scheduleRepeating(4s, [&] { record("repeat"); });
    const TimerId cancelled = loop().postAfter(5s, [&] { record("cancelled"); });
    // Superseded: the old deadline is cancelled and a later one takes its place.
    TimerId superseded = loop().postAfter(3s, [&] { record("old"); });
    loop().cancel(superseded);
    superseded = loop().postAfter(7s, [&] { record("new"); });
    // Same deadline: insertion order.
    loop().postAfter(12s, [&] { record("tieA"); });
    // Equal deadlines fire in the order they were scheduled, here tieA before tieB.
    loop().postAfter(12s, [&] { record("tieB"); });
    EXPECT_TRUE(loop().cancel(cancelled));
    EXPECT_FALSE(loop().cancel(cancelled));  // twice is harmless

    // A timer that cancels another, and one that cancels the repeating timer from inside.
    const TimerId victim = loop().postAfter(9s, [&] { record("victim"); });
    // The victim is due one second after this timer, so it is still waiting when it is cancelled
    // and must not appear in the events.
    loop().postAfter(8s, [&] {
        record("killer");
        EXPECT_TRUE(loop().cancel(victim));
    });
    // Comes after the firing at 12 and before the one due at 16, so the repeating timer is seen
    // three times.
    loop().postAfter(13s, [&] { loop().cancel(repeating); });

    advance(20s);
    // The repeating timer is last at 8 and at 12 because it is scheduled anew after each firing.
    // Its turn for 8 is set at 4, later than the killer's, and its turn for 12 is set at 8, later
    // than both ties.
    EXPECT_EQ(events, (std::vector<std::string>{"repeat@4", "new@7", "killer@8", "repeat@8", "oneShot@10",
                                                "tieA@12", "tieB@12", "repeat@12"}));
    EXPECT_FALSE(loop().isScheduled(repeating));
    // The clock goes the full 20 seconds even though the last timer fires at 13.
    EXPECT_EQ(toMillis(clock().now() - start), 20000);
}

// A timer's captures may be the last owners of something whose destructor uses the loop (a
// screen popped during an animation): they must die outside the loop's lock, however the timer ends.
TEST_F(RunLoopTest, ATimersCapturesMayUseTheLoopAsTheyDie) {
    struct UsesTheLoopWhenGone {
        RunLoop& loop;
        std::vector<std::string>& gone;
        std::string name;
        ~UsesTheLoopWhenGone() {
            // Asking the loop a question is the use that matters here. The name is noted on the
            // way, so the order of the deaths can be compared.
            if (loop.isLoopThread()) gone.push_back(name);
        }
    };
    std::vector<std::string> gone;
    const auto capture = [&](const std::string& name) { return std::make_shared<UsesTheLoopWhenGone>(loop(), gone, name); };

    loop().postAfter(1s, [held = capture("fired")] {});
    // Cancelling drops the capture at once, before the clock moves, which is why "cancelled" comes
    // first in the list.
    loop().cancel(loop().postAfter(1s, [held = capture("cancelled")] {}));
    // Declared before it is assigned because the timer's own function needs the id, which is known
    // only once scheduling returns.
    TimerId repeating = 0;
    // The timer cancels itself while its function is running, so its capture has to last until
    // that call is over and be released afterwards.
    repeating = loop().scheduleRepeating(1s, [&, held = capture("cancelled while firing")] { loop().cancel(repeating); });
    advance(2s);
    EXPECT_EQ(gone, (std::vector<std::string>{"cancelled", "fired", "cancelled while firing"}));
}

TEST_F(RunLoopTest, TasksPostedByTimersRunBeforeLaterTimers) {
    loop().postAfter(1s, [&] {
        record("timer");
        // Posted at second 1, this runs at second 1 as well: the clock does not move to the next
        // timer while a task is waiting.
        loop().post([&] { record("posted"); });
    });
    loop().postAfter(2s, [&] { record("later"); });
    advance(5s);
    EXPECT_EQ(events, (std::vector<std::string>{"timer@1", "posted@1", "later@2"}));
}

TEST_F(RunLoopTest, CurrentTimerIdentifiesTheRunningTimer) {
    TimerId seen = 0;
    TimerId id = loop().postAfter(1s, [&] { seen = loop().currentTimer(); });
    advance(1s);
    EXPECT_EQ(seen, id);
    // Outside a timer the id is 0, so 0 can stand for no timer.
    EXPECT_EQ(loop().currentTimer(), 0u);
}

TEST_F(RunLoopTest, NestedRunUntilKeepsTimersAndTasksRunning) {
    bool answered = false;
    loop().post([&] {
        record("ask");
        loop().postAfter(3s, [&] {
            record("press");
            // The answer arrives through a posted task, so the nested wait must run timers and
            // tasks alike to see it.
            loop().post([&] { answered = true; });
        });
        // Returns true as soon as the condition holds, at second 3, without using up the 10
        // seconds allowed.
        EXPECT_TRUE(loop().runUntil([&] { return answered; }, clock().now() + 10s));
        record("answered");
    });
    loop().postAfter(1s, [&] { record("unrelated"); });
    advance(20s);
    // The unrelated timer fires during the nested wait, between the question and the answer, at
    // its own time.
    EXPECT_EQ(events, (std::vector<std::string>{"ask@0", "unrelated@1", "press@3", "answered@3"}));
}

TEST_F(RunLoopTest, NestedRunUntilReturnsAtItsDeadline) {
    loop().post([&] {
        // The condition never holds, so the wait ends at its deadline and false tells the caller
        // that it gave up.
        EXPECT_FALSE(loop().runUntil([] { return false; }, clock().now() + 10s));
        record("gaveUp");
    });
    loop().postAfter(15s, [&] { record("after"); });
    advance(20s);
    EXPECT_EQ(events, (std::vector<std::string>{"gaveUp@10", "after@15"}));
}

TEST_F(RunLoopTest, WorkFromOtherThreadsWakesTheLoop) {
    bool done = false;
    // The flag is a plain bool because the task that sets it runs on the loop's thread, the same
    // one that reads it.
    std::thread worker([&] { loop().post([&] { done = true; }); });
    EXPECT_TRUE(loop().runUntil([&] { return done; }));
    worker.join();
    bool otherThreadIsMain = true;
    std::thread([&] { otherThreadIsMain = RunLoop::isMainThread(); }).join();
    EXPECT_FALSE(otherThreadIsMain);
    EXPECT_TRUE(RunLoop::isMainThread());
}

TEST_F(RunLoopTest, AThrowingTaskIsReportedAndTheLoopGoesOn) {
    int reported = 0;
    loop().setExceptionHandler([&](std::exception_ptr) { ++reported; });
    loop().post([] { throw std::runtime_error("boom"); });
    // An int is thrown on purpose: the handler must be reached by exceptions that do not derive
    // from std::exception too.
    loop().postAfter(1s, [] { throw 42; });
    loop().post([&] { record("next"); });
    advance(2s);
    EXPECT_EQ(reported, 2);
    // The task queued behind the throwing one still runs in the same second.
    EXPECT_EQ(events, std::vector<std::string>{"next@0"});
}

TEST_F(RunLoopTest, RealClockWaitsForTimers) {
    RunLoop real(std::make_shared<SteadyClock>());
    bool fired = false;
    real.postAfter(20ms, [&] { fired = true; });
    // The 5 seconds only bound a failing run; the call returns once the 20 ms timer has fired.
    EXPECT_TRUE(real.runUntil([&] { return fired; }, real.clock().now() + 5s));
}

TEST_F(RunLoopTest, ATimerAnotherThreadSchedulesWakesTheWaitingLoopAtItsTime) {
    RunLoop real(std::make_shared<SteadyClock>());
    std::vector<std::string> order;  // the loop's thread only
    std::promise<void> looping, timerFired;
    bool taskRan = false;
    // Fulfilled by a task, so the other thread starts when the loop is really running.
    real.post([&] { looping.set_value(); });
    std::thread other([&] {
        looping.get_future().wait();  // the loop has run out of work and waits with no timer
        real.postAfter(100ms, [&] {
            order.push_back("timer");
            timerFired.set_value();
        });
        // The wait has a limit, stretched for slow builds. If the timer does not wake the loop,
        // the task below is posted anyway, and the test fails on its text instead of hanging.
        const bool fired =
            timerFired.get_future().wait_for(5s * test::kSlowBuildFactor) == std::future_status::ready;
        real.post([&, fired] {
            order.push_back(fired ? "task" : "task posted after the wait for the timer gave up");
            taskRan = true;
        });
    });
    EXPECT_TRUE(real.runUntil([&] { return taskRan; }));
    other.join();
    real.runPending();
    // The task is posted after the timer has fired, so the reverse order would mean that the post,
    // not the timer, woke the loop.
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "task"}));
}

// A window system double: each wait handles one scripted event (or sleeps out the timeout when
// none is left) and every wake is counted.
class ScriptedEventSource : public RunLoop::EventSource {
public:
    void waitForEvents(std::optional<Duration> timeout) override {
        // Noted before the event runs, so that waits which handle an event are recorded as well.
        // No value means a wait without a time limit.
        timeouts.push_back(timeout);
        if (!events.empty()) {
            auto event = std::move(events.front());
            events.erase(events.begin());
            // Handles one event per wait, which makes the loop check its condition again between
            // two events.
            return event();
        }
        // With no events left and no timeout it returns at once, as there is nothing to sleep for.
        if (timeout) std::this_thread::sleep_for(*timeout);
    }
    void wake() override { ++wakes; }

    std::vector<std::function<void()>> events;
    std::vector<std::optional<Duration>> timeouts;
    // Atomic because wake() is called from the thread that posts work, which may not be the
    // loop's.
    std::atomic<int> wakes{0};
};

TEST_F(RunLoopTest, ARealClockLoopWaitsThroughItsEventSourceUntilItsNextTimer) {
    RunLoop real(std::make_shared<SteadyClock>());
    auto source = std::make_shared<ScriptedEventSource>();
    real.setEventSource(source);
    bool answered = false, fired = false;
    // This event does not fulfil the condition, so the loop must wait a second time to get the
    // answer.
    source->events.push_back([&] {});  // some other window event
    source->events.push_back([&] { answered = true; });
    EXPECT_TRUE(real.runUntil([&] { return answered; }));
    // Two events took two waits, both without a limit because no timer was scheduled.
    EXPECT_EQ(source->timeouts, (std::vector<std::optional<Duration>>{std::nullopt, std::nullopt}));

    real.postAfter(30ms, [&] { fired = true; });
    EXPECT_GE(source->wakes, 1) << "scheduling work ends a wait";
    EXPECT_TRUE(real.runUntil([&] { return fired; }, real.clock().now() + 5s));
    ASSERT_FALSE(source->timeouts.empty());
    // Index 2 is the first wait after the two above. Its limit is the time left until the timer,
    // which can be less than 30 ms but not more.
    EXPECT_LE(*source->timeouts[2], 30ms);

    // The count is taken afresh so that the one post from the other thread can be checked to cause
    // exactly one wake.
    const int wakes = source->wakes;
    std::thread([&] { real.post([] {}); }).join();
    EXPECT_EQ(source->wakes, wakes + 1);
}

}  // namespace
}  // namespace quenta
