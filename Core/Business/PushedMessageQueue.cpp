/*
 * Stores arriving messages in batches in the background and keeps in memory those the database
 * file refuses, until a retry stores them. add and the retry timer start storeQueued when no
 * writer runs; it takes batches from queued_, stores them outside the lock, and ends when the
 * queue is empty or a batch is refused. A refused batch waits in refused_, which the next writer
 * puts back in front. Own messages travel the same lists, and changeKept and settleOwn bring
 * changes that come meanwhile to the kept or stored record. mutex_ guards the lists and flags.
 */
#include "Core/Business/PushedMessageQueue.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "Core/Business/CatchUpTextBounds.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/SynchManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

namespace {
constexpr uint32_t kMuted = 1;

// The one measure by which keptText_ grows and shrinks; an arrival without a message counts 0.
uint64_t textOf(const HVUserMessageBuzManager::Arrival& arrival) {
    return arrival.message ? CatchUpTextBounds::storedSize(*arrival.message) : 0;
}

// The first refusal of a file and the first text let go since the last catch-up: one line each.
void reportKept(bool firstRefusal, bool firstLetGo, const std::string& file) {
    if (firstRefusal) StderrReport::line("messages are kept in memory until " + file + " takes writes again");
    if (firstLetGo) {
        StderrReport::line("pushed texts past " + std::to_string(PushedMessageQueue::kMostKeptText) +
                           " bytes kept in memory are let go: the message synchronisation brings them again once the "
                           "store takes writes");
    }
}

}  // namespace

PushedMessageQueue& PushedMessageQueue::shared() {
    static PushedMessageQueue queue;
    return queue;
}

// Call it with mutex_ held. True goes only to the caller that turns writing_ from false to true,
// and that caller must start storeQueued; this keeps a single writer running.
bool PushedMessageQueue::claimWriter() { return !std::exchange(writing_, true); }

void PushedMessageQueue::add(const Message& message, uint32_t mute, Stored stored) {
    bool firstLetGo = false;
    bool startWriter = false;
    {
        std::lock_guard lock(mutex_);
        queued_.push_back({{message, mute}, std::move(stored), nullptr});
        keptText_ += textOf(queued_.back().arrival);
        // While the file refuses, what waits for it is bounded, and the retry stores it.
        if (refusing_) firstLetGo = keepWithinBound();
        // While the file refuses, a push starts no writer, since it would run into the same
        // refusal; the scheduled retry does it.
        startWriter = !refusing_ && claimWriter();
    }
    reportKept(false, firstLetGo, {});
    if (startWriter) Dispatch::globalQueue().async([this] { storeQueued(); });
}

// Takes over an own message that the file has already refused; `file` must not be null. `sending`
// is the key by which changeKept finds the record later. The same OwnKept object sits in ownKept_
// and in the refused entry, and is matched by pointer when it is settled.
void PushedMessageQueue::keepOwn(const Message& record, const Message& sending,
                                 const std::shared_ptr<HVDatabaseQueue>& file) {
    auto own = std::make_shared<OwnKept>();
    own->record = record;
    own->sending = sending;
    bool firstRefusal = false;
    {
        std::lock_guard lock(mutex_);
        ownKept_.push_back(own);
        // After the refused ones: it was refused after them.
        refused_.push_back({{record, kMuted}, {}, own});
        keptText_ += textOf(refused_.back().arrival);
        refusedBy_ = file;
        refusedFile_ = file->path().string();
        firstRefusal = !std::exchange(refusing_, true);
    }
    reportKept(firstRefusal, false, file->path().string());
    scheduleRetry();
}

