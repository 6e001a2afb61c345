#pragma once

#include <memory>
#include <mutex>

#include "Core/Business/HVServiceHooks.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

// The synchronisation work that belongs to no screen: the import of the phone's address book
// into the contacts, and the contact synchronisation with the service, one run at a time on a
// serial queue of its own.
class HVServiceSyncManager {
public:
    static std::shared_ptr<HVServiceSyncManager> getInstance();
    // Forgets the shared object once its queue has run what was queued (tests).
    static void resetInstance();
    // Gives the start-up object and the push handlers the contact work.
    static void addHooks(HVServiceHooks& hooks);

    ~HVServiceSyncManager();

    // On the caller's thread (never the main thread: the book may wait for the user): stores, as
    // new contacts, the persons of the address book not yet linked to a contact that have a
    // mobile number. True when contacts were imported and kept.
    bool importAddrBookToDataBase();

    // Runs what was queued on the synchronisation queue so far, then returns (tests, exit).
    void waitForSyncQueue();

private:
    HVServiceSyncManager();

    SerialQueue syncQueue_;
};

}  // namespace quenta
