#pragma once

#include <chrono>
#include <ctime>

namespace quenta::bench {

// The CPU time of the calling thread. The benchmarks compare work done on one thread with a
// baseline run on the same thread; on a shared, loaded machine this holds still where wall time
// swings with whatever else runs.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

inline double threadCpuSeconds() {
    return std::chrono::duration<double>(ThreadCpuClock::now().time_since_epoch()).count();
}

}  // namespace quenta::bench
