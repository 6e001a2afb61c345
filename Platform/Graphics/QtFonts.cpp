#include "Platform/Graphics/QtFonts.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace quenta {

namespace {
// Far above any size a screen uses; keeps outside sizes from asking Qt for absurd glyphs.
constexpr int kLargestPixelSize = 2048;
}  // namespace

QFont qtFont(const UIFont& font, double scale) {
    QFont qt;
    QStringList families;
    if (font.family() != UIFont::systemFontOfSize(0).family()) families << QString::fromStdString(font.family());
    families << kDefaultFontFamily;
    qt.setFamilies(families);
    const double pixels = std::isfinite(scale) && scale > 0 ? font.pointSize() * scale : font.pointSize();
    qt.setPixelSize(std::clamp(static_cast<int>(std::lround(pixels)), 1, kLargestPixelSize));
    qt.setBold(font.weight() == UIFont::Weight::bold);
    return qt;
}

}  // namespace quenta
