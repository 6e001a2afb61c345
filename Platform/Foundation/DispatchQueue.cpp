/*
 * Runs tasks on queues of worker threads, limits how many operations run at once, and can instead
 * gather queued work in one list that drain() runs on the calling thread. Workers take tasks under
 * the queue's mutex and run them without it, marked so that isCurrent() can tell which queue a
 * thread is working for. OperationQueue hands its operations to a ConcurrentQueue, and each one
 * that ends starts the next. In deterministic mode async() fills the shared list, and drain()
 * alternates between that list and the main run loop.
 */
#include "Platform/Foundation/DispatchQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sched.h>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
// A stack, because in deterministic mode sync() runs a task of one queue inside a task of another,
// and both queues then count as current.
thread_local std::vector<const DispatchQueue*> currentQueues;

struct MarkCurrent {
    explicit MarkCurrent(const DispatchQueue* queue) { currentQueues.push_back(queue); }
    ~MarkCurrent() { currentQueues.pop_back(); }
};

struct DeterministicWork {
    std::mutex mutex;
    std::deque<std::pair<DispatchQueue*, std::function<void()>>> tasks;
    std::atomic<bool> enabled{false};
};
DeterministicWork& deterministic() {
    static DeterministicWork work;
    return work;
}

// An exception that left a worker thread's function would end the program, so it is printed and
// dropped here.
void runReportingErrors(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dispatch queue: a task threw: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "dispatch queue: a task threw a non-standard exception\n");
    }
}
}  // namespace

void DispatchQueue::runMarked(const Task& task) {
    MarkCurrent mark(this);
    runReportingErrors(task);
}

bool DispatchQueue::isCurrent() const {
    return std::find(currentQueues.begin(), currentQueues.end(), this) != currentQueues.end();
}

void DispatchQueue::sync(const Task& task) {
    // On its own queue the task runs in place, since a serial queue's only thread would otherwise
    // wait for itself. In deterministic mode no worker would take the task, so the caller runs it
    // too.
    if (isCurrent() || Dispatch::isDeterministic()) {
        MarkCurrent mark(this);
        task();
        return;
    }
    std::promise<void> done;
    async([&] {
        try {
            task();
            done.set_value();
        } catch (...) {
            // Carries the exception to the caller, where get() throws it again;
            // runReportingErrors() does not see it.
            done.set_exception(std::current_exception());
        }
    });
    done.get_future().get();
}

namespace {
// The serial queues in existence, for the program's exit to wait until they are idle.
struct LiveSerialQueues {
    std::mutex mutex;
    std::vector<SerialQueue*> queues;
};
LiveSerialQueues& liveSerialQueues() {
    static auto* live = new LiveSerialQueues;  // never destroyed: queues may outlive static objects
    return *live;
}
}  // namespace

WorkerQueue::WorkerQueue(std::string label, unsigned threads, AtStop atStop, Priority priority)
    : DispatchQueue(std::move(label)), atStop_(atStop) {
    for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this, priority] { work(priority); });
}

WorkerQueue::~WorkerQueue() { stop(); }

void WorkerQueue::close() {
    // Locals are destroyed in reverse order, so this has to be declared before the lock.
    std::deque<Task> dropped;  // released outside the lock: what they hold may queue more
    std::lock_guard lock(mutex_);
    closed_ = true;
    if (atStop_ == AtStop::DropQueued) dropped.swap(tasks_);
    // Dropping the tasks may leave nothing to do, and then no worker would wake those waiting for
    // idle.
    if (running_ == 0 && tasks_.empty()) idle_.notify_all();
}

bool WorkerQueue::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void WorkerQueue::stop() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        // Only the first call joins the threads. SerialQueue's destructor has already stopped the
        // queue when the one of WorkerQueue calls this again.
        if (stopping_) return;
        closed_ = true;
        stopping_ = true;
        if (atStop_ == AtStop::DropQueued) dropped.swap(tasks_);
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
    stopped_ = true;
}

