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

// Every state the gallery draws; each screen adds its own here.
std::vector<GalleryState> galleryStates();

}  // namespace quenta
