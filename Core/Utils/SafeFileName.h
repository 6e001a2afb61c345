#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quenta {

// File names built from outside input (a resource id or a name from the service or another
// application) are reduced to one harmless path component before they reach the file system.
namespace SafeFileName {

// The name as one path component: '/', '\' and control characters become '_', malformed UTF-8
// becomes U+FFFD, and a name longer than 255 bytes is cut (keeping a short extension). "", "."
// and ".." give the empty text: no usable name.
std::string from(std::string_view name);

// folder/name with the safe form of the name, which cannot leave the folder; empty when the name
// gives no usable component.
std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view name);

}  // namespace SafeFileName

}  // namespace quenta
