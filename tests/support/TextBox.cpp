/*
 * Measures the text as a single line, one line high and practically unlimited in width, ignoring
 * the size offered.
 */
#include "tests/support/TextBox.h"

namespace quenta::test {

Size TextBox::sizeThatFits(Size) const {
    constexpr double kUnlimited = 1e6;
    return sizeWithFont(text_, style_.font, {kUnlimited, TextMeasurer::current().lineHeight(style_.font)},
                        style_.lineBreakMode);
}

}  // namespace quenta::test
