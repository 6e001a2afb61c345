#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace quenta {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// The one source of time: steady time for timers and time-outs, wall time in milliseconds
// since 1970 for what goes on the wire. The program uses SteadyClock; tests use ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual int64_t wallMillis() const = 0;
    virtual bool isManual() const { return false; }

    // The process-wide clock (a SteadyClock until a test installs another).
    static std::shared_ptr<Clock> current();
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class SteadyClock final : public Clock {
public:
    TimePoint now() const override;
    int64_t wallMillis() const override;
};

// Time that moves only when a test says so. advance() hands the new time to the driver (the run
// loop that owns the timers), which fires every due timer in deadline order on the way.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t wallMillisAtStart = 1796000000000);  // 2026-11-30 UTC

    TimePoint now() const override;
    int64_t wallMillis() const override;
    bool isManual() const override { return true; }

    void advance(Duration by);
    // Moves time forward to `to` without firing anything; time never goes back.
    void moveTo(TimePoint to);
    void setWallMillis(int64_t millis);

    using Driver = std::function<void(TimePoint target)>;
    void setDriver(Driver driver);

private:
    std::atomic<int64_t> steadyNanos_;
    std::atomic<int64_t> wallOffsetMillis_;
    std::mutex driverMutex_;
    Driver driver_;
};

inline int64_t toMillis(Duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace quenta