// Brings a change to an own message wherever it is now: a waiting record is changed at once, one
// being stored gets the change later, and a stored one is changed through its id. False means that
// the queue does not know `sending`.
bool PushedMessageQueue::changeKept(const Message& sending, const Change& change) {
    Message record, shown;
    std::optional<int64_t> storedId;
    {
        std::lock_guard lock(mutex_);
        const auto kept = std::find_if(ownKept_.begin(), ownKept_.end(),
                                       [&](const auto& own) { return own->sending == sending; });
        if (kept != ownKept_.end()) {
            OwnKept& own = **kept;
            // Tells settleOwn that a change has come, so the stored id need not be remembered for
            // one.
            own.changed = true;
            if (own.storing) {
                own.lateChanges.push_back(change);  // applied to the stored record once it is stored
                return true;
            }
            change(*own.record);
            record = own.record;
            // The copy is made under the lock, so what is shown stays as it is when the record
            // changes again.
            shown = std::make_shared<HVModelMessage>(*own.record);
        } else {
            const auto stored = std::find_if(ownStored_.begin(), ownStored_.end(),
                                             [&](const auto& each) { return each.first == sending; });
            if (stored == ownStored_.end()) return false;
            storedId = stored->second;
            // A remembered id serves one change and is then forgotten.
            ownStored_.erase(stored);
        }
    }
    // The store and the display are called after the lock is released, so pushes need not wait for
    // them.
    if (storedId) {
        HVUserMessageBuzManager().changeStored(*storedId, sending->kind(), change);
    } else {
        HVUserMessageBuzManager::showKeptOwn(record, shown);
    }
    return true;
}

// Compares the file object, not its path: after a change of user the new file does not count as
// refusing.
bool PushedMessageQueue::refuses(const std::shared_ptr<HVDatabaseQueue>& file) const {
    std::lock_guard lock(mutex_);
    return refusing_ && refusedBy_.lock() == file;
}

std::vector<std::pair<PushedMessageQueue::Message, PushedMessageQueue::Message>> PushedMessageQueue::keptOwnOf(
        const std::string& dialogId) const {
    std::vector<std::pair<Message, Message>> kept;
    std::lock_guard lock(mutex_);
    for (const auto& own : ownKept_) {
        // Records in the writer's hands are left out, as it works on them without the lock.
        if (!own->storing && own->record->dialogId == dialogId) {
            kept.emplace_back(own->record, std::make_shared<HVModelMessage>(*own->record));
        }
    }
    return kept;
}

// Lowers the time so that the next synchronisation still reaches the texts let go that this one
// did not cover. Asked from 100 up to 200, with dates 50 and 120 let go, 120 is covered and 50 is
// not, so 49 is kept. A date of 250 leaves 200 as it is.
int64_t PushedMessageQueue::syncTimeToKeep(int64_t askedFrom, int64_t syncTime) const {
    std::lock_guard lock(mutex_);
    int64_t kept = syncTime;
    for (const int64_t date : letGo_) {
        const bool covered = date > askedFrom && date <= syncTime;
        if (!covered) kept = std::min(kept, date - 1);
    }
    return kept;
}

// Forgets the dates this synchronisation covered, by the same range as syncTimeToKeep: from 100 to
// 200, a date of 100 stays and 200 goes.
void PushedMessageQueue::caughtUp(int64_t askedFrom, int64_t syncTime) {
    std::lock_guard lock(mutex_);
    std::erase_if(letGo_, [&](int64_t date) { return date > askedFrom && date <= syncTime; });
}

// Call it with mutex_ held. It empties from the end of queued_ before touching refused_, whose
// entries are older. Own messages are passed over, so the total can stay above the bound. True
// only when letGo_ was empty before and something was let go, which gives one report line per
// catch-up.
bool PushedMessageQueue::keepWithinBound() {
    const bool first = letGo_.empty();
    size_t letGo = 0;
    // The newest pushed texts go first: the kept ones stay a run from the oldest.
    for (auto* list : {&queued_, &refused_}) {
        for (auto each = list->end(); each != list->begin() && keptText_ > kMostKeptText;) {
            --each;
            if (each->own) continue;
            keptText_ -= textOf(each->arrival);
            letGo_.push_back(each->arrival.message ? each->arrival.message->date.value_or(0) : 0);
            each = list->erase(each);
            ++letGo;
        }
    }
    if (letGo > 0) catchUpWanted_ = true;
    return first && letGo > 0;
}

