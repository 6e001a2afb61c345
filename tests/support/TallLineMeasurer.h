#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "Platform/UIKit/DeterministicTextMeasurer.h"

namespace quenta::test {

// The deterministic metric with lines `factor` × the font size high (the real CJK fonts make them
// about 1.5 ×): taller than many frames made for the phone's fonts allow. Lines break as the
// deterministic ones.
class TallLineMeasurer final : public TextMeasurer {
public:
    explicit TallLineMeasurer(double factor) : factor_(factor) {}

    Size measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const override {
        const double base = plain_.lineHeight(font), tall = lineHeight(font);
        double height = constraint.height;
        if (height < std::numeric_limits<double>::max() / 2) height = std::max(1.0, std::floor(height / tall)) * base;
        const Size measured = plain_.measure(text, font, {constraint.width, height}, mode);
        return {measured.width, measured.height / base * tall};
    }
    double lineHeight(const UIFont& font) const override { return std::round(factor_ * font.pointSize()); }
    Point caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                        size_t offset) const override {
        const Point plain = plain_.caretPosition(text, font, width, mode, offset);
        return {plain.x, plain.y / plain_.lineHeight(font) * lineHeight(font)};
    }

private:
    double factor_;
    DeterministicTextMeasurer plain_;
};

}  // namespace quenta::test
