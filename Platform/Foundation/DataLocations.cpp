/*
 * Answers the data folder: the path given to setHome() or, while that is empty, the one the
 * environment names, read anew at each call. Setting an empty path therefore brings the
 * environment's choice back.
 */
#include "Platform/Foundation/DataLocations.h"

#include <mutex>

#include "Platform/Foundation/Configuration.h"

namespace quenta::DataLocations {

namespace {
std::mutex mutex;
std::filesystem::path& overridden() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path fromEnvironment() {
    if (const auto home = Configuration::value(Configuration::kDataHome)) return *home;
    // With neither variable set, the folder lies below the current directory.
    return std::filesystem::path(Configuration::value(Configuration::kUserHome).value_or(".")) / ".local" / "share" /
           "quenta";
}
}  // namespace

std::filesystem::path home() {
    std::lock_guard lock(mutex);
    return overridden().empty() ? fromEnvironment() : overridden();
}

std::filesystem::path documents() { return home() / "Documents"; }

void setHome(std::filesystem::path path) {
    std::lock_guard lock(mutex);
    overridden() = std::move(path);
}

}  // namespace quenta::DataLocations
