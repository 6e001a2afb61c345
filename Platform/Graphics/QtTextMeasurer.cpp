#include "Platform/Graphics/QtTextMeasurer.h"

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
    return qtLineHeightPixels(font, scale) / scale;
}

std::unique_ptr<LineCutter> QtTextMeasurer::lineCutter(std::string_view text, const UIFont& font, double) const {
    return std::make_unique<QtLineCutter>(text, font, UIScreen::mainScreen().scale());
}

}  // namespace quenta
