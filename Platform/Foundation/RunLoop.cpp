#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/RunLoopWork.h"

#include <atomic>
#include <cstdio>

namespace quenta {

namespace {
std::mutex mainMutex;
// How deep the calling thread is in a loop's work (tasks run tasks through nested loops).
thread_local int loopWorkDepth = 0;
struct InLoopWork {
    InLoopWork() { ++loopWorkDepth; }
    ~InLoopWork() { --loopWorkDepth; }
};
// The main loop once made, read without the mutex by the many calls that only ask for it.
std::atomic<RunLoop*> mainLoopMade{nullptr};
// Never destroyed: what its tasks and timers hold is never released in the middle of the
// destruction of the static objects at exit (ProgramShutdown has ended the work by then).
std::unique_ptr<RunLoop>& mainLoop() {
    static auto* loop = new std::unique_ptr<RunLoop>;
    return *loop;
}

void reportUncaught(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "run loop: a task threw: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "run loop: a task threw a non-standard exception\n");
    }
}
}  // namespace

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)),
      manualClock_(dynamic_cast<ManualClock*>(clock_.get())),
      thread_(std::this_thread::get_id()),
      exceptionHandler_(reportUncaught) {
    if (manualClock_) manualClock_->setDriver([this](TimePoint target) { advanceTo(target); });
}

RunLoop::~RunLoop() {
    if (manualClock_) manualClock_->setDriver(nullptr);
}

RunLoop& RunLoop::main() {
    if (RunLoop* made = mainLoopMade.load(std::memory_order_acquire)) return *made;
    std::lock_guard lock(mainMutex);
    auto& loop = mainLoop();
    if (!loop) loop = std::make_unique<RunLoop>(Clock::current());
    mainLoopMade.store(loop.get(), std::memory_order_release);
    return *loop;
}

void RunLoop::resetMain(std::shared_ptr<Clock> clock) {
    Clock::setCurrent(clock);
    std::unique_ptr<RunLoop> previous;
    std::lock_guard lock(mainMutex);
    previous = std::move(mainLoop());
    mainLoop() = std::make_unique<RunLoop>(Clock::current());
    mainLoopMade.store(mainLoop().get(), std::memory_order_release);
}

void RunLoop::post(Task task) {
    // Notified under the lock: once the task is visible the loop may run it and be destroyed (a
    // test's main loop), so the poster must not touch the loop after unlocking.
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    wakeWaiters();
}

TimerId RunLoop::postAfter(Duration delay, Task task) {
    std::lock_guard lock(mutex_);
    const TimerId id = timers_.schedule(clock_->now() + delay, Duration::zero(), std::move(task));
    wakeWaiters();
    return id;
}

TimerId RunLoop::scheduleRepeating(Duration interval, Task task) {
    if (interval <= Duration::zero()) interval = std::chrono::milliseconds(1);
    std::lock_guard lock(mutex_);
    const TimerId id = timers_.schedule(clock_->now() + interval, interval, std::move(task));
    wakeWaiters();
    return id;
}

bool RunLoop::cancel(TimerId id) {
    std::optional<Task> cancelled;
    {
        std::lock_guard lock(mutex_);
        cancelled = timers_.cancel(id);
    }
    return cancelled.has_value();  // the task's captures die here, outside the lock
}

bool RunLoop::isScheduled(TimerId id) const {
    std::lock_guard lock(mutex_);
    return timers_.contains(id);
}

bool RunLoop::isLoopThread() const { return thread_.load() == std::this_thread::get_id(); }

void RunLoop::bindToCurrentThread() { thread_.store(std::this_thread::get_id()); }

void RunLoop::wakeWaiters() {
    wake_.notify_all();
    if (eventSource_) eventSource_->wake();
}

void RunLoop::setEventSource(std::shared_ptr<EventSource> source) {
    std::lock_guard lock(mutex_);
    eventSource_ = std::move(source);
}

void RunLoop::setExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    std::lock_guard lock(mutex_);
    exceptionHandler_ = handler ? std::move(handler) : reportUncaught;
}

