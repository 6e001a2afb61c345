/*
 * Keeps the process-wide clock and implements the system's clock and one moved by hand. Callers of
 * current() share ownership, so a clock that setCurrent() replaces lives on while it is in use.
 * ManualClock stores one steady count and derives wall time from it through an offset, so both
 * move together.
 */
#include "Platform/Foundation/Clock.h"

namespace quenta {

namespace {
std::mutex currentMutex;
std::shared_ptr<Clock>& currentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    return clock;
}
constexpr int64_t kManualStartNanos = 1'000'000'000'000;  // keeps manual time points far from zero
}  // namespace

std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(currentMutex);
    return currentClock();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(currentMutex);
    currentClock() = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

TimePoint SteadyClock::now() const { return std::chrono::steady_clock::now(); }

int64_t SteadyClock::wallMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The start is 1,000,000 ms of steady time, so a wall time of 5,000,000 is kept as an offset of
// 4,000,000.
ManualClock::ManualClock(int64_t wallMillisAtStart)
    : steadyNanos_(kManualStartNanos), wallOffsetMillis_(wallMillisAtStart - kManualStartNanos / 1'000'000) {}

TimePoint ManualClock::now() const { return TimePoint(std::chrono::nanoseconds(steadyNanos_.load())); }

int64_t ManualClock::wallMillis() const { return steadyNanos_.load() / 1'000'000 + wallOffsetMillis_.load(); }

void ManualClock::advance(Duration by) {
    const TimePoint target = now() + by;
    Driver driver;
    {
        std::lock_guard lock(driverMutex_);
        // Copied so that the driver runs without the lock and may call setDriver() itself.
        driver = driver_;
    }
    if (driver) driver(target);
    // Covers what the driver left of the way, or all of it when there is none.
    moveTo(target);
}

void ManualClock::moveTo(TimePoint to) {
    const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(to.time_since_epoch()).count();
    int64_t current = steadyNanos_.load();
    // A failed exchange reloads `current`, so the loop ends once another thread has moved time as
    // far.
    while (nanos > current && !steadyNanos_.compare_exchange_weak(current, nanos)) {
    }
}

void ManualClock::setWallMillis(int64_t millis) {
    wallOffsetMillis_ = millis - steadyNanos_.load() / 1'000'000;
}

void ManualClock::setDriver(Driver driver) {
    std::lock_guard lock(driverMutex_);
    driver_ = std::move(driver);
}

}  // namespace quenta
