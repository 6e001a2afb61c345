#pragma once

#include <filesystem>

namespace quenta::PrivateFolder {

// Makes `folder` with its missing parents. Every folder from the data home (DataLocations) down
// to it becomes its owner's only (mode 0700), also one that existed with a wider mode, whatever
// the process's umask; folders outside the data home keep the usual mode. False when the folder
// cannot be made.
bool make(const std::filesystem::path& folder);

}  // namespace quenta::PrivateFolder
