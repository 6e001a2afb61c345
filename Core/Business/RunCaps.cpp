/*
 * Holds the caps in force as process-wide atomics, each starting at its default. Each is atomic by
 * itself; the three are not exchanged as one unit.
 */
#include "Core/Business/RunCaps.h"

#include <atomic>

namespace quenta {

namespace {
std::atomic<size_t> directoryRows{RunCaps::kDirectoryRowsPerDownload};
std::atomic<size_t> syncMessages{RunCaps::kMessagesPerSyncRun};
std::atomic<size_t> historyPages{RunCaps::kHistoryPagesPerRequest};
}  // namespace

// Filled by position, so the order must follow the fields of RunCaps.
RunCaps RunCaps::current() { return {directoryRows.load(), syncMessages.load(), historyPages.load()}; }

void RunCaps::setCurrent(const RunCaps& caps) {
    directoryRows = caps.directoryRowsPerDownload;
    syncMessages = caps.messagesPerSyncRun;
    historyPages = caps.historyPagesPerRequest;
}

}  // namespace quenta
