/*
 * Answers text measuring questions in points, while the layouts and fonts underneath work in
 * pixels at the main screen's scale, which is read anew on each call. Measuring and caret
 * positions share the layouts of TextLayoutCache; line cutting shapes its own.
 */
#include "Platform/Graphics/QtTextMeasurer.h"

#include <algorithm>
#include <limits>

#include <QString>

#include "Platform/Graphics/QtFonts.h"
#include "Platform/Graphics/QtLineCutter.h"
#include "Platform/Graphics/TextLayoutCache.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

Size QtTextMeasurer::measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const {
    return TextLayoutCache::layout(text, font, constraint, mode, UIScreen::mainScreen().scale())->size();
}

double QtTextMeasurer::lineHeight(const UIFont& font) const {
    const double scale = UIScreen::mainScreen().scale();
    // Back from pixels to points. The pixel height is at least 1, so at scale 2 the result is
    // never below 0.5.
    return qtLineHeightPixels(font, scale) / scale;
}

Point QtTextMeasurer::caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                                    size_t offset) const {
    const auto layout = TextLayoutCache::layout(text, font, {width, std::numeric_limits<double>::max()}, mode,
                                                UIScreen::mainScreen().scale());
    // The offset counts UTF-8 bytes but the layout wants UTF-16 units, so the text before it is
    // converted and counted: a four-byte emoji gives 2. An offset past the end means the end.
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return layout->caretPosition(static_cast<int>(QString::fromUtf8(before.data(), static_cast<qsizetype>(before.size())).size()));
}

std::unique_ptr<LineCutter> QtTextMeasurer::lineCutter(std::string_view text, const UIFont& font, double) const {
    return std::make_unique<QtLineCutter>(text, font, UIScreen::mainScreen().scale());
}

}  // namespace quenta
