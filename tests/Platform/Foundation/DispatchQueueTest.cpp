/*
 * Tests the serial, concurrent and operation queues, and the switch between real threads and
 * deterministic mode. In the threaded tests a sync call or a wait for all operations is the point
 * after which results may be read. In deterministic mode tasks are held until Dispatch::drain()
 * runs them, so an exact order can be expected. The last test checks where a blocking wait is
 * allowed, using a child process because the failure ends the program.
 */
#include "Platform/Foundation/DispatchQueue.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

class DispatchQueueTest : public test::ManualClockTest {
protected:
    // The mode is set for the whole process, so it is put back here even when a test stops early;
    // otherwise later tests would run with queues that wait for a drain.
    ~DispatchQueueTest() override { Dispatch::setDeterministic(false); }
};

TEST_F(DispatchQueueTest, SerialQueueRunsInOrderAndSyncIsInlineOnItself) {
    SerialQueue queue("test.serial");
    std::vector<int> order;
    // The vector needs no lock: the queue runs one task at a time, and the sync below returns
    // after the 100 tasks queued before it.
    for (int i = 0; i < 100; ++i) queue.async([&order, i] { order.push_back(i); });
    bool nestedInline = false;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        queue.sync([&] { nestedInline = true; });  // would deadlock if not inline
    });
    EXPECT_TRUE(nestedInline);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(queue.isCurrent());
}

TEST_F(DispatchQueueTest, ABackgroundQueueRunsUnderTheBatchPolicyAndADefaultOneDoesNot) {
    for (const auto& [priority, policy] : {std::pair{SerialQueue::Priority::Background, SCHED_BATCH},
                                          std::pair{SerialQueue::Priority::Default, SCHED_OTHER}}) {
        SerialQueue queue("test.priority", priority);
        int running = -1;
        // The id 0 asks about the calling thread, so the question must be put from inside the
        // queue's own thread.
        queue.sync([&] { running = sched_getscheduler(0); });
        EXPECT_EQ(running, policy);
    }
}

TEST_F(DispatchQueueTest, SyncPassesTheTasksExceptionToTheCaller) {
    SerialQueue queue("test.serial");
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("failed"); }), std::runtime_error);
    // A second sync shows that the queue's worker survived the exception and still takes work.
    int after = 0;
    queue.sync([&] { after = 1; });
    EXPECT_EQ(after, 1);
}

TEST_F(DispatchQueueTest, OperationQueueNeverRunsMoreThanItsMaximum) {
    OperationQueue queue(5);
    std::atomic<int> running{0}, peak{0}, done{0};
    for (int i = 0; i < 200; ++i) {
        queue.addOperation([&](const OperationQueue::Operation&) {
            const int now = ++running;
            int seen = peak.load();
            // Raises the peak to the current count without a lock. A failed exchange loads the
            // newer peak into seen, and the loop ends once that is at least now, so a higher value
            // from another thread is not overwritten.
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            // Gives other workers a chance to overlap with this one, so that a missing limit would
            // show in the peak.
            std::this_thread::yield();
            --running;
            ++done;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(done.load(), 200);
    EXPECT_LE(peak.load(), 5);
    EXPECT_GE(peak.load(), 1);
}

TEST_F(DispatchQueueTest, CancelAllDropsWaitingOperationsAndFlagsRunningOnes) {
    Dispatch::setDeterministic(true);
    OperationQueue queue(1);
    std::vector<std::string> ran;
    queue.addOperation([&](const OperationQueue::Operation& operation) {
        // The first operation cancels the queue while it is running itself. It is not interrupted
        // but sees its own flag, whereas the second, still waiting behind the maximum of 1, is
        // dropped.
        queue.cancelAll();
        ran.push_back(operation.isCancelled() ? "first:cancelled" : "first");
    });
    queue.addOperation([&](const OperationQueue::Operation&) { ran.push_back("second"); });
    Dispatch::drain();
    EXPECT_EQ(ran, std::vector<std::string>{"first:cancelled"});
}

// At exit the global queue stops before some owners of operation queues are destroyed; the
// operations it will never start must not keep those owners waiting.
TEST_F(DispatchQueueTest, OperationsAStoppedQueueNeverStartsCountAsFinished) {
    ConcurrentQueue pool("stopped", 1);
    // The pool is stopped before the operation queue is built on it, so none of the three
    // operations can start.
    pool.stop();
    bool ran = false;
    {
        OperationQueue queue(2, pool);
        // Three operations with a maximum of 2 cover both kinds: those handed to the pool and the
        // one held back until a place is free.
        queue.addOperation([&](const OperationQueue::Operation&) { ran = true; });
        queue.addOperation([&](const OperationQueue::Operation&) { ran = true; });
        queue.addOperation([&](const OperationQueue::Operation&) { ran = true; });
        queue.waitUntilAllOperationsAreFinished();
    }  // the destructor waits too
    EXPECT_FALSE(ran);
}

TEST_F(DispatchQueueTest, DeterministicModeRunsQueuesAndMainLoopInOrder) {
    Dispatch::setDeterministic(true);
    SerialQueue serial("test.serial");
    std::vector<std::string> order;
    serial.async([&] {
        order.push_back("serial1");
        Dispatch::async_main([&] { order.push_back("main"); });
        EXPECT_TRUE(serial.isCurrent());
    });
    Dispatch::globalQueue().async([&] { order.push_back("global"); });
    serial.async([&] { order.push_back("serial2"); });
    // Queuing alone runs nothing in this mode.
    EXPECT_TRUE(order.empty());
    Dispatch::drain();
    // The queue tasks keep the order in which they were queued, even across queues. The main
    // loop's task was posted last, from within serial1, yet runs before the queue tasks that were
    // already waiting.
    EXPECT_EQ(order, (std::vector<std::string>{"serial1", "main", "global", "serial2"}));
}

// A blocking wait on a worker of the global queue (which delivers every answer of the service)
// stops the program with its name; the same wait elsewhere is allowed.
TEST_F(DispatchQueueTest, ABlockingWaitOnAGlobalQueueWorkerFailsLoudly) {
    Dispatch::checkMayBlock("on the test's thread");
    std::atomic<bool> waited{false};
    Dispatch::waitingQueue().async([&] {
        Dispatch::checkMayBlock("on the waiting queue");
        waited = true;
    });
    while (!waited) std::this_thread::yield();
    // This style starts the test program afresh for the child. A plain fork would copy just the
    // calling thread and leave the queues without their workers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pause loop keeps the child's first thread alive, so the child ends through the check
    // failing on the worker and not by returning.
    EXPECT_DEATH(
        {
            Dispatch::globalQueue().async([] { Dispatch::checkMayBlock("a download awaited"); });
            while (true) pause();
        },
        "blocking wait \\(a download awaited\\) on a worker of the global queue");
}

}  // namespace
}  // namespace quenta
