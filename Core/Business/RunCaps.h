#pragma once

#include <cstddef>

namespace quenta {

// Upper bounds on what the service can make the client store in one run, each far above any real
// organisation or backlog. Past one, the run ends as a failure that names the cap, and what was
// stored before stays.
struct RunCaps {
    // Branch and member rows of one directory download.
    static constexpr size_t kDirectoryRowsPerDownload = 2'000'000;
    // Messages of the message synchronisations of one connection (the start-up one and every one
    // the service orders after it).
    static constexpr size_t kMessagesPerSyncRun = 1'000'000;
    // Pages of the size asked for in the answer of one history request (5104).
    static constexpr size_t kHistoryPagesPerRequest = 4;

    size_t directoryRowsPerDownload = kDirectoryRowsPerDownload;
    size_t messagesPerSyncRun = kMessagesPerSyncRun;
    size_t historyPagesPerRequest = kHistoryPagesPerRequest;

    // The caps in force (the defaults above until set; tests set small ones).
    static RunCaps current();
    static void setCurrent(const RunCaps& caps);
};

}  // namespace quenta
