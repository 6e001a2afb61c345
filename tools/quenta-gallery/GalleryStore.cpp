#include "tools/quenta-gallery/GalleryStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Platform/Foundation/DataLocations.h"
#include "tests/support/SignedInStore.h"

namespace quenta {

namespace {
struct GalleryHome {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quenta-gallery-" + std::to_string(getpid()));
    ~GalleryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

void signedInGalleryStore() {
    static const GalleryHome home;
    static const bool made = [] {
        DataLocations::setHome(home.path);
        static const auto* const store = new test::SignedInStore;
        (void)store;
        return true;
    }();
    (void)made;
}

}  // namespace quenta
