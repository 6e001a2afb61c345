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

class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label);
    // Runs what was queued before, then stops its thread.
    ~SerialQueue() override;
    void async(Task task) override;

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

class ConcurrentQueue final : public DispatchQueue {
public:
    ConcurrentQueue(std::string label, unsigned threads);
    // Stops first.
    ~ConcurrentQueue() override;
    void async(Task task) override;
    // Waits at most `limit` until no task is queued or running; answers whether that happened.
    bool waitUntilIdle(std::chrono::milliseconds limit);
    // Waits for the tasks running now and ends the threads. Tasks not started by then, and tasks
    // queued later, never run: what they would touch may already be gone.
    void stop();
    // True once stop() has returned: no task of this queue runs any more.
    bool hasStopped() const { return stopped_.load(); }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::atomic<bool> stopped_{false};
    std::vector<std::thread> threads_;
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
// Never destroyed, so a task queued from any thread while the program exits is harmless; it is
// stopped when the program exits, together with the static objects made before its first use.
ConcurrentQueue& globalQueue();
// Waits at most `limit` until the global queue has no task queued or running.
bool waitUntilGlobalQueueIdle(std::chrono::milliseconds limit);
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
