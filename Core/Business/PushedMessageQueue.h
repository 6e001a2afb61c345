#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Business/HVUserMessageBuzManager.h"

namespace quenta {

class HVDatabaseQueue;

// The pushed messages (one a push) waiting to be stored. The first one queued starts a writer on
// the global queue; the writer stores every message queued by then together (at most
// kMostPerTransaction: HVUserMessageBuzManager::addEach, one transaction with a savepoint each),
// then those queued meanwhile, until none is left. It never waits for more to arrive: a lone push
// is stored at once. A message that was stored is then handed to the action queued with it, on
// the writer's thread. Thread-safe.
//
// Messages whose transaction the user's file refused (locked by another program, read-only,
// full) are kept here, in memory and in order, and stored before any later one: by the next push's
// writer, or kRetryInterval after the refusal (on the main loop's clock), again until the file
// takes them. They do not outlive the process, and are dropped (named on standard error) when
// another file is the user's by then (a user switch).
class PushedMessageQueue {
public:
    using Message = HVUserMessageBuzManager::Message;
    using Stored = std::function<void(const Message&)>;
    // Enough to share a transaction's cost, few enough that a transaction never holds the file long.
    static constexpr size_t kMostPerTransaction = 500;
    static constexpr std::chrono::seconds kRetryInterval{5};

    static PushedMessageQueue& shared();

    void add(const Message& message, uint32_t mute, Stored stored = {});

private:
    struct Queued {
        HVUserMessageBuzManager::Arrival arrival;
        Stored stored;
    };
    // The writer: stores what is queued until nothing is, or the file refuses it.
    void storeQueued();
    // Keeps the messages of a refused transaction for the next writer and asks for a retry.
    void keepRefused(std::vector<Queued> refused, const std::shared_ptr<HVDatabaseQueue>& file);
    // Starts a writer unless one runs; under mutex_. Whether the caller must start it.
    bool claimWriter();

    std::mutex mutex_;
    std::vector<Queued> queued_;
    bool writing_ = false;
    // Refused messages, oldest first, and the file that refused them; whether the last
    // transaction was refused.
    std::vector<Queued> refused_;
    std::weak_ptr<HVDatabaseQueue> refusedBy_;
    std::string refusedFile_;
    bool refusing_ = false;
    bool retryScheduled_ = false;
};

}  // namespace quenta
