#include "Core/Business/PushedMessageQueue.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

PushedMessageQueue& PushedMessageQueue::shared() {
    static PushedMessageQueue queue;
    return queue;
}

bool PushedMessageQueue::claimWriter() { return !std::exchange(writing_, true); }

void PushedMessageQueue::add(const Message& message, uint32_t mute, Stored stored) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back({{message, mute}, std::move(stored)});
        if (!claimWriter()) return;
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
    const auto file = HVDatabaseManager::getInstance()->innerDatabase();
    for (;;) {
        std::vector<Queued> taken;
        size_t dropped = 0;
        std::string droppedFile;
        {
            std::lock_guard lock(mutex_);
            // The refused ones go first, into the file that refused them only.
            if (file && refusedBy_.lock() == file) {
                queued_.insert(queued_.begin(), std::make_move_iterator(refused_.begin()), std::make_move_iterator(refused_.end()));
            } else {
                dropped = refused_.size();
                droppedFile = refusedFile_;
            }
            refused_.clear();
            if (queued_.empty()) {
                writing_ = false;
                return;
            }
            const size_t count = std::min(queued_.size(), kMostPerTransaction);
            taken.assign(std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.begin() + count));
            queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
        }
        if (dropped > 0) {
            StderrReport::line("dropped " + std::to_string(dropped) + " pushed messages kept for " + droppedFile +
                               ": it is no longer the user's store");
        }
        std::vector<HVUserMessageBuzManager::Arrival> arrivals;
        arrivals.reserve(taken.size());
        for (const auto& each : taken) arrivals.push_back(each.arrival);
        const auto kept = HVUserMessageBuzManager().addEach(arrivals);
        // Without a file of the user's (signed out) there is nothing to keep them for.
        if (!kept && !file) continue;
        if (!kept) {
            keepRefused(std::move(taken), file);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            refusing_ = false;
        }
        for (size_t i = 0; i < taken.size(); ++i) {
            if ((*kept)[i] && taken[i].arrival.message->msgID && taken[i].stored) taken[i].stored(taken[i].arrival.message);
        }
    }
}

void PushedMessageQueue::keepRefused(std::vector<Queued> refused, const std::shared_ptr<HVDatabaseQueue>& file) {
    bool firstRefusal = false;
    bool scheduleRetry = false;
    {
        std::lock_guard lock(mutex_);
        refused_ = std::move(refused);
        refusedBy_ = file;
        refusedFile_ = file->path().string();
        firstRefusal = !std::exchange(refusing_, true);
        scheduleRetry = !std::exchange(retryScheduled_, true);
        writing_ = false;
    }
    if (firstRefusal) {
        StderrReport::line("pushed messages are kept in memory until " + file->path().string() + " takes writes again");
    }
    if (!scheduleRetry) return;
    RunLoop::main().postAfter(kRetryInterval, [this] {
        {
            std::lock_guard lock(mutex_);
            retryScheduled_ = false;
            if (refused_.empty() || !claimWriter()) return;
        }
        Dispatch::globalQueue().async([this] { storeQueued(); });
    });
}

}  // namespace quenta
