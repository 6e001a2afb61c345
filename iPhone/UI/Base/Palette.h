#pragma once

#include "Platform/UIKit/UIColor.h"

// The application's colours and the sizes of its bars, buttons and text, in one place: the screens
// and the picture generator (tools/quenta-images) both read them here. White text is put only on
// the colours marked "white text", each dark enough for a contrast of at least 4.5:1 with white.
namespace quenta::Palette {

constexpr UIColor rgb(int red, int green, int blue, double alpha = 1) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

// Bars.
constexpr UIColor kNavigationBar = rgb(56, 81, 134);  // white text
constexpr UIColor kNavigationBarEdge = rgb(38, 56, 96);
constexpr UIColor kTabBar = rgb(30, 34, 42);  // white text, grey titles
constexpr UIColor kTabBarEdge = rgb(58, 64, 78);
constexpr UIColor kTabIcon = rgb(153, 153, 153);
constexpr UIColor kTabIconSelected = rgb(255, 255, 255);

// Buttons.
constexpr UIColor kButton = rgb(35, 98, 170);  // white text
constexpr UIColor kButtonPressed = rgb(25, 72, 128);
constexpr UIColor kDangerButton = rgb(192, 57, 43);  // white text
constexpr UIColor kDangerButtonPressed = rgb(150, 40, 30);
constexpr UIColor kBadge = rgb(209, 40, 40);  // white text
constexpr UIColor kWaitPanel = rgb(0, 0, 0, 0.78);  // white text, over any screen

// Surfaces and lines.
constexpr UIColor kBackground = rgb(240, 242, 245);
constexpr UIColor kSurface = rgb(255, 255, 255);
constexpr UIColor kLine = rgb(214, 218, 224);
constexpr UIColor kFieldEdge = rgb(190, 196, 205);
constexpr UIColor kTips = rgb(255, 246, 220);
constexpr UIColor kTipsEdge = rgb(236, 205, 130);

// Text and marks on light surfaces.
constexpr UIColor kText = rgb(49, 49, 49);
constexpr UIColor kTextSecondary = rgb(102, 102, 102);
constexpr UIColor kIcon = rgb(56, 81, 134);
constexpr UIColor kIconMuted = rgb(150, 156, 166);
constexpr UIColor kOnline = rgb(46, 139, 87);
constexpr UIColor kWarning = rgb(214, 110, 20);

// The accents of the list icons and default heads, each with white marks on it.
constexpr UIColor kAccents[] = {rgb(35, 98, 170), rgb(30, 122, 96), rgb(176, 84, 20), rgb(120, 70, 160),
                                rgb(180, 50, 90), rgb(70, 90, 110)};

// Metrics, in points.
constexpr double kStatusBarHeight = 20;
constexpr double kNavigationBarHeight = 44;
constexpr double kTabBarHeight = 49;
constexpr double kButtonHeight = 42;
constexpr double kButtonCornerRadius = 5;
constexpr double kFieldCornerRadius = 6;
constexpr double kTitleFontSize = 18;
constexpr double kBodyFontSize = 14;
constexpr double kCaptionFontSize = 12;

}  // namespace quenta::Palette
