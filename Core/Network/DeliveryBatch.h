#pragma once

#include <functional>
#include <vector>

namespace quenta {

// Hands outcomes and pushes to the high-priority global queue. While a batch is open on the
// calling thread (the decode queue during one received chunk), what is delivered is collected and
// handed over as one task when the batch closes, in order, instead of one task per packet.
class DeliveryBatch {
public:
    DeliveryBatch();
    ~DeliveryBatch();
    DeliveryBatch(const DeliveryBatch&) = delete;
    DeliveryBatch& operator=(const DeliveryBatch&) = delete;

    static void deliver(std::function<void()> work);

private:
    std::vector<std::function<void()>> work_;
    DeliveryBatch* outer_;
};

}  // namespace quenta
