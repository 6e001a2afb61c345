#pragma once

#include <filesystem>

namespace quenta {

// Where the program keeps its files: $QUENTA_HOME (default ~/.local/share/quenta) and its
// Documents folder. Tests point it at a temporary folder.
namespace DataLocations {
std::filesystem::path home();
std::filesystem::path documents();
void setHome(std::filesystem::path path);
}  // namespace DataLocations

}  // namespace quenta
