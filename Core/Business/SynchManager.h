#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quenta {

class ProtocolBase;

// The message synchronisation (4102): asks for the messages since a time and hands a good answer
// to the user-message manager, which stores them with the answer's time. Without a session nothing
// is sent; a failure, a refusal or an answer that is not an object stores nothing.
//
// One synchronisation runs at a time. An order that comes while one runs (the service tells the
// client to synchronise again while more messages wait) is remembered once: another follows as
// soon as the running one is stored, from the "syncMsgTime" it stored. An order never asks from a
// time before the stored "syncMsgTime". So a backlog sent in pages
// arrives in order, each page stored once, and a flood of orders costs one more synchronisation.
//
// A run is the synchronisations of one connection. Once a run stored RunCaps::messagesPerSyncRun
// messages, a further order ends it: a line on standard error names the cap, what was stored
// stays, and nothing more is asked until the next connection.
//
// The service answers with every message since the time asked for, in one reply of any size: a
// reply over the size limits is read from a temporary file in bounded memory, within the two
// bounds of its text (CatchUpTextBounds), and a message whose text is too large to keep is
// stored as a line that says so (ReceivedMessageCheck::keepable). Its messages are stored as it
// is read, in transactions of bounded size (HVUserMessageBuzManager::processSyncUserMessages),
// the reply's time in the last. A synchronisation cut short (a failure, a bound passed, stop())
// keeps what it stored and the time it asked from: it is asked for again at the next order or
// sign-in, and what was stored is skipped then.
//
// stop() ends the synchronisation being applied: it reads no further and stores nothing more,
// and no answer is applied afterwards; so does the program's end.
//
// Threads: orders come from the start-up synchronisation and the push handlers; an answer is read
// and stored on a serial queue of its own, so the other answers that arrived with it are handled
// meanwhile; the state is guarded by a lock.
class SynchManager {
public:
    // Posted (main loop) each time a synchronisation of the run has ended, or an order has ended
    // the run at its cap: runState() tells how.
    static constexpr const char* kRunStateChanged = "SynchManagerRunStateChanged";

    // Where the run of the current connection stands, for a caller that waits for its catch-up.
    enum class RunState {
        Waiting,   // no synchronisation has ended yet, or one runs or is ordered
        Stored,    // the last one brought messages: the service may order the next page
        CaughtUp,  // the last one brought nothing: the service has nothing more to order
        Failed,    // the last one failed: the next order or sign-in asks again
        Capped,    // the run ended at its cap
    };

    static SynchManager& getInstance();

    void syncUserMsgWithLastSyncTime(int64_t lastSyncTime);
    RunState runState();
    // Why the last synchronisation failed when the cause is on this side (its reply could not be
    // kept in a temporary file, or passed a bound of its text); none when it did not fail so.
    std::optional<std::string> localFailure();
    // See above; answers at once. applying() tells whether an answer is still being applied.
    void stop();
    bool applying();
    // Forgets the run and any synchronisation under way (tests).
    void reset();

private:
    // What applying an answer came to: the number of messages it carried, none when nothing was
    // stored, and then why when the cause is on this side.
    struct Applied {
        std::optional<size_t> stored;
        std::optional<std::string> localFailure;
    };
    Applied syncUserMsgCallBack(const std::shared_ptr<ProtocolBase>& packet);
    // Whether applying an answer is to end (stop() or the program's end).
    bool stopping() const;
    // Sends the request of synchronisation `serial`; false when it could not be sent.
    bool send(int64_t lastSyncTime, uint64_t serial);
    // The outcome of synchronisation `serial`: the next one when ordered meanwhile, else idle.
    void finished(uint64_t serial, Applied applied);
    // Under the lock: starts counting a new run when the connection changed.
    void followConnection();
    // Under the lock: true, and the run ended (Capped) with its line, once it holds the cap's
    // messages.
    bool endAtCap();

    std::mutex mutex_;
    uint64_t connection_ = 0;  // the connection whose run is counted
    uint64_t serial_ = 0;      // the synchronisation under way, or the last one
    bool running_ = false;
    bool again_ = false;
    bool capped_ = false;
    size_t runMessages_ = 0;
    RunState lastEnded_ = RunState::Waiting;  // how the last synchronisation of the run ended
    std::optional<std::string> localFailure_;  // of the last synchronisation
    std::atomic<bool> stopped_{false};
    std::atomic<bool> applying_{false};
};

}  // namespace quenta
