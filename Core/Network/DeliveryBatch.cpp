#include "Core/Network/DeliveryBatch.h"

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
thread_local DeliveryBatch* openBatch = nullptr;
}  // namespace

DeliveryBatch::DeliveryBatch() : outer_(openBatch) { openBatch = this; }

DeliveryBatch::~DeliveryBatch() {
    openBatch = outer_;
    if (work_.empty()) return;
    Dispatch::globalQueue().async([work = std::move(work_)] {
        for (const auto& each : work) {
            try {
                each();
            } catch (...) {
                // One failing handler does not cost the others their outcome.
            }
        }
    });
}

void DeliveryBatch::deliver(std::function<void()> work) {
    if (openBatch) {
        openBatch->work_.push_back(std::move(work));
    } else {
        Dispatch::globalQueue().async(std::move(work));
    }
}

}  // namespace quenta
