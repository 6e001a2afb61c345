#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Shared/HVHypertextItem.h"

namespace quenta {

// One laid-out piece of a hypertext: a parsed item or the part of its text on one line, with where
// it stands in the view, its font (runs, links and place labels) and its colour (none for
// pictures). It names its item rather than copying it: a text cut into many lines keeps one copy
// of a link or place, and the piece's own text is its line's part alone.
struct HVHypertextFormatItem {
    int type = HVHypertextItem::kText;
    // The part of the item's text that stands here; the face text; the place label by its pin.
    std::string text;
    // The face picture (kFace) or the pin picture (kPin).
    std::shared_ptr<UIImage> image;
    // The index of the item in HVHypertext::itemArray that the piece shows.
    size_t item = 0;
    Rect rect;
    std::optional<UIFont> font;
    std::optional<UIColor> color;
};

}  // namespace quenta
