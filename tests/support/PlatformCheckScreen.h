#pragma once

#include <memory>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/TextBox.h"

namespace quenta::test {

// A 320 × 568 screen showing what the platform draws: a title bar, Chinese and Latin text, a
// stretched chat bubble, a pressed-looking button, a named picture (a placeholder while the file
// is missing), a turned and a clipped view, a line of typed text and a translucent overlay. Used
// by the drawing tests, the gallery and the program until the application's screens exist.
struct PlatformCheckScreen {
    static constexpr Rect kTitleBar = {{0, 0}, {320, 64}};
    static constexpr Rect kGreeting = {{16, 80}, {288, 24}};
    static constexpr Rect kBubble = {{16, 120}, {220, 64}};
    static constexpr Rect kSelectedButton = {{16, 200}, {140, 44}};
    static constexpr Rect kPicture = {{180, 200}, {60, 60}};
    static constexpr Rect kTyped = {{16, 330}, {288, 32}};
    static constexpr Rect kOverlay = {{0, 440}, {320, 128}};

    static constexpr UIColor kScreenColour = {0.94, 0.95, 0.97, 1};
    static constexpr UIColor kTitleColour = {0.12, 0.35, 0.7, 1};
    static constexpr UIColor kBubbleColour = {0.55, 0.85, 0.4, 1};
    static constexpr UIColor kSelectedColour = {0.1, 0.45, 0.9, 1};

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TextBox> greeting;
    std::shared_ptr<UIImageView> bubble;
    std::shared_ptr<UIView> selectedButton;
    std::shared_ptr<TextBox> typed;
    std::shared_ptr<UIView> overlay;

    // Builds the screen in a new window (not yet shown).
    static PlatformCheckScreen make();
    // A green chat bubble with rounded corners, stretchable with caps 21 and 26 (scale 2).
    static std::shared_ptr<UIImage> bubbleImage();
};

}  // namespace quenta::test
