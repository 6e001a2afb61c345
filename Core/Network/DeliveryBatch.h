#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quenta {

class DispatchQueue;

// Hands outcomes and pushes to the high-priority global queue. While a batch is open on the
// calling thread (the decode queue during one received chunk), what is delivered is collected and
// handed over as one task when the batch closes, in order, instead of one task per packet. Work
// that takes long (applying a big answer) goes to a queue of its own instead, handed over when the
// batch closes too, so that it holds back none of the batch's other outcomes.
class DeliveryBatch {
public:
    DeliveryBatch();
    ~DeliveryBatch();
    DeliveryBatch(const DeliveryBatch&) = delete;
    DeliveryBatch& operator=(const DeliveryBatch&) = delete;

    static void deliver(std::function<void()> work);
    // Runs `work` on `queue` rather than with the batch's other outcomes.
    static void deliverOn(std::shared_ptr<DispatchQueue> queue, std::function<void()> work);
    // `done` runs once all the work of this batch has run, that handed to queues of their own too.
    void whenDone(std::function<void()> done);

private:
    std::vector<std::function<void()>> work_;
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> apart_;
    std::function<void()> done_;
    DeliveryBatch* outer_;
};

}  // namespace quenta
