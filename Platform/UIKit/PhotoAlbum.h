#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

// The phone's photo album: here a folder of pictures, $QUENTA_PHOTO_ALBUM or else the user's
// Pictures folder.
namespace PhotoAlbum {
std::filesystem::path folder();
// Writes the picture there as a new PNG file; `completion` runs on the main run loop with the
// failure's text, or nothing on success.
void save(const std::shared_ptr<UIImage>& image,
          std::function<void(const std::optional<std::string>& failure)> completion);
}  // namespace PhotoAlbum

}  // namespace quenta
