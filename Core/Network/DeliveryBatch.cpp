/*
 * Collects the outcomes delivered on a thread while a batch is open there and queues them when the
 * batch is destroyed; with no open batch they are queued at once. Batches nest through outer_, so
 * they must be destroyed in reverse order on the thread that made them. Collected work for the
 * global queue runs as one task, in the order delivered.
 */
#include "Core/Network/DeliveryBatch.h"

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
thread_local DeliveryBatch* openBatch = nullptr;

// Runs the batch's `done` when the last of its tasks lets go of it, run or dropped.
class WhenAllLetGo {
public:
    explicit WhenAllLetGo(std::function<void()> done) : done_(std::move(done)) {}
    ~WhenAllLetGo() {
        // The callback must not throw: destructors are noexcept by default, so an exception would
        // end the process.
        if (done_) done_();
    }
    WhenAllLetGo(const WhenAllLetGo&) = delete;
    WhenAllLetGo& operator=(const WhenAllLetGo&) = delete;

private:
    std::function<void()> done_;
};

void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // One failing handler does not cost the others their outcome.
    }
}
}  // namespace

DeliveryBatch::DeliveryBatch() : outer_(openBatch) { openBatch = this; }

DeliveryBatch::~DeliveryBatch() {
    openBatch = outer_;
    // Each task holds a share of this: two entries in apart_ and three in work_ make three tasks,
    // and the callback runs when the last is destroyed. With nothing collected it runs before this
    // destructor returns.
    auto done = std::make_shared<WhenAllLetGo>(std::move(done_));
    for (auto& [queue, work] : apart_) {
        queue->async([done, work = std::move(work)] { runGuarded(work); });
    }
    if (work_.empty()) return;
    Dispatch::globalQueue().async([done = std::move(done), work = std::move(work_)] {
        for (const auto& each : work) runGuarded(each);
    });
}

void DeliveryBatch::deliver(std::function<void()> work) {
    if (openBatch) {
        openBatch->work_.push_back(std::move(work));
    } else {
        Dispatch::globalQueue().async(std::move(work));
    }
}

void DeliveryBatch::deliverOn(std::shared_ptr<DispatchQueue> queue, std::function<void()> work) {
    if (openBatch) {
        openBatch->apart_.emplace_back(std::move(queue), std::move(work));
    } else {
        queue->async(std::move(work));
    }
}

void DeliveryBatch::whenDone(std::function<void()> done) { done_ = std::move(done); }

}  // namespace quenta