// Runs as the single writer, in rounds: take a batch under the lock, store it without the lock,
// settle it. Each way out must clear writing_, or no writer would start again: the empty queue
// does it here, a refusal in keepRefused, an exception in EndOnThrow.
void PushedMessageQueue::storeQueued() {
    // A writer that ends by an exception leaves the next push to start another.
    struct EndOnThrow {
        PushedMessageQueue& queue;
        ~EndOnThrow() {
            // On a normal end writing_ is already cleared and another writer may have claimed it
            // since; clearing it again would let two run.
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
        bool catchUp = false;
        {
            std::lock_guard lock(mutex_);
            // The refused ones go first, into the file that refused them only.
            if (file && refusedBy_.lock() == file) {
                queued_.insert(queued_.begin(), std::make_move_iterator(refused_.begin()), std::make_move_iterator(refused_.end()));
            } else {
                dropped = refused_.size();
                droppedFile = refusedFile_;
                for (const auto& each : refused_) keptText_ -= textOf(each.arrival);
                // Own records leave ownKept_ together with their dropped entries, so changeKept no
                // longer finds them.
                std::erase_if(ownKept_, [&](const auto& own) {
                    return std::any_of(refused_.begin(), refused_.end(), [&](const Queued& each) { return each.own == own; });
                });
                if (dropped > 0) letGo_.clear();  // awaited for the user whose store it was
                refusing_ = false;  // the user's file has not refused
            }
            refused_.clear();
            if (queued_.empty()) {
                writing_ = false;
                // The order of the tests matters: while refusing_ is set the exchange is not
                // reached, and the wish for a catch-up stays for a later run.
                catchUp = !refusing_ && std::exchange(catchUpWanted_, false) && !letGo_.empty();
            } else {
                const size_t count = std::min(queued_.size(), kMostPerTransaction);
                taken.assign(std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.begin() + count));
                queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
                for (auto& each : taken) {
                    keptText_ -= textOf(each.arrival);
                    // From here until settleOwn the writer uses the record without the lock;
                    // changeKept sees the mark and queues its change instead.
                    if (each.own) each.own->storing = true;
                }
            }
        }
        if (dropped > 0) {
            StderrReport::line("dropped " + std::to_string(dropped) + " messages kept for " + droppedFile +
                               ": it is no longer the user's store");
        }
        if (taken.empty()) {
            // Texts were let go while the file refused: the synchronisation from the time kept
            // before them brings them now that it takes writes.
            if (catchUp) SynchManager::getInstance().syncUserMsgWithLastSyncTime(HVServiceInit::storedSyncMsgTime());
            return;
        }
        std::vector<HVUserMessageBuzManager::Arrival> arrivals;
        arrivals.reserve(taken.size());
        for (const auto& each : taken) {
            arrivals.push_back(each.arrival);
            // Only this writer touches it until settleOwn.
            if (each.own) arrivals.back().onStored = [own = each.own](const HVModelMessage& stored) { own->storedId = stored.msgID; };
        }
        // No result is handled as a refusal of the whole batch; otherwise there is one flag per
        // arrival, in the order of `taken`.
        const auto kept = HVUserMessageBuzManager().addEach(arrivals);
        // Without a file of the user's (signed out) there is nothing to keep them for.
        if (!kept && !file) {
            settleOwn(taken, Settled::dropped);
            // Goes on instead of returning, so that the loop ends through the empty queue, which
            // clears writing_.
            continue;
        }
        if (!kept) {
            // Settled before it is kept again: in the other order a retry could already have taken
            // the batch, and its storing marks would be cleared under it.
            settleOwn(taken, Settled::refused);
            keepRefused(std::move(taken), file);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            refusing_ = false;
        }
        settleOwn(taken, Settled::stored);
        for (size_t i = 0; i < taken.size(); ++i) {
            // The callback runs outside the lock, and only for an arrival that was flagged and has
            // its row id.
            if ((*kept)[i] && taken[i].arrival.message->msgID && taken[i].stored) taken[i].stored(taken[i].arrival.message);
        }
    }
}

