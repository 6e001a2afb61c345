#pragma once

#include <optional>
#include <string>

namespace quenta::cli {

// "FOLDER: reason" when a file cannot be written and synced to disk in the data folder (a full
// disk, a read-only file system, a path through a file), or in the user's folder in it when
// `mobile` names one (a file in its place), none when it can. Checked before a command signs in,
// and again to name the reason of a store write that failed.
std::optional<std::string> dataFolderProblem(const std::string& mobile = {});

// A task of the main loop that threw (a store write that failed) marks the run as failed instead
// of being only written out: the problem of the data folder, else the exception's text, goes to
// stderr. So does a write a store refused (read-only, locked), which the store names. Main loop.
void watchFailedWrites();
// The first failed write's description, none while every write succeeded: the first store that
// refused one ("FILE: SQLite's reason"), else the first task that threw.
std::optional<std::string> failedWrite();

}  // namespace quenta::cli