void RunLoop::runGuarded(const Task& task) {
    const InLoopWork working;
    try {
        task();
    } catch (...) {
        std::function<void(std::exception_ptr)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = exceptionHandler_;
        }
        handler(std::current_exception());
    }
}

// One unit of work: the oldest posted task, else the earliest due timer.
bool RunLoop::runOneStep() {
    std::unique_lock lock(mutex_);
    if (!tasks_.empty()) {
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        runGuarded(task);
        return true;
    }
    auto due = timers_.popDue(clock_->now());
    if (!due) return false;
    const TimerId outer = currentTimer_;
    currentTimer_ = due->id;
    lock.unlock();
    runGuarded(due->task);
    lock.lock();
    currentTimer_ = outer;
    const Task spent = timers_.finishFiring(std::move(*due));
    // The task and its captures die after the unlock: a capture's destructor (a screen let go,
    // say) may call back into this loop.
    lock.unlock();
    return true;
}

size_t RunLoop::runPending() {
    size_t count = 0;
    while (runOneStep()) ++count;
    return count;
}

// Called with nothing ready. On a manual clock, moves time to the next timer within the current
// advance; otherwise waits. Returns false when the wait gave up (deadline reached or idle guard).
bool RunLoop::waitForWork(std::optional<TimePoint> deadline) {
    std::unique_lock lock(mutex_);
    if (!tasks_.empty()) return true;
    const TimePoint now = clock_->now();
    if (deadline && now >= *deadline) return false;
    const auto next = timers_.nextDeadline();
    if (manualClock_) {
        const TimePoint limit = advanceTarget_ ? *advanceTarget_ : now;
        if (next && *next <= limit && (!deadline || *next <= *deadline)) {
            manualClock_->moveTo(*next);
            return true;
        }
        if (deadline && *deadline <= limit) {
            manualClock_->moveTo(*deadline);
            return false;
        }
        // Time cannot move from here: wait for work posted by another thread.
        return wake_.wait_for(lock, idleGuard_, [&] { return !tasks_.empty() || stopRequested_; });
    }
    std::optional<TimePoint> until = next;
    if (deadline && (!until || *deadline < *until)) until = deadline;
    if (eventSource_) {
        const auto source = eventSource_;
        lock.unlock();
        const InLoopWork working;
        source->waitForEvents(until ? std::optional<Duration>(std::max(Duration::zero(), *until - now)) : std::nullopt);
        return true;
    }
    // A timer another thread schedules during the wait, due before its end, ends it too.
    const auto woken = [&] {
        const auto earliest = timers_.nextDeadline();
        return !tasks_.empty() || stopRequested_ || (earliest && (!until || *earliest < *until));
    };
    if (until) {
        wake_.wait_until(lock, *until, woken);
    } else {
        wake_.wait(lock, woken);
    }
    return true;
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, std::optional<TimePoint> deadline) {
    while (true) {
        if (predicate()) return true;
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) return false;
        }
        if (runOneStep()) continue;
        if (!waitForWork(deadline)) return predicate();
    }
}

void RunLoop::run() {
    runUntil([] { return false; });
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
}

void RunLoop::stop() {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    wakeWaiters();
}

void RunLoop::advanceTo(TimePoint target) {
    std::optional<TimePoint> outer;
    {
        std::lock_guard lock(mutex_);
        outer = advanceTarget_;
        if (!advanceTarget_ || target > *advanceTarget_) advanceTarget_ = target;
    }
    while (true) {
        if (runOneStep()) continue;
        std::lock_guard lock(mutex_);
        const auto next = timers_.nextDeadline();
        if (!next || *next > target) break;
        manualClock_->moveTo(*next);
    }
    manualClock_->moveTo(target);
    runPending();
    std::lock_guard lock(mutex_);
    advanceTarget_ = outer;
}

bool RunLoopWork::isRunning() { return loopWorkDepth > 0; }

void RunLoopWork::runAsEvent(const std::function<void()>& event) {
    const InLoopWork working;
    event();
}

}  // namespace quenta
