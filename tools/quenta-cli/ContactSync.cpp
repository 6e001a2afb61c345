#include "tools/quenta-cli/ContactSync.h"

#include <string>

#include "Core/Business/HVContacterDataManager.h"
#include "Core/Business/Sync/HVContactSyncRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "tools/quenta-cli/CliSession.h"

namespace quenta::cli {

void synchroniseContacts(TimePoint deadline) {
    const auto manager = HVServiceSyncManager::getInstance();
    manager->syncContactReq();
    manager->waitForSyncQueue();
    const auto request = manager->contactSyncRequest();
    RunLoop::main().runUntil([&] { return !request || !request->isRequesting(); }, deadline);
}

void printContacts() {
    say("contacts " + std::to_string(HVContacterDataManager().getAllContact().size()));
}

}  // namespace quenta::cli