// Ends the storing of a batch's own messages. Refused ones stay kept and take their late changes
// in memory. Stored ones leave ownKept_, and their late changes go to the stored message. The work
// is collected under the lock and done after it, because it calls the store and the display.
void PushedMessageQueue::settleOwn(const std::vector<Queued>& taken, Settled settled) {
    std::vector<std::pair<Message, Message>> shown;  // records kept, with copies to show
    struct StoredOwn {
        int64_t msgId;
        MessageKind kind;
        std::vector<Change> changes;  // outcomes that came while it was stored
    };
    std::vector<StoredOwn> stored;
    std::vector<Message> gone;
    {
        std::lock_guard lock(mutex_);
        for (const auto& each : taken) {
            if (!each.own) continue;
            OwnKept& own = *each.own;
            own.storing = false;
            auto changes = std::exchange(own.lateChanges, {});
            if (settled == Settled::refused) {
                for (const auto& change : changes) change(*own.record);
                if (!changes.empty()) shown.emplace_back(own.record, std::make_shared<HVModelMessage>(*own.record));
                continue;
            }
            std::erase(ownKept_, each.own);
            if (!own.storedId) {
                // Not stored: signed out, or the service's copy was stored before it (its bubble
                // gives way to that copy).
                gone.push_back(own.record);
            } else if (!changes.empty()) {
                stored.push_back({*own.storedId, own.record->kind(), std::move(changes)});
            } else if (!own.changed) {
                // No change has come yet, so the id is remembered for changeKept to find the
                // stored message.
                ownStored_.emplace_back(own.sending, *own.storedId);
            }
        }
    }
    for (const auto& record : gone) HVUserMessageBuzManager::defaultDialogMsgCache().forgetBeingStored(record);
    for (const auto& [record, copy] : shown) HVUserMessageBuzManager::showKeptOwn(record, copy);
    for (const auto& [msgId, kind, changes] : stored) {
        for (const auto& change : changes) HVUserMessageBuzManager().changeStored(msgId, kind, change);
    }
}

void PushedMessageQueue::keepRefused(std::vector<Queued> refused, const std::shared_ptr<HVDatabaseQueue>& file) {
    bool firstRefusal = false;
    bool firstLetGo = false;
    {
        std::lock_guard lock(mutex_);
        // storeQueued took these sizes off when it took the batch, so they are added again.
        for (const auto& each : refused) keptText_ += textOf(each.arrival);
        // Before those kept while its transaction ran.
        refused.insert(refused.end(), std::make_move_iterator(refused_.begin()), std::make_move_iterator(refused_.end()));
        refused_ = std::move(refused);
        refusedBy_ = file;
        refusedFile_ = file->path().string();
        firstRefusal = !std::exchange(refusing_, true);
        firstLetGo = keepWithinBound();
        // Cleared under the same lock that sets refusing_, so a push in between cannot start a
        // writer against the refusing file.
        writing_ = false;
    }
    reportKept(firstRefusal, firstLetGo, file->path().string());
    scheduleRetry();
}

// Keeps at most one timer pending. The mark is cleared when the timer fires, so another refusal
// schedules the next try, and this repeats until the file takes the writes.
void PushedMessageQueue::scheduleRetry() {
    {
        std::lock_guard lock(mutex_);
        if (std::exchange(retryScheduled_, true)) return;
    }
    RunLoop::main().postAfter(kRetryInterval, [this] {
        {
            std::lock_guard lock(mutex_);
            retryScheduled_ = false;
            // Nothing waits, or a writer is already running, which picks up refused_ itself at its
            // next round.
            if ((refused_.empty() && queued_.empty()) || !claimWriter()) return;
        }
        // The main run loop carries only the timer; the storing runs on the global queue.
        Dispatch::globalQueue().async([this] { storeQueued(); });
    });
}

}  // namespace quenta
