/*
 * Turns the ends of the sync steps into lines on standard error and one overall verdict, with a
 * local cause looked up once for them all.
 */
#include "tools/quenta-cli/SyncSteps.h"

#include <cstdio>

#include "tools/quenta-cli/CliSession.h"
#include "tools/quenta-cli/DataFolder.h"

namespace quenta::cli {

bool reportSteps(const std::vector<SyncStep>& steps, const std::string& whyNotFinished) {
    bool allWell = true;
    std::optional<std::string> local = dataFolderProblem();
    if (!local) local = failedWrite();
    for (const auto& step : steps) {
        std::string line;
        if (!step.end.ended) {
            line = "not finished" + whyNotFinished;
        } else if (step.end.failure) {
            // With a full disk each failed step names the disk; unfinished steps keep
            // `whyNotFinished`.
            line = "failed: " + (local ? *local : *step.end.failure);
        } else {
            continue;
        }
        allWell = false;
        std::fprintf(stderr, "sync: %s: %s\n", step.name, line.c_str());
    }
    return allWell;
}

}  // namespace quenta::cli
