/*
 * Saves a picture as a numbered PNG in the album folder. The encoding and writing happen on the
 * calling thread inside save(); only the report is posted to the main run loop, even when the save
 * fails at once.
 */
#include "Platform/UIKit/PhotoAlbum.h"

#include <system_error>

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta::PhotoAlbum {

std::filesystem::path folder() {
    // A configured album is used as it stands; without one or a user home, the folder is Pictures
    // under the current directory.
    if (const auto album = Configuration::value(Configuration::kPhotoAlbum)) return *album;
    return std::filesystem::path(Configuration::value(Configuration::kUserHome).value_or(".")) / "Pictures";
}

namespace {
std::optional<std::string> write(const std::shared_ptr<UIImage>& image) {
    if (!image) return "no picture";
    const Bytes png = image->pngData();
    if (png.empty()) return "the picture cannot be encoded";
    const auto target = folder();
    std::error_code failure;
    std::filesystem::create_directories(target, failure);
    if (failure) return failure.message();
    // The first free name; AtomicFile never leaves a half-written picture under it.
    for (int number = 1; number < 100000; ++number) {
        const auto path = target / ("IMG_" + std::to_string(number) + ".png");
        // Gaps are filled: with IMG_1.png and IMG_3.png present, the next picture becomes
        // IMG_2.png.
        if (std::filesystem::exists(path)) continue;
        Error error;
        if (!AtomicFile::write(path, ByteView(png.data(), png.size()), {}, &error)) return error.description;
        return std::nullopt;
    }
    return "the album is full";
}
}  // namespace

void save(const std::shared_ptr<UIImage>& image,
          std::function<void(const std::optional<std::string>& failure)> completion) {
    auto failure = write(image);
    // Checked after the write, so a caller that wants no report still gets the picture saved.
    if (!completion) return;
    RunLoop::main().post([completion = std::move(completion), failure = std::move(failure)] { completion(failure); });
}

}  // namespace quenta::PhotoAlbum
