#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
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
// full) are kept here, in memory and in order, with those pushed after them, and stored before
// any later one kRetryInterval after the refusal (on the main loop's clock), again until the file
// takes them. They do not outlive the process, and are dropped (named on standard error) when
// another file is the user's by then (a user switch).
//
// The user's own messages whose record the file refused are kept with them (keepOwn) while they
// go on being sent: the send's outcome is applied to the kept record (changeKept) and shown in its
// bubble, and the record is stored once, with it, when the file takes writes.
//
// What is kept holds at most kMostKeptText of text. Past it a pushed text is let go (one line on
// standard error) and awaited from the service's message synchronisation: the time to synchronise
// from is kept before the earliest text let go (syncTimeToKeep), and once the file takes writes
// again a synchronisation is started, which brings them back. An own message is never let go.
class PushedMessageQueue {
public:
    using Message = HVUserMessageBuzManager::Message;
    using Stored = std::function<void(const Message&)>;
    // Enough to share a transaction's cost, few enough that a transaction never holds the file long.
    static constexpr size_t kMostPerTransaction = 500;
    static constexpr std::chrono::seconds kRetryInterval{5};

    // The most text (as stored) kept while the file refuses writes.
    static constexpr uint64_t kMostKeptText = 64ull * 1024 * 1024;

    static PushedMessageQueue& shared();

    void add(const Message& message, uint32_t mute, Stored stored = {});
    // Keeps an own message (`record`, shown being stored) whose write `file` refused; `sending` is
    // the copy on the send road, by which its outcome finds it.
    void keepOwn(const Message& record, const Message& sending, const std::shared_ptr<HVDatabaseQueue>& file);
    // Whether `file` refused the last write: an own message is then kept without trying it.
    bool refuses(const std::shared_ptr<HVDatabaseQueue>& file) const;
    // The own messages of the dialog kept, each with a copy to show (none while a transaction
    // stores it).
    std::vector<std::pair<Message, Message>> keptOwnOf(const std::string& dialogId) const;
    using Change = std::function<void(HVModelMessage&)>;
    // Applies `change` (the send's outcome) to the kept record of the own message on the send road
    // as `sending`, shown in its bubble, or to the stored record once it is stored; false when that
    // message was never kept.
    bool changeKept(const Message& sending, const Change& change);
    // The time to synchronise from that a synchronisation asked from `askedFrom` and answered up to
    // `syncTime` may keep: before every text let go that its answer did not cover.
    int64_t syncTimeToKeep(int64_t askedFrom, int64_t syncTime) const;
    // Once that time is kept: the texts let go that its answer covered are no longer awaited.
    void caughtUp(int64_t askedFrom, int64_t syncTime);

private:
    // An own message kept; its record changes under mutex_, never while a transaction stores it.
    struct OwnKept {
        Message record;
        Message sending;
        bool storing = false;
        bool changed = false;             // its outcome came
        Number storedId;                  // once stored
        std::vector<Change> lateChanges;  // outcomes that came while a transaction stored it
    };
    struct Queued {
        HVUserMessageBuzManager::Arrival arrival;
        Stored stored;
        std::shared_ptr<OwnKept> own;  // for an own message
    };
    // The writer: stores what is queued until nothing is, or the file refuses it.
    void storeQueued();
    // Keeps the messages of a refused transaction for the next writer and asks for a retry.
    void keepRefused(std::vector<Queued> refused, const std::shared_ptr<HVDatabaseQueue>& file);
    // Starts a writer unless one runs; under mutex_. Whether the caller must start it.
    bool claimWriter();
    // Under mutex_: lets go of the newest pushed texts past kMostKeptText; whether they are the
    // first let go since those let go before came back (the one line on standard error).
    bool keepWithinBound();
    // After the messages of a transaction were stored (or refused): the own ones' outcomes that came
    // meanwhile.
    enum class Settled { stored, refused, dropped };
    void settleOwn(const std::vector<Queued>& taken, Settled settled);
    void scheduleRetry();

    mutable std::mutex mutex_;
    std::vector<Queued> queued_;
    bool writing_ = false;
    // Refused messages, oldest first, and the file that refused them; whether the last
    // transaction was refused.
    std::vector<Queued> refused_;
    std::weak_ptr<HVDatabaseQueue> refusedBy_;
    std::string refusedFile_;
    bool refusing_ = false;
    bool retryScheduled_ = false;
    // The text of the messages in queued_ and refused_.
    uint64_t keptText_ = 0;
    // The dates of the texts let go, awaited from the message synchronisation; whether one is to
    // be started once the file takes writes.
    std::vector<int64_t> letGo_;
    bool catchUpWanted_ = false;
    // Own messages kept, and those stored before their outcome came with their stored local ids.
    std::vector<std::shared_ptr<OwnKept>> ownKept_;
    std::vector<std::pair<Message, int64_t>> ownStored_;
};

}  // namespace quenta
