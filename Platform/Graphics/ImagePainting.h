#pragma once

#include <QPainter>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIImage;

// Draws the picture as shown (orientation applied) into `rect`, in the painter's coordinates,
// scaling its stored pixels: a stretchable picture keeps its caps and stretches what lies between.
void paintImage(QPainter& painter, const UIImage& image, Rect rect);

}  // namespace quenta
