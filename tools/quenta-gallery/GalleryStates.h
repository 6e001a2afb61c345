#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenta {

class UIWindow;

// One picture of the gallery: a file name and how to build the screen in that state. The window
// returned is shown and drawn with any alert shown on the way, then both are taken away.
struct GalleryState {
    std::string name;
    std::function<std::shared_ptr<UIWindow>()> build;
};

// Every state the gallery draws, in the order registered (by file name of the registering
// source, then in the order each gives).
std::vector<GalleryState> galleryStates();

// Each area of the screens adds its states from its own source file of this program:
//   static const GalleryRegistration registration("Frame", [] { return std::vector<GalleryState>{...}; });
struct GalleryRegistration {
    GalleryRegistration(std::string area, std::function<std::vector<GalleryState>()> states);
};

}  // namespace quenta
