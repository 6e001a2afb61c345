#pragma once

#include <QPainter>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

struct Bitmap;
class UIImage;

// A rectangle in Qt's terms.
inline QRectF toQt(Rect rect) { return {rect.minX(), rect.minY(), rect.size.width, rect.size.height}; }

// The bitmap's pixels seen by Qt without a copy; valid while the bitmap lives.
QImage wrapBitmap(const Bitmap& bitmap);

// Draws the picture as shown (orientation applied) into `rect`, in the painter's coordinates,
// scaling its stored pixels: a stretchable picture keeps its caps and stretches what lies between.
void paintImage(QPainter& painter, const UIImage& image, Rect rect);

}  // namespace quenta
