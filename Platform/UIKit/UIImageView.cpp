#include "Platform/UIKit/UIImageView.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"

namespace quenta {

namespace {
// Where a picture of `size` stands in `bounds` under the content mode.
Rect placed(UIViewContentMode mode, Size size, Rect bounds) {
    const auto at = [&](double x, double y, Size drawn) { return Rect{{x, y}, drawn}; };
    const double freeX = bounds.size.width - size.width, freeY = bounds.size.height - size.height;
    switch (mode) {
        case UIViewContentMode::scaleToFill: return bounds;
        case UIViewContentMode::scaleAspectFit:
        case UIViewContentMode::scaleAspectFill: {
            const double sx = bounds.size.width / size.width, sy = bounds.size.height / size.height;
            const double factor = mode == UIViewContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const Size drawn{size.width * factor, size.height * factor};
            return at(bounds.minX() + (bounds.size.width - drawn.width) / 2,
                      bounds.minY() + (bounds.size.height - drawn.height) / 2, drawn);
        }
        case UIViewContentMode::center: return at(bounds.minX() + freeX / 2, bounds.minY() + freeY / 2, size);
        case UIViewContentMode::top: return at(bounds.minX() + freeX / 2, bounds.minY(), size);
        case UIViewContentMode::bottom: return at(bounds.minX() + freeX / 2, bounds.minY() + freeY, size);
        case UIViewContentMode::left: return at(bounds.minX(), bounds.minY() + freeY / 2, size);
        case UIViewContentMode::right: return at(bounds.minX() + freeX, bounds.minY() + freeY / 2, size);
    }
    return bounds;
}
}  // namespace

void UIImageView::drawContent(Canvas& canvas) const {
    if (!image_ || image_->size().isEmpty()) return;
    canvas.drawImage(*image_, placed(contentMode(), image_->size(), bounds()));
}

}  // namespace quenta
