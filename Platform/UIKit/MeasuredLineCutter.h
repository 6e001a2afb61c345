#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/UIKit/LineCutter.h"
#include "Platform/UIKit/TextMeasurer.h"

namespace quenta {

// A line cutter for any measurer: where a line ends is first estimated from the widths of single
// characters (measured once per character and font), then checked with measures of the line's
// text in a box wider than `lineWidth`, the widest line asked for. The text must outlive the cutter.
class MeasuredLineCutter final : public LineCutter {
public:
    MeasuredLineCutter(const TextMeasurer& measurer, std::string_view text, const UIFont& font, double lineWidth);

    Line next(double available) override;
    void take() override;

private:
    // The advance of one character, measured once per character and font.
    double characterWidth(size_t index) const;
    // The measure of the characters [from, to).
    double measure(size_t from, size_t to) const;
    // The first character from the current one with which the summed character widths reach
    // `available`; the character count when they never do.
    size_t estimateReach(double available) const;

    const TextMeasurer& measurer_;
    std::string_view text_;
    const UIFont font_;
    double lineWidth_;
    std::vector<size_t> offsets_;  // byte offset of each character, then the text's size
    size_t count_;
    std::unordered_map<char32_t, double>& widths_;
    size_t position_ = 0;          // current character
    size_t answered_ = 0;          // the character after the line answered last
};

}  // namespace quenta
