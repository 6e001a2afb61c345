/*
 * Holds the palette to a minimum contrast between text and the background it is drawn on, so that
 * a changed colour cannot quietly make a label hard to read. New pairs of text and background
 * belong in the table.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Base/Palette.h"
#include "tests/support/ColourContrast.h"

namespace quenta::test {
namespace {

TEST(PaletteTest, TextReadsOnEveryBackgroundMadeForIt) {
    constexpr UIColor kWhite{1, 1, 1, 1};
    const struct {
        const char* what;
        UIColor text, background;
    } pairs[] = {
        {"navigation bar title", kWhite, Palette::kNavigationBar},
        {"tab bar selected title", kWhite, Palette::kTabBar},
        {"tab bar title", Palette::kTabIcon, Palette::kTabBar},
        {"button", kWhite, Palette::kButton},
        {"pressed button", kWhite, Palette::kButtonPressed},
        {"danger button", kWhite, Palette::kDangerButton},
        {"badge", kWhite, Palette::kBadge},
        {"wait panel", kWhite, Palette::kWaitPanel},
        {"text", Palette::kText, Palette::kSurface},
        {"secondary text", Palette::kTextSecondary, Palette::kBackground},
        {"text on tips", Palette::kText, Palette::kTips},
    };
    // The label names the failing pair, since the colours alone would not tell which one it was.
    for (const auto& pair : pairs) EXPECT_GE(contrast(pair.text, pair.background), kReadableContrast) << pair.what;
    // Accents carry white text, so each of them has to be dark enough.
    for (const UIColor accent : Palette::kAccents) EXPECT_GE(contrast(kWhite, accent), kReadableContrast);
}

}  // namespace
}  // namespace quenta::test
