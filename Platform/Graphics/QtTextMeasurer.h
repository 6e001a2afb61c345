#pragma once

#include "Platform/UIKit/TextMeasurer.h"

namespace quenta {

// Measures text with the fonts the window draws with (TextLayout), at the main screen's scale.
// Needs the Qt application (ensureGuiApplication). Main thread only.
class QtTextMeasurer final : public TextMeasurer {
public:
    Size measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const override;
    double lineHeight(const UIFont& font) const override;
    Point caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                        size_t offset) const override;
    // Shapes the text once for all its lines.
    std::unique_ptr<LineCutter> lineCutter(std::string_view text, const UIFont& font, double lineWidth) const override;
};

}  // namespace quenta
