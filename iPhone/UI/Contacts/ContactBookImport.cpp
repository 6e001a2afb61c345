/*
 * Runs one import at a time, guarded by an atomic flag that stays set from the accepted start
 * until the completion task runs on the main loop.
 */
#include "iPhone/UI/Contacts/ContactBookImport.h"

#include <atomic>
#include <exception>

#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta::ContactBookImport {

namespace {
std::atomic<bool> running{false};
}  // namespace

bool start(std::function<void(bool imported)> done) {
    // exchange() tests and sets in one step, so two callers cannot both see false.
    if (running.exchange(true)) return false;
    Dispatch::waitingQueue().async([done = std::move(done)] {
        const auto sync = HVServiceSyncManager::getInstance();
        bool imported = false;
        try {
            imported = sync->importAddrBookToDataBase();
        } catch (const std::exception&) {
            imported = false;  // a store that failed imported nothing; the next pull tries again
        }
        if (imported) sync->syncContactReq();
        Dispatch::async_main([done, imported] {
            // Cleared before the callback, so done may start another import.
            running = false;
            if (done) done(imported);
        });
    });
    return true;
}

bool isRunning() { return running.load(); }

}  // namespace quenta::ContactBookImport
