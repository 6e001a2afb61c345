#pragma once

#include <optional>
#include <string>
#include <vector>

// How each step of `sync` ended, and its report.
namespace quenta::cli {

struct StepEnd {
    bool ended = false;
    std::optional<std::string> failure;  // why an ended step failed

    static StepEnd done() { return {true, std::nullopt}; }
    static StepEnd failed(std::string why) { return {true, std::move(why)}; }
};

struct SyncStep {
    const char* name;
    StepEnd end;
};

// Writes one line on stderr for each step that failed ("sync: NAME: failed: WHY") or did not end
// ("sync: NAME: not finished" and `whyNotFinished`: " within N s", ": interrupted", ...); a failure
// names a local cause instead of its own text when there is one: the data folder's problem (a full
// disk, a read-only folder), else a store's refused write ("FILE: database is locked"). Answers
// whether every step ended well.
bool reportSteps(const std::vector<SyncStep>& steps, const std::string& whyNotFinished);

}  // namespace quenta::cli
