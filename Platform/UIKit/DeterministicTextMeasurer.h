#pragma once

#include "Platform/UIKit/TextMeasurer.h"

namespace quenta {

// A font-free metric: a wide character (CJK, Hangul, full-width forms, emoji) is 1.0 × the font
// size wide, any other 0.5 ×; a line is round(1.2 × size) high. Lines break at newlines and,
// where text is too wide, after spaces and around wide characters (any character with
// characterWrap; a word longer than the width is broken inside). Spaces ending a line take no width.
class DeterministicTextMeasurer final : public TextMeasurer {
public:
    Size measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const override;
    double lineHeight(const UIFont& font) const override;
    Point caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                        size_t offset) const override;

    static bool isWide(char32_t character);
};

}  // namespace quenta
