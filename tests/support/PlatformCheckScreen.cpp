/*
 * Builds one window whose views each exercise a different drawing feature, from text and stretched
 * images to rotation, clipping and translucency. Small helpers make the text boxes and plain
 * coloured views, and make() adds them to the window from back to front. The returned struct gives
 * access to the window and the views with members of their own; the others are reached only
 * through the window.
 */
#include "tests/support/PlatformCheckScreen.h"

#include <numbers>

#include "Platform/UIKit/GraphicsContext.h"

namespace quenta::test {

namespace {
std::shared_ptr<TextBox> textBox(Rect frame, std::string text, double size, UIColor colour,
                                 UITextAlignment alignment = UITextAlignment::left, bool bold = false) {
    TextStyle style;
    style.font = bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
    style.color = colour;
    style.alignment = alignment;
    return std::make_shared<TextBox>(frame, std::move(text), style);
}

std::shared_ptr<UIView> plainView(Rect frame, UIColor colour) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(colour);
    return view;
}
}  // namespace

// Drawn at scale 2, so the 48 by 56 point picture has 96 by 112 pixels. Both caps exceed the
// corner radius of 14, which keeps the rounded corners out of the stretched middle.
std::shared_ptr<UIImage> PlatformCheckScreen::bubbleImage() {
    GraphicsContext context({48, 56}, 2);
    context.fillRoundedRect(makeRect(0, 0, 48, 56), 14, kBubbleColour);
    context.strokeRoundedRect(makeRect(0, 0, 48, 56), 14, 1, UIColor::rgba(0.3, 0.6, 0.2));
    return context.makeImage()->stretchableImageWithLeftCapWidth(21, 26);
}

PlatformCheckScreen PlatformCheckScreen::make() {
    PlatformCheckScreen screen;
    screen.window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 568));
    const auto& window = screen.window;
    window->setBackgroundColor(kScreenColour);

    auto bar = plainView(kTitleBar, kTitleColour);
    bar->addSubview(textBox({{0, 28}, {320, 30}}, "平台检查 Platform check", 17, UIColor::white(1), UITextAlignment::center,
                            true));
    window->addSubview(bar);

    screen.greeting = textBox(kGreeting, "你好，世界！Hello, world.", 16, UIColor::rgba(0, 0, 0));
    window->addSubview(screen.greeting);

    screen.bubble = std::make_shared<UIImageView>(kBubble);
    screen.bubble->setImage(bubbleImage());
    // The text frame is relative to the bubble: its origin (16, 10) lands at (32, 130) on the
    // screen. As a subview it is drawn over the stretched image.
    screen.bubble->addSubview(textBox({{16, 10}, {190, 44}}, "气泡里的消息 stretched bubble", 14, UIColor::rgba(0, 0, 0)));
    window->addSubview(screen.bubble);

    screen.selectedButton = plainView(kSelectedButton, kSelectedColour);
    screen.selectedButton->layer().cornerRadius = 8;
    screen.selectedButton->layer().borderWidth = 2;
    screen.selectedButton->layer().borderColor = UIColor::rgba(0.05, 0.2, 0.5);
    screen.selectedButton->addSubview(
        textBox({{0, 11}, {140, 22}}, "已选中 Selected", 15, UIColor::white(1), UITextAlignment::center));
    window->addSubview(screen.selectedButton);

    auto picture = std::make_shared<UIImageView>(kPicture);
    picture->setImage(UIImage::imageNamed("f00.png"));
    picture->setContentMode(UIViewContentMode::scaleAspectFit);
    window->addSubview(picture);

    auto turned = plainView(makeRect(250, 200, 50, 50), UIColor::rgba(0.95, 0.6, 0.1));
    // A twelfth of pi is 15 degrees, enough to give slanted edges.
    turned->setTransform(AffineTransform::rotation(std::numbers::pi / 12));
    window->addSubview(turned);

    auto clipping = plainView(makeRect(16, 270, 140, 44), UIColor::white(1));
    // A radius of half the 44 point height makes both ends semicircles. The red child spans x 70
    // to 170 and y -20 to 80, so with clipping on only x 70 to 140 and y 0 to 44 can show, cut by
    // the right-hand curve.
    clipping->layer().cornerRadius = 22;
    clipping->setClipsToBounds(true);
    clipping->addSubview(plainView(makeRect(70, -20, 100, 100), UIColor::rgba(0.8, 0.2, 0.3)));
    window->addSubview(clipping);

    screen.typed = textBox(kTyped, "", 16, UIColor::rgba(0.1, 0.1, 0.1));
    screen.typed->setBackgroundColor(UIColor::white(1));
    screen.typed->layer().borderWidth = 1;
    screen.typed->layer().borderColor = UIColor::gray();
    window->addSubview(screen.typed);

    // Black at alpha 0.4 leaves 0.6 of what lies below: the screen's red of 0.94 becomes 0.564.
    // The white label is a child, so it is drawn over the darkening and not dimmed by it.
    screen.overlay = plainView(kOverlay, UIColor::rgba(0, 0, 0, 0.4));
    screen.overlay->addSubview(textBox({{0, 50}, {320, 28}}, "半透明遮罩 translucent overlay", 15, UIColor::white(1),
                                       UITextAlignment::center));
    window->addSubview(screen.overlay);
    return screen;
}

}  // namespace quenta::test
