#include <cmath>

#include <gtest/gtest.h>

#include "iPhone/UI/Base/Palette.h"

namespace quenta {
namespace {

// The colour as seen over a white screen.
UIColor overWhite(UIColor colour) {
    const auto mix = [&](double channel) { return channel * colour.alpha + (1 - colour.alpha); };
    return {mix(colour.red), mix(colour.green), mix(colour.blue), 1};
}

// Relative luminance and contrast ratio as the web content accessibility guidelines define them.
double luminance(UIColor colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast(UIColor a, UIColor b) {
    const double la = luminance(overWhite(a)), lb = luminance(overWhite(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
    for (const auto& pair : pairs) EXPECT_GE(contrast(pair.text, pair.background), 4.5) << pair.what;
    for (const UIColor accent : Palette::kAccents) EXPECT_GE(contrast(kWhite, accent), 4.5);
}

}  // namespace
}  // namespace quenta
