#pragma once

#include <cmath>
#include <string>

namespace quenta {

// A font as the screens name it: a family, a size in points and a weight. Sizes that are
// negative or NaN read as 0.
class UIFont {
public:
    enum class Weight { regular, bold };

    UIFont(std::string family, double size, Weight weight = Weight::regular)
        : family_(std::move(family)), size_(size > 0 ? size : 0), weight_(weight) {}

    static UIFont systemFontOfSize(double size) { return {kSystemFamily, size}; }
    static UIFont boldSystemFontOfSize(double size) { return {kSystemFamily, size, Weight::bold}; }

    const std::string& family() const { return family_; }
    double pointSize() const { return size_; }
    Weight weight() const { return weight_; }
    // The distance between two lines of this font as the phone lays text out: 1.2 × the size in
    // whole points, whatever the drawing font's own spacing, so a box sized for n lines holds n.
    double lineHeight() const { return std::round(1.2 * size_); }
    bool operator==(const UIFont&) const = default;

private:
    static constexpr const char* kSystemFamily = "System";

    std::string family_;
    double size_;
    Weight weight_;
};

}  // namespace quenta
