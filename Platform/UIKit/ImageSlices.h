#pragma once

#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIImage;

// One part of an image as drawn: a rectangle of the upright picture's pixels and where it goes.
struct ImageSlice {
    Rect sourcePixels;
    Rect destination;
};

// The parts an image is drawn in to fill `rect`: the whole picture for a plain image; for a
// stretchable one up to nine: the caps at their size (squeezed alike when the rectangle is smaller
// than both together) and the point between them stretched.
std::vector<ImageSlice> imageSlices(const UIImage& image, Rect rect);

}  // namespace quenta
