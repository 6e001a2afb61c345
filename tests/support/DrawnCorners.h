#pragma once

#include "Platform/UIKit/Geometry.h"

namespace quenta {
class UIImage;
class UIView;
}  // namespace quenta

namespace quenta::test {

// Draws the view at the picture's scale and counts the colour channels (off by more than 2) where
// its four corners of `corner` points differ from the picture's own: a picture stretched between
// its caps shows them unscaled there, one scaled whole does not. Every channel counts when a
// corner is larger than the picture or the view.
int cornerChannelsDifferingFromPicture(const UIView& view, const UIImage& picture, Size corner);

}  // namespace quenta::test
