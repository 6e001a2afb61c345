/*
 * Keeps one state-building function per area and runs them all when the list is asked for.
 */
#include "tools/quenta-gallery/GalleryStates.h"

#include <map>

namespace quenta {
namespace {

// Created on first use, so registrations in other source files can run in whatever order static
// initialisation takes.
std::map<std::string, std::function<std::vector<GalleryState>()>>& registry() {
    static std::map<std::string, std::function<std::vector<GalleryState>()>> areas;
    return areas;
}

}  // namespace

GalleryRegistration::GalleryRegistration(std::string area, std::function<std::vector<GalleryState>()> states) {
    // A second registration under the same area name is ignored.
    registry().emplace(std::move(area), std::move(states));
}

std::vector<GalleryState> galleryStates() {
    std::vector<GalleryState> all;
    for (const auto& [area, states] : registry()) {
        for (auto& state : states()) all.push_back(std::move(state));
    }
    return all;
}

}  // namespace quenta
