/*
 * Creates a folder, then climbs from it to the data home, narrowing the mode on the way. One test,
 * isWithin(), decides both whether the climb starts and where it ends.
 */
#include "Platform/Foundation/PrivateFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include "Platform/Foundation/DataLocations.h"

namespace quenta::PrivateFolder {

namespace {
// Whether `path` is `base` or lies below it (both compared as written, normalised).
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& base) {
    const auto normalPath = path.lexically_normal();
    const auto normalBase = base.lexically_normal();
    const auto [end, unused] =
        std::mismatch(normalBase.begin(), normalBase.end(), normalPath.begin(), normalPath.end());
    // Whole components are compared, so "/data2" is not within "/data". A base written "/data/"
    // ends in an empty component, which may stay unmatched.
    return end == normalBase.end() || (std::next(end) == normalBase.end() && end->empty());
}
}  // namespace

bool make(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) return false;
    const std::filesystem::path home = DataLocations::home();
    if (!isWithin(folder, home)) return true;
    for (std::filesystem::path current = folder.lexically_normal();; current = current.parent_path()) {
        // A path ending in a slash has no filename; its parent names the same folder, which the
        // next turn handles.
        if (current.has_filename()) ::chmod(current.c_str(), S_IRWXU);
        if (!isWithin(current.parent_path(), home) || current == current.parent_path()) break;
    }
    return true;
}

}  // namespace quenta::PrivateFolder
