#pragma once

#include <optional>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "iPhone/UI/Shared/HVHypertextItem.h"

namespace quenta {

// One laid-out piece of a hypertext: a parsed item (or a part of its text) with where it stands
// in the view, its font (runs, links and place labels) and its colour (none for pictures).
struct HVHypertextFormatItem : HVHypertextItem {
    HVHypertextFormatItem() = default;
    explicit HVHypertextFormatItem(const HVHypertextItem& item) : HVHypertextItem(item) {}

    Rect rect;
    std::optional<UIFont> font;
    std::optional<UIColor> color;
};

}  // namespace quenta
