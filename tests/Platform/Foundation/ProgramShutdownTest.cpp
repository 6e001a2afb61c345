#include "Platform/Foundation/ProgramShutdown.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {
namespace {

// The shutdown ends the process's queues for good, so each case runs it in a child process and
// the child prints what happened, in order, as its last line.
class ProgramShutdownTest : public ::testing::Test {
protected:
    ProgramShutdownTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

struct Journal {
    std::mutex mutex;
    std::string text;
    void add(const std::string& entry) {
        std::lock_guard lock(mutex);
        text += entry + " ";
    }
};

// Services made in the order A, B, then A again (a reset made it anew); a connection whose
// closing is what lets a running task end; a serial queue with work queued; work queued on the
// global queue after the shutdown began.
void shutDownABusyProgram() {
    Journal journal;
    const int a = 0, b = 0, connection = 0, threads = 0;
    using Step = ProgramShutdown::Step;
    ProgramShutdown::add(Step::ReleaseServices, &a, [&] { journal.add("release-A-first"); });
    ProgramShutdown::add(Step::ReleaseServices, &b, [&] { journal.add("release-B"); });
    ProgramShutdown::add(Step::ReleaseServices, &a, [&] { journal.add("release-A"); });
    ProgramShutdown::add(Step::EndThreads, &threads, [&] { journal.add("end-threads"); });
    std::atomic<bool> closed{false};
    ProgramShutdown::add(Step::CloseConnections, &connection, [&] {
        journal.add("close");
        // Work queued once the shutdown began is dropped, never run.
        Dispatch::globalQueue().async([&] { journal.add("late-task"); });
        closed = true;
    });
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    Dispatch::globalQueue().async([&] {
        started = true;
        while (!closed) std::this_thread::yield();
        journal.add("running-task-ends");
        ended = true;
    });
    while (!started) std::this_thread::yield();
    SerialQueue serial("test.serial");
    serial.async([&] {
        while (!ended) std::this_thread::yield();
        journal.add("serial-task");
    });
    ProgramShutdown::run();
    ProgramShutdown::run();  // once only
    std::fprintf(stderr, "\n%s\n", journal.text.c_str());
    std::exit(0);
}

TEST_F(ProgramShutdownTest, ClosesConnectionsThenEndsTheQueuesThenReleasesNewestFirstThenEndsThreads) {
    EXPECT_EXIT(shutDownABusyProgram(), ::testing::ExitedWithCode(0),
                "\nclose running-task-ends serial-task release-A release-B end-threads \n");
}

}  // namespace
}  // namespace quenta
