#pragma once

#include <QFont>

#include "Platform/UIKit/UIFont.h"

namespace quenta {

// The Qt font for one of ours at `scale` pixels per point, sized in whole pixels so that measuring
// and drawing agree. The system family is Noto Sans CJK; any family missing on the machine falls
// back to it and then to whatever the font database offers.
QFont qtFont(const UIFont& font, double scale);
// The height of a line of that font in pixels: the phone's line height (UIFont::lineHeight).
double qtLineHeightPixels(const UIFont& font, double scale);
// How far, in whole pixels, a line of that font is drawn below its line's top so that the font's
// own ascent and descent stand centred on the phone's line (negative where they are taller).
double qtGlyphShiftPixels(const UIFont& font, double scale);

inline constexpr const char* kDefaultFontFamily = "Noto Sans CJK SC";

}  // namespace quenta
