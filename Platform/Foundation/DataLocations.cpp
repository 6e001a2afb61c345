#include "Platform/Foundation/DataLocations.h"

#include <cstdlib>
#include <mutex>

namespace quenta::DataLocations {

namespace {
std::mutex mutex;
std::filesystem::path& overridden() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path fromEnvironment() {
    if (const char* home = std::getenv("QUENTA_HOME"); home && *home) return home;
    const char* user = std::getenv("HOME");
    return std::filesystem::path(user && *user ? user : ".") / ".local" / "share" / "quenta";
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
