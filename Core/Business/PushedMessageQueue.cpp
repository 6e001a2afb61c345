#include "Core/Business/PushedMessageQueue.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

PushedMessageQueue& PushedMessageQueue::shared() {
    static PushedMessageQueue queue;
    return queue;
}

void PushedMessageQueue::add(const Message& message, uint32_t mute, Stored stored) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back({{message, mute}, std::move(stored)});
        if (std::exchange(writing_, true)) return;
    }
    Dispatch::globalQueue().async([this] { storeQueued(); });
}

void PushedMessageQueue::storeQueued() {
    // A writer that ends by an exception leaves the next push to start another.
    struct EndOnThrow {
        PushedMessageQueue& queue;
        ~EndOnThrow() {
            if (std::uncaught_exceptions() == 0) return;
            std::lock_guard lock(queue.mutex_);
            queue.writing_ = false;
        }
    } endOnThrow{*this};
    for (;;) {
        std::vector<Queued> taken;
        {
            std::lock_guard lock(mutex_);
            if (queued_.empty()) {
                writing_ = false;
                return;
            }
            const size_t count = std::min(queued_.size(), kMostPerTransaction);
            taken.assign(std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.begin() + count));
            queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
        }
        std::vector<HVUserMessageBuzManager::Arrival> arrivals;
        arrivals.reserve(taken.size());
        for (const auto& each : taken) arrivals.push_back(each.arrival);
        const std::vector<bool> kept = HVUserMessageBuzManager().addEach(arrivals);
        for (size_t i = 0; i < taken.size(); ++i) {
            if (kept[i] && taken[i].arrival.message->msgID && taken[i].stored) taken[i].stored(taken[i].arrival.message);
        }
    }
}

}  // namespace quenta
