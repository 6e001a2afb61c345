#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

// One parsed piece of a message text: a run of plain text, a face, a link or a place label; the
// layout adds a pin before each place label.
struct HVHypertextItem {
    enum Type : int { kText = 1, kFace = 2, kLink = 3, kPlace = 4, kPin = 5 };

    int type = kText;
    // The characters of the item: the run, the face text, the link text or the place label.
    std::string text;
    // The face picture (kFace) or the pin picture (kPin).
    std::shared_ptr<UIImage> image;
    // kLink: the link with percent escapes, none when the text names no host. kPlace: the relative
    // part, the latitude and longitude texts joined by "," as written.
    std::optional<std::string> url;
    // kPlace: the label with percent escapes, the base of the place's URL.
    std::optional<std::string> baseURL;

    bool operator==(const HVHypertextItem&) const = default;
};

}  // namespace quenta
