#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>

#include "Core/Business/LaterServices.h"
#include "Core/Network/Session/SessionServices.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

// Drives the business services through the life of a session: the work before sign-in, the work
// after each good sign-in (first letting go of every per-user state when the user has changed),
// the start-up synchronisation once the main window allows it, leaving and re-entering the active
// state, and the switch to another user. Owns the network operation queue (5 at once) on which the
// start-up synchronisation runs.
//
// Threads: afterLogin comes on the sign-in answer's queue, setCanSync from the main thread,
// afterDisconnect on the main queue, hasAfterLogin from the push handlers. The flags are guarded by
// one lock; the synchronisation is started by whoever clears `needSync` under it, so it starts at
// most once per sign-in. The per-user reset and the work of addDBQueueWithBlock share a second
// lock, so database work handed here never overlaps a reset.
class HVServiceInit : public SessionServices, public std::enable_shared_from_this<HVServiceInit> {
public:
    static constexpr const char* kSyncBegin = "HVNOTIFY_SYNC_BEGIN";
    static constexpr const char* kSyncMsgTimeKey = "syncMsgTime";
    // The time the message synchronisation asks from: "syncMsgTime" of the user's settings.
    static int64_t storedSyncMsgTime();
    static constexpr size_t kNetworkOperations = 5;

    static std::shared_ptr<HVServiceInit> getInstance();
    // Forgets the shared object (tests).
    static void resetInstance();
    // Connects the business services at start-up: the settings store keeps private settings in
    // the user's main file, the records look up contacts and members in the user's stores, the
    // session calls the shared object after sign-ins, and the main connection's pushes reach the
    // business operations.
    static void install();

    // The work of later managers, one implementer of each kind (LaterServices.h): registering
    // replaces the one before, none takes it away. The directory, the own card and the stored
    // messages are there from the start; the others come with their managers' install.
    template <class Services>
    void provide(std::shared_ptr<Services> services) {
        std::lock_guard lock(mutex_);
        std::get<std::shared_ptr<Services>>(provided_) = std::move(services);
    }
    template <class Services>
    std::shared_ptr<Services> provided() const {
        std::lock_guard lock(mutex_);
        return std::get<std::shared_ptr<Services>>(provided_);
    }

    // Default and global settings, connection, and the private settings when automatic sign-in
    // is possible.
    void beforeLogin();
    bool hasAfterLogin() override;
    void afterLogin() override;
    void afterDisconnect() override;
    // YES allows the start-up synchronisation, and starts it when a sign-in waits for it.
    void setCanSync(bool canSync);
    bool canSync() const;
    // Adds the start-up synchronisation to the network queue.
    void syncService();
    // Signs out: settings without the user, reset at the next sign-in, queues cancelled,
    // disconnected, then the work before sign-in again.
    void switchUser();
    // Cancels the queued operations and disconnects.
    void inActiveApp();
    // Connects and signs in again when automatic sign-in is possible.
    void activeApp();
    void addNetQueueWithBlock(std::function<void()> block);
    // Runs the block on the high-priority global queue under the per-user lock.
    void addDBQueueWithBlock(std::function<void()> block);
    // Cancels what has not started on the network queue.
    void clearAllOperationQueue();

private:
    HVServiceInit();
    // Under the per-user lock: the new user's database, then every cache.
    void resetPerUserState();
    // The operation that syncService queues.
    void runStartupSync();

    mutable std::mutex mutex_;  // the flags and the later services
    bool canSync_ = false;
    bool needSync_ = false;
    bool hasAfterLogin_ = false;
    bool needResetDB_ = false;
    uint64_t disconnects_ = 0;  // so that a sign-in's work tells a disconnect that came meanwhile
    std::tuple<std::shared_ptr<DirectoryServices>, std::shared_ptr<OwnCardServices>, std::shared_ptr<MessageServices>,
               std::shared_ptr<ContactServices>, std::shared_ptr<SystemMessageServices>,
               std::shared_ptr<ConferenceServices>>
        provided_;

    std::mutex perUserMutex_;  // the per-user reset and database blocks
    OperationQueue ptclParseProcessingQueue_{kNetworkOperations};
};

}  // namespace quenta
