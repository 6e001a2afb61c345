#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta::test {

// A temporary folder removed at the end of the test.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Base fixture: a fresh main loop on a manual clock bound to the test thread, a private data
// folder ($QUENTA_HOME) and fresh user defaults; at its end, once the work under way has settled,
// every shared object, cache and stand-in of the process is reset (ProcessState), so no test sees
// another's state.
class ManualClockTest : public ::testing::Test {
protected:
    ManualClockTest();
    ~ManualClockTest() override;

    RunLoop& loop() { return RunLoop::main(); }
    ManualClock& clock() { return *clock_; }
    void advance(Duration by) { clock_->advance(by); }
    const std::filesystem::path& home() const { return home_.path(); }
    // Runs the main loop until neither it, the global queue, the waiting queue nor the screens'
    // writes have work left
    // (replies, fetches and time-outs still on their way), so what they use can be torn down safely.
    void settleBackgroundWork();

private:
    std::shared_ptr<ManualClock> clock_;
    TemporaryFolder home_;
};

}  // namespace quenta::test
