#include "tests/support/TestEnvironment.h"

#include <random>

#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/support/SlowBuildFactor.h"

namespace quenta::test {

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("quenta-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ManualClockTest::ManualClockTest() : clock_(std::make_shared<ManualClock>()) {
    RunLoop::resetMain(clock_);
    // Work another thread does for a while before it posts (a reply of MiB read and checked) takes
    // as many times longer as the build is slow.
    RunLoop::main().setIdleGuard(std::chrono::seconds(30) * kSlowBuildFactor);
    DataLocations::setHome(home_.path());
    UserDefaults::resetStandard();
    NotificationCenter::defaultCenter().removeAllObservers();
}

void ManualClockTest::settleBackgroundWork() {
    // Bounded, so a task that never ends costs a few seconds instead of a hang.
    for (int round = 0; round < 500; ++round) {
        RunLoop::main().runPending();
        if (Dispatch::waitUntilGlobalQueueIdle(std::chrono::milliseconds(10)) &&
            Dispatch::waitingQueue().waitUntilIdle(std::chrono::milliseconds(10)) &&
            ScreenWrites::waitUntilWritten(std::chrono::milliseconds(10)) && RunLoop::main().runPending() == 0) {
            return;
        }
    }
}

ManualClockTest::~ManualClockTest() {
    settleBackgroundWork();
    ProcessState::resetAll();
    NotificationCenter::defaultCenter().removeAllObservers();
    DataLocations::setHome({});
    RunLoop::resetMain(std::make_shared<SteadyClock>());
}

}  // namespace quenta::test
