#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

// A run loop: a FIFO of posted tasks plus timers on one Clock, run by one thread at a time.
// It is re-entrant: a task may call runUntil() and the loop keeps running tasks and timers inside
// it (modal questions and synchronous waits rely on that). Any thread may post or schedule: a timer
// scheduled while the loop waits wakes it at the timer's time.
//
// On a ManualClock, time moves only through ManualClock::advance(): the loop then fires every timer
// due up to the new time in deadline order (ties in scheduling order), setting the clock to each
// deadline as it fires and running the tasks posted on the way.
class RunLoop {
public:
    using Task = std::function<void()>;

    // A window system whose events the loop handles while it has nothing of its own to run, so
    // the program has one main loop and a nested runUntil() keeps the window alive.
    class EventSource {
    public:
        virtual ~EventSource() = default;
        // Handles the window system's events; returns once at least one was handled, wake() was
        // called or the timeout passed (without one: not before an event or a wake()).
        virtual void waitForEvents(std::optional<Duration> timeout) = 0;
        // Ends a wait at once or makes the next one return at once. Any thread.
        virtual void wake() = 0;
    };

    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main loop, bound to the thread that first created it (or the last resetMain()).
    static RunLoop& main();
    // Replaces the main loop with a new one on `clock`, bound to the calling thread (tests).
    static void resetMain(std::shared_ptr<Clock> clock);
    static bool isMainThread() { return main().isLoopThread(); }

    void post(Task task);
    TimerId postAfter(Duration delay, Task task);
    TimerId scheduleRepeating(Duration interval, Task task);
    // False when the timer has fired (one-shot), was cancelled, or never existed.
    bool cancel(TimerId id);
    bool isScheduled(TimerId id) const;
    // The timer whose callback is running on this loop now, 0 outside timer callbacks.
    TimerId currentTimer() const { return currentTimer_; }

    bool isLoopThread() const;
    void bindToCurrentThread();

    // Runs tasks and timers until `predicate` holds (true) or `deadline` passes (false). Without a
    // deadline on a manual clock it waits for work from other threads for at most idleGuard of
    // real time, so a test that waits for something that never comes fails instead of hanging.
    bool runUntil(const std::function<bool()>& predicate, std::optional<TimePoint> deadline = std::nullopt);
    // Runs every task and timer that is ready now, without waiting. Returns how many ran.
    size_t runPending();
    // Runs until stop() (the program's main loop).
    void run();
    void stop();

    const Clock& clock() const { return *clock_; }
    std::shared_ptr<Clock> sharedClock() const { return clock_; }
    void setIdleGuard(Duration realTime) { idleGuard_ = realTime; }
    // The window system the loop waits through (real clocks only; a manual clock ignores it).
    void setEventSource(std::shared_ptr<EventSource> source);
    // Called with the exception of a task or timer that threw; the loop goes on either way.
    void setExceptionHandler(std::function<void(std::exception_ptr)> handler);

private:
    bool runOneStep();
    void runGuarded(const Task& task);
    void advanceTo(TimePoint target);
    bool waitForWork(std::optional<TimePoint> deadline);
    // Ends waits for work: the condition and the event source. Called with the mutex held.
    void wakeWaiters();

    std::shared_ptr<Clock> clock_;
    ManualClock* manualClock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    TimerQueue timers_;
    // Atomic rather than under the mutex: every view change asks it, through the main-thread check.
    std::atomic<std::thread::id> thread_;
    TimerId currentTimer_ = 0;
    std::optional<TimePoint> advanceTarget_;
    bool stopRequested_ = false;
    Duration idleGuard_ = std::chrono::seconds(30);
    std::function<void(std::exception_ptr)> exceptionHandler_;
    std::shared_ptr<EventSource> eventSource_;
};

}  // namespace quenta
