/*
 * Builds, combines, inverts and applies 2-D affine transforms as plain values with no shared
 * state. The methods rely on one layout of the six numbers: (a, b) is where the unit x vector
 * goes, (c, d) where the unit y vector goes, and (tx, ty) is a shift added last.
 */
#include "Platform/UIKit/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace quenta {

AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    if (!std::isfinite(determinant) || determinant == 0 || !std::isfinite(tx) || !std::isfinite(ty)) return std::nullopt;
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The old shift goes through the inverted linear part and is negated: for x → 2x + 10, ia is
    // 0.5 and the new tx is -5, so 20 maps back to 5.
    return AffineTransform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect AffineTransform::apply(const Rect& rect) const {
    // All four corners are needed, since a rotation or a negative scale can turn any of them into
    // the leftmost or topmost.
    const Point corners[] = {apply(rect.origin), apply(Point{rect.maxX(), rect.minY()}),
                             apply(Point{rect.minX(), rect.maxY()}), apply(Point{rect.maxX(), rect.maxY()})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return {{left, top}, {right - left, bottom - top}};
}

}  // namespace quenta