void WorkerQueue::async(Task task) {
    if (Dispatch::isDeterministic()) {
        Dispatch::enqueueDeterministic(this, std::move(task));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A queue that runs its tasks at stop still takes new ones after closing, so a running
        // task can queue what follows it.
        if (closed_ && atStop_ == AtStop::DropQueued) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerQueue::work(Priority priority) {
    if (priority == Priority::Background) {
        const sched_param unused{};
        sched_setscheduler(0, SCHED_BATCH, &unused);  // best effort: the queue works the same without it
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        // Reached with no tasks only when stopping. Testing the tasks and not stopping_ lets the
        // queued ones run before the thread ends.
        if (tasks_.empty()) return;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        // Counted under the same lock as the removal, so waitUntilIdle() does not find a task that
        // is neither queued nor running.
        ++running_;
        lock.unlock();
        runMarked(task);
        task = nullptr;  // what the task holds is released before the queue counts as idle
        lock.lock();
        if (--running_ == 0 && tasks_.empty()) idle_.notify_all();
    }
}

bool WorkerQueue::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    const auto idle = [&] { return running_ == 0 && tasks_.empty(); };
    if (idle()) return true;
    // Comes after the first look, so a call that need not wait is allowed on any thread.
    Dispatch::checkMayBlock("waiting until a queue is idle");
    return idle_.wait_for(lock, limit, idle);
}

SerialQueue::SerialQueue(std::string label, Priority priority)
    : WorkerQueue(std::move(label), 1, AtStop::RunQueued, priority) {
    auto& live = liveSerialQueues();
    std::lock_guard lock(live.mutex);
    live.queues.push_back(this);
}

SerialQueue::~SerialQueue() {
    {
        auto& live = liveSerialQueues();
        std::lock_guard lock(live.mutex);
        // Leaves the list before stopping. serialQueuesIdleWithin() holds the same mutex while it
        // looks, so it does not reach a queue whose destruction has gone past this point.
        std::erase(live.queues, this);
    }
    stop();
}

ConcurrentQueue::ConcurrentQueue(std::string label, unsigned threads)
    : WorkerQueue(std::move(label), threads, AtStop::DropQueued) {}

OperationQueue::OperationQueue(size_t maxConcurrent, ConcurrentQueue& queue)
    : maxConcurrent_(std::max<size_t>(1, maxConcurrent)), queue_(queue) {}

OperationQueue::~OperationQueue() {
    cancelAll();
    if (!Dispatch::isDeterministic()) waitUntilAllOperationsAreFinished();
}

void OperationQueue::addOperation(Body body) {
    std::unique_lock lock(mutex_);
    pending_.push_back({std::move(body), std::make_shared<Operation>()});
    startMore(lock);
}

// Called with mutex_ held, as the lock parameter demands. An operation counts as running from the
// moment it is handed to queue_, not when its body begins. With a limit of 2 and five operations,
// two are handed over and three stay pending until one ends.
void OperationQueue::startMore(std::unique_lock<std::mutex>&) {
    while (running_.size() < maxConcurrent_ && !pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        running_.push_back(next.operation);
        queue_.async([this, next = std::move(next)] {
            // An operation cancelled while it waited in queue_ skips its body but still goes
            // through the steps below, which free its place.
            if (!next.operation->isCancelled()) runReportingErrors([&] { next.body(*next.operation); });
            std::unique_lock lock(mutex_);
            running_.erase(std::find(running_.begin(), running_.end(), next.operation));
            startMore(lock);
            if (running_.empty() && pending_.empty()) idle_.notify_all();
        });
    }
}

void OperationQueue::cancelAll() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    // Running operations are only flagged. They stay in running_ until their tasks end, so the
    // last of them reports idle; a body that is under way must look at its operation to stop
    // early.
    for (auto& operation : running_) operation->cancelled_ = true;
    if (running_.empty()) idle_.notify_all();
}

// A stopped queue never runs what it holds and nothing notifies about that, so the wait looks
// again at intervals.
void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(mutex_);
    if (isIdle()) return;
    Dispatch::checkMayBlock("waiting for operations");
    while (!idle_.wait_for(lock, std::chrono::milliseconds(50), [&] { return isIdle(); })) {
    }
}

bool OperationQueue::isIdle() const { return (running_.empty() && pending_.empty()) || queue_.hasStopped(); }

namespace Dispatch {

namespace {
std::atomic<bool> blockingWaitCheck{false};
}  // namespace

ConcurrentQueue& globalQueue() {
    // Allocated and not deleted, so its threads can go on using it while static objects are
    // destroyed at exit.
    static ConcurrentQueue* const queue =
        new ConcurrentQueue("global.high", std::max(4u, std::thread::hardware_concurrency()));
    return *queue;
}

bool waitUntilGlobalQueueIdle(std::chrono::milliseconds limit) { return globalQueue().waitUntilIdle(limit); }

ConcurrentQueue& waitingQueue() {
    static ConcurrentQueue* const queue = new ConcurrentQueue("global.waiting", kWaitingThreads);
    return *queue;
}

// A global worker that waits for other work of the same queue may hold the very thread that work
// needs. With the check turned on, such a wait ends the program and names itself; with it off, or
// on other threads, this does nothing.
void checkMayBlock(const char* what) {
    if (!blockingWaitCheck.load() || !globalQueue().isCurrent()) return;
    std::fprintf(stderr, "dispatch queue: a blocking wait (%s) on a worker of the global queue\n", what);
    std::abort();
}

void setBlockingWaitCheck(bool on) { blockingWaitCheck = on; }

bool serialQueuesIdleWithin(std::chrono::milliseconds limit) {
    auto& live = liveSerialQueues();
    // Held while looking, so no queue listed goes away meanwhile.
    std::lock_guard lock(live.mutex);
    bool idle = true;
    for (SerialQueue* queue : live.queues) {
        // The limit holds for each queue in turn, so three busy queues and 100 ms can take 300 ms.
        // A queue found idle may have work again before the last one is looked at.
        if (!queue->waitUntilIdle(limit)) idle = false;
    }
    return idle;
}

void waitUntilSerialQueuesIdle() {
    // Let go between rounds, so a task that ends a queue is not kept waiting.
    while (!serialQueuesIdleWithin(std::chrono::milliseconds(1))) {
    }
}

void async_main(std::function<void()> task) { RunLoop::main().post(std::move(task)); }

void setDeterministic(bool on) { deterministic().enabled = on; }

bool isDeterministic() { return deterministic().enabled.load(); }

void enqueueDeterministic(DispatchQueue* queue, std::function<void()> task) {
    auto& work = deterministic();
    std::lock_guard lock(work.mutex);
    work.tasks.emplace_back(queue, std::move(task));
}

size_t drain() {
    auto& work = deterministic();
    size_t count = 0;
    while (true) {
        // Runs before each queued task, so what a task posts to the main loop comes ahead of the
        // next one in the list. The loop ends when the list is empty after such a pass.
        count += RunLoop::main().runPending();
        std::pair<DispatchQueue*, std::function<void()>> next;
        {
            // Held only to take one task out, so the task itself can queue more.
            std::lock_guard lock(work.mutex);
            if (work.tasks.empty()) break;
            next = std::move(work.tasks.front());
            work.tasks.pop_front();
        }
        MarkCurrent mark(next.first);
        runReportingErrors(next.second);
        ++count;
    }
    return count;
}

}  // namespace Dispatch

}  // namespace quenta
