#pragma once

#include <algorithm>
#include <cmath>

namespace quenta {

// Screen geometry in points (a point is `scale` pixels of a bitmap or screen).
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // The size with negative or NaN extents read as 0, so outside values cannot spread NaN.
    Size sanitized() const { return {width > 0 ? width : 0, height > 0 ? height : 0}; }
};

struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }

    // Half-open: the right and bottom edges are outside, as for touches on the phone.
    bool contains(Point point) const {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    Rect offsetBy(double dx, double dy) const { return {{origin.x + dx, origin.y + dy}, size}; }
    // The common part of both rectangles; an empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& other) const {
        const double left = std::max(minX(), other.minX());
        const double top = std::max(minY(), other.minY());
        const double right = std::min(maxX(), other.maxX());
        const double bottom = std::min(maxY(), other.maxY());
        if (!(right > left) || !(bottom > top)) return {};
        return {{left, top}, {right - left, bottom - top}};
    }
    // The smallest rectangle holding both; an empty rectangle counts for nothing.
    Rect unionWith(const Rect& other) const {
        if (other.size.isEmpty()) return *this;
        if (size.isEmpty()) return other;
        const double left = std::min(minX(), other.minX()), top = std::min(minY(), other.minY());
        return {{left, top}, {std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top}};
    }
    // The rectangle grown by `amount` on every side.
    Rect outset(double amount) const {
        return {{origin.x - amount, origin.y - amount}, {size.width + 2 * amount, size.height + 2 * amount}};
    }
};

inline Rect makeRect(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

// Space kept free inside a rectangle's edges.
struct UIEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const UIEdgeInsets&) const = default;

    // The rectangle shrunk by the insets (grown by negative ones); never smaller than empty.
    Rect inset(const Rect& rect) const {
        return {{rect.origin.x + left, rect.origin.y + top},
                Size{rect.size.width - left - right, rect.size.height - top - bottom}.sanitized()};
    }
};

}  // namespace quenta
