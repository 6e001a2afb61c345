#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Core/Business/HVUserMessageBuzManager.h"

namespace quenta {

// The pushed messages (one a push) waiting to be stored. The first one queued starts a writer on
// the global queue; the writer stores every message queued by then together (at most
// kMostPerTransaction: HVUserMessageBuzManager::addEach, one transaction with a savepoint each),
// then those queued meanwhile, until none is left. It never waits for more to arrive: a lone push
// is stored at once. A message that was stored is then handed to the action queued with it, on
// the writer's thread. Thread-safe.
class PushedMessageQueue {
public:
    using Message = HVUserMessageBuzManager::Message;
    using Stored = std::function<void(const Message&)>;
    // Enough to share a transaction's cost, few enough that a transaction never holds the file long.
    static constexpr size_t kMostPerTransaction = 500;

    static PushedMessageQueue& shared();

    void add(const Message& message, uint32_t mute, Stored stored = {});

private:
    struct Queued {
        HVUserMessageBuzManager::Arrival arrival;
        Stored stored;
    };
    // The writer: stores what is queued until nothing is.
    void storeQueued();

    std::mutex mutex_;
    std::vector<Queued> queued_;
    bool writing_ = false;
};

}  // namespace quenta
