#include "Core/Business/UnreadTally.h"

#include <mutex>
#include <unordered_map>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {

namespace {

// The counts carried from the last transaction that kept them: those of `queue`'s file once it had
// ended `writesEnded` writes.
struct Carried {
    std::mutex mutex;
    std::weak_ptr<HVDatabaseQueue> queue;
    uint64_t writesEnded = 0;
    std::unordered_map<std::string, int64_t> counts;

    // Still what the file holds: nothing but the carrying transaction wrote it since.
    bool holdFor(const std::shared_ptr<HVDatabaseQueue>& file, uint64_t writes) const {
        return file && queue.lock() == file && writesEnded == writes;
    }
};

Carried& carried() {
    static Carried shared;
    return shared;
}

}  // namespace

UnreadTally::Transaction::Transaction(const std::shared_ptr<HVDatabaseQueue>& queue, bool outermost)
    : queue_(queue), outermost_(outermost), writesAtStart_(queue ? queue->writesEnded() : 0) {}

int64_t UnreadTally::Transaction::afterUnreadInsert(const std::string& dialogId,
                                                    const std::function<int64_t()>& countFromStore) {
    if (const auto counted = counts_.find(dialogId); counted != counts_.end()) return ++counted->second;
    if (outermost_) {
        Carried& kept = carried();
        std::lock_guard lock(kept.mutex);
        if (kept.holdFor(queue_.lock(), writesAtStart_)) {
            if (const auto known = kept.counts.find(dialogId); known != kept.counts.end()) {
                return counts_[dialogId] = known->second + 1;
            }
        }
    }
    return counts_[dialogId] = countFromStore();
}

void UnreadTally::Transaction::carry() const {
    const auto queue = queue_.lock();
    if (!outermost_ || !queue) return;
    Carried& kept = carried();
    std::lock_guard lock(kept.mutex);
    // Another write ended after this one, or this one was joined to another: nothing is known.
    if (queue->writesEnded() != writesAtStart_ + 1) return;
    if (!kept.holdFor(queue, writesAtStart_)) kept.counts.clear();
    kept.queue = queue;
    kept.writesEnded = writesAtStart_ + 1;
    for (const auto& [dialogId, count] : counts_) kept.counts[dialogId] = count;
}

}  // namespace quenta
