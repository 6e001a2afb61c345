#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

class HVContactSyncRequest;

// The synchronisation work that belongs to no screen: the import of the phone's address book
// into the contacts, and the contact synchronisation with the service, one run at a time on a
// serial queue of its own, which the head-image step of the directory's first import shares (the
// start-up hands the queue to the directory), so the two never overlap.
//
// The queue is declared last, so it is stopped (after running what was queued) before the
// request it starts is let go.
class HVServiceSyncManager : public std::enable_shared_from_this<HVServiceSyncManager> {
public:
    static constexpr const char* kCardQuery = "HVNOTIFY_CARD_QUERY";

    static std::shared_ptr<HVServiceSyncManager> getInstance();
    // Forgets the shared object once its queue has run what was queued (tests).
    static void resetInstance();
    // Gives the start-up object and the push handlers the contact work.
    static void install();

    ~HVServiceSyncManager();

    // On the caller's thread (never the main thread: the book may wait for the user): stores, as
    // new contacts, the persons of the address book not yet linked to a contact that have a
    // mobile number. True when contacts were imported and kept.
    bool importAddrBookToDataBase();
    // Starts a contact synchronisation on the synchronisation queue unless one is running;
    // returns at once.
    void syncContactReq();
    // The last synchronisation started, none before the first.
    std::shared_ptr<HVContactSyncRequest> contactSyncRequest() const;
    // A run whose request found no connection (a lost connection cut it): started again on the
    // synchronisation queue at once when signed in since, else after the next sign-in's
    // after-sign-in work (signedIn). Any thread.
    void startAgainAfterSignIn(std::shared_ptr<HVContactSyncRequest> run);
    // The main connection ended (main loop); a sign-in's after-sign-in work ran (any thread).
    void connectionLost();
    void signedIn();

    // Asks the service for the card of the mobile; the answer is announced as kCardQuery with its
    // Outcome and, on success, "card" (a transport failure: Outcome::networkFailure()).
    void queryCard(const std::string& mobile);

    // The synchronisation queue, which keeps this object while held.
    std::shared_ptr<DispatchQueue> synchronisationQueue();

    // Runs what was queued on the synchronisation queue so far, then returns (tests, exit); with
    // a deadline, returns by then all the same. Whether the queue got there.
    bool waitForSyncQueue(std::optional<TimePoint> deadline = std::nullopt);

private:
    HVServiceSyncManager();

    void startAgain(std::shared_ptr<HVContactSyncRequest> run);

    mutable std::mutex mutex_;  // the requests and the sign-in mark, set on the queue and read from any thread
    std::shared_ptr<HVContactSyncRequest> contactSyncRequest_;
    bool signedIn_ = false;  // since the last connection's end
    std::shared_ptr<HVContactSyncRequest> cutRun_;  // waits for the next sign-in
    SerialQueue syncQueue_;
};

}  // namespace quenta
