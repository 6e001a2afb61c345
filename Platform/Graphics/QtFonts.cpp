#include "Platform/Graphics/QtFonts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QStringList>

namespace quenta {

namespace {
// Far above any size a screen uses; keeps outside sizes from asking Qt for absurd glyphs.
constexpr int kLargestPixelSize = 2048;
// Far more fonts than the screens use; a bound for a caller that sizes fonts from outside input.
constexpr size_t kFontsKeptPerThread = 64;

struct MadeFont {
    UIFont font;
    double scale;
    QFont qt;
    double lineHeightPixels;
    double glyphShiftPixels;
};

QFont makeQtFont(const UIFont& font, double scale) {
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

// Texts are measured and drawn by the thousand with a handful of fonts: each thread keeps the
// fonts and metrics it made (a QFont is not shared between threads).
const MadeFont& madeFont(const UIFont& font, double scale) {
    thread_local std::vector<MadeFont> made;
    thread_local MadeFont beyondTheBound{font, scale, {}, 0, 0};
    for (const auto& entry : made) {
        if (entry.scale == scale && entry.font == font) return entry;
    }
    QFont qt = makeQtFont(font, scale);
    // At least the one pixel a font is drawn at, however small its size.
    const double lineHeight = std::max(1.0, font.lineHeight() * (std::isfinite(scale) && scale > 0 ? scale : 1));
    // The font's own line (ascent + descent) is taller than the phone's: centre it on the line.
    const QFontMetricsF metrics(qt);
    const double glyphShift = std::round((lineHeight - metrics.ascent() - metrics.descent()) / 2);
    if (made.size() < kFontsKeptPerThread) return made.emplace_back(MadeFont{font, scale, std::move(qt), lineHeight, glyphShift});
    beyondTheBound = MadeFont{font, scale, std::move(qt), lineHeight, glyphShift};
    return beyondTheBound;
}

}  // namespace

QFont qtFont(const UIFont& font, double scale) { return madeFont(font, scale).qt; }

double qtLineHeightPixels(const UIFont& font, double scale) { return madeFont(font, scale).lineHeightPixels; }

double qtGlyphShiftPixels(const UIFont& font, double scale) { return madeFont(font, scale).glyphShiftPixels; }

}  // namespace quenta
