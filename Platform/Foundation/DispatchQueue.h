#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quenta {

// Where background work runs. Three kinds, as the program needs them:
//  - SerialQueue: one task at a time, in order, on a worker thread of its own;
//  - Dispatch::globalQueue(): the high-priority concurrent queue (a thread pool);
//  - OperationQueue: operations on the pool with a maximum running at once.
// In deterministic mode (tests) no thread runs queued work: Dispatch::drain() runs it on the
// calling thread in the order it was queued, together with the main loop's tasks.
class DispatchQueue {
public:
    using Task = std::function<void()>;
    virtual ~DispatchQueue() = default;

    virtual void async(Task task) = 0;
    // Runs the task on this queue and waits for it (inline when already on this queue, or in
    // deterministic mode); an exception of the task reaches the caller.
    void sync(const Task& task);
    // True while the calling thread runs a task of this queue.
    bool isCurrent() const;
    const std::string& label() const { return label_; }

protected:
    explicit DispatchQueue(std::string label) : label_(std::move(label)) {}
    // Runs a task with this queue marked current on the calling thread.
    void runMarked(const Task& task);

private:
    std::string label_;
};

// Tasks taken in order from one list by worker threads of its own; the shared part of the serial
// and the concurrent queue. Once closed it takes no more tasks: what is queued later is dropped.
class WorkerQueue : public DispatchQueue {
public:
    // How the worker threads compete with the program's other threads: Background threads get
    // their share of the processor but never take it from a running thread when they wake (the
    // kernel's batch policy), so work queued by the main thread does not stall it.
    enum class Priority { Default, Background };
    ~WorkerQueue() override;
    void async(Task task) override;
    // Waits at most `limit` until no task is queued or running; answers whether that happened.
    bool waitUntilIdle(std::chrono::milliseconds limit);
    // Takes no more tasks from now on and drops those not started (a serial queue keeps them).
    void close();
    bool isClosed() const;
    // Closes, waits for the tasks running now (a serial queue runs what it holds first) and ends
    // the threads. Tasks not started by then never run: what they would touch may already be gone.
    void stop();
    // True once stop() has returned: no task of this queue runs any more.
    bool hasStopped() const { return stopped_.load(); }

protected:
    enum class AtStop { RunQueued, DropQueued };
    WorkerQueue(std::string label, unsigned threads, AtStop atStop, Priority priority = Priority::Default);

private:
    void work(Priority priority);

    const AtStop atStop_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    size_t running_ = 0;
    bool closed_ = false;
    bool stopping_ = false;
    std::atomic<bool> stopped_{false};
    std::vector<std::thread> threads_;
};

// One task at a time, in order, on a worker thread of its own. Stopping (and destruction) runs
// what was queued before.
class SerialQueue final : public WorkerQueue {
public:
    explicit SerialQueue(std::string label, Priority priority = Priority::Default);
    ~SerialQueue() override;
};

// A thread pool. Stopping (and destruction) drops the tasks not started.
class ConcurrentQueue final : public WorkerQueue {
public:
    ConcurrentQueue(std::string label, unsigned threads);
};

namespace Dispatch {
ConcurrentQueue& globalQueue();
}

// Operations on a concurrent queue (the global one unless told), never more than maxConcurrent at
// once. cancelAll() drops the operations that have not started and raises the cancel flag of those
// running. Once that queue has stopped (at exit), operations it never started count as finished.
class OperationQueue {
public:
    class Operation {
    public:
        bool isCancelled() const { return cancelled_.load(); }

    private:
        friend class OperationQueue;
        std::atomic<bool> cancelled_{false};
    };
    using Body = std::function<void(const Operation&)>;

    explicit OperationQueue(size_t maxConcurrent, ConcurrentQueue& queue = Dispatch::globalQueue());
    ~OperationQueue();
    void addOperation(Body body);
    void cancelAll();
    // Blocks until nothing is queued or running (not in deterministic mode: use Dispatch::drain).
    void waitUntilAllOperationsAreFinished();
    size_t maxConcurrent() const { return maxConcurrent_; }

private:
    struct Pending {
        Body body;
        std::shared_ptr<Operation> operation;
    };
    void startMore(std::unique_lock<std::mutex>& lock);
    bool isIdle() const;

    const size_t maxConcurrent_;
    ConcurrentQueue& queue_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Pending> pending_;
    std::vector<std::shared_ptr<Operation>> running_;
};

namespace Dispatch {
// The high-priority pool that delivers every answer of the service: nothing may block a worker of
// it (see checkMayBlock). Never destroyed; ProgramShutdown closes and stops it.
ConcurrentQueue& globalQueue();
// Waits at most `limit` until the global queue has no task queued or running.
bool waitUntilGlobalQueueIdle(std::chrono::milliseconds limit);
// A small pool of its own for work that waits (a download awaited with a time-out, an HTTP fetch),
// so that such work never holds a worker of the global queue. Never destroyed; ProgramShutdown
// closes and stops it.
constexpr unsigned kWaitingThreads = 4;
ConcurrentQueue& waitingQueue();

// A blocking wait (`what` names it) is about to start on the calling thread. While the check is
// on (the test programs turn it on) a wait on a worker of the global queue prints `what` on
// standard error and aborts the program: it would hold up every answer of the service.
void checkMayBlock(const char* what);
void setBlockingWaitCheck(bool on);

// Waits until every serial queue in existence has nothing queued or running (the program's exit,
// once nothing else queues work).
void waitUntilSerialQueuesIdle();
// Looks once whether every serial queue has nothing queued or running, waiting at most `limit` for
// each one busy; answers whether all were idle (a test settling the work it started).
bool serialQueuesIdleWithin(std::chrono::milliseconds limit);
// Queues the task on the main run loop (from any thread).
void async_main(std::function<void()> task);

// Deterministic mode: queued background work waits for drain() instead of running on threads.
void setDeterministic(bool on);
bool isDeterministic();
// Runs queued background tasks and the main loop's ready tasks, in order, until none is left.
size_t drain();
// Used by the queues in deterministic mode.
void enqueueDeterministic(DispatchQueue* queue, std::function<void()> task);
}  // namespace Dispatch

}  // namespace quenta
