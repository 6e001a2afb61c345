#pragma once

#include <QFont>

#include "Platform/UIKit/UIFont.h"

namespace quenta {

// The Qt font for one of ours at `scale` pixels per point, sized in whole pixels so that measuring
// and drawing agree. The system family is Noto Sans CJK; any family missing on the machine falls
// back to it and then to whatever the font database offers.
QFont qtFont(const UIFont& font, double scale);
// The height of a line of that font in whole pixels.
double qtLineHeightPixels(const UIFont& font, double scale);

inline constexpr const char* kDefaultFontFamily = "Noto Sans CJK SC";

}  // namespace quenta
