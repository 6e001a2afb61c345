/*
 * Runs one contact synchronisation and reports how it ended. The request is fetched only after the
 * sync queue has been waited for, then polled on the main loop; both waits share the caller's
 * deadline.
 */
#include "tools/quenta-cli/ContactSync.h"

#include <string>

#include "Core/Business/HVContacterDataManager.h"
#include "Core/Business/Sync/HVContactSyncRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "tools/quenta-cli/CliSession.h"

namespace quenta::cli {

StepEnd synchroniseContacts(TimePoint deadline, const CliSession& session) {
    const auto manager = HVServiceSyncManager::getInstance();
    manager->syncContactReq();
    // The queue may be busy with the directory step, which waits while a catch-up holds the store.
    if (!manager->waitForSyncQueue(deadline)) return StepEnd{};
    const auto request = manager->contactSyncRequest();
    if (!request) return StepEnd::failed("it could not start");
    RunLoop::main().runUntil([&] { return !request->isRequesting() || stopRequested() || session.lostForGood(); }, deadline);
    // Still requesting means that the deadline, a stop or a lost service ended the wait: the
    // result is neither done nor failed.
    if (request->isRequesting()) return StepEnd{};
    if (request->stateCode() != 0) {
        const std::string text = request->stateDesc();
        // Without a description the number is shown, for example "state 5".
        return StepEnd::failed(text.empty() ? "state " + std::to_string(request->stateCode()) : text);
    }
    return StepEnd::done();
}

void printContacts() {
    say("contacts " + std::to_string(HVContacterDataManager().getAllContact().size()));
}

}  // namespace quenta::cli
