/*
 * Renders views and whole screens at scale 2 and probes the pictures for colours and ink.
 * renderView draws the one view it is given, while renderScreen is given just a size and draws
 * what is currently shown, so a window must be made visible first and closed windows or dismissed
 * alerts keep one test's content out of the next. Probes through nearAt, at, countPixels and
 * darkPixels take points and double them; direct calls of near and pixelColor take pixels. Glyphs
 * are checked by counting pixels past a threshold, which leaves room for differences between
 * fonts.
 */
#include <functional>

#include <QPainter>

#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/PlatformCheckScreen.h"
#include "tests/Platform/Graphics/RenderedScreenTest.h"

namespace quenta::test {
namespace {

using ViewRendererTest = RenderedScreenTest;

TEST_F(ViewRendererTest, TheCheckScreenDrawsEachPartWhereItsFrameSays) {
    const auto screen = PlatformCheckScreen::make();
    screen.window->makeKeyAndVisible();
    const QImage image = ViewRenderer::renderScreen({320, 568}, 2);
    ASSERT_EQ(image.size(), QSize(640, 1136));
    using S = PlatformCheckScreen;

    EXPECT_TRUE(nearAt(image, {5, 110}, S::kScreenColour));
    EXPECT_TRUE(nearAt(image, {5, 5}, S::kTitleColour));
    EXPECT_GT(darkPixels(image, S::kGreeting), 200) << "the greeting's glyphs";

    // The bubble keeps its 14-point corners at their size: a plain scaling would round the
    // stretched corner far wider and leave (20, 2.5) outside it.
    const Point bubble = S::kBubble.origin;
    // Measured from the bubble's origin, x = 20 is already past a 14-point corner, so the fill
    // reaches almost to the top edge here.
    EXPECT_TRUE(nearAt(image, {bubble.x + 20, bubble.y + 2.5}, S::kBubbleColour));
    EXPECT_TRUE(nearAt(image, {bubble.x + 110, bubble.y + 60}, S::kBubbleColour));
    // One point in from both edges is still outside the rounded corner, so the screen shows
    // through.
    EXPECT_TRUE(nearAt(image, {bubble.x + 1, bubble.y + 1}, S::kScreenColour));

    const Point button = S::kSelectedButton.origin;
    EXPECT_TRUE(nearAt(image, {button.x + 6, button.y + 22}, S::kSelectedColour));
    EXPECT_TRUE(nearAt(image, {button.x + 0.5, button.y + 0.5}, S::kScreenColour)) << "rounded corner";
    // Subtracting 1 turns the strict comparison into "not less": with 200 at the top, 200 at the
    // bottom passes and 199 does not.
    EXPECT_GT(at(image, button.x + 70, button.y + 44).blue(), at(image, button.x + 70, button.y + 1).blue() - 1);

    // The translucent overlay darkens what lies below it.
    EXPECT_TRUE(near(image, 10, 890, QColor::fromRgbF(0.94f * 0.6f, 0.95f * 0.6f, 0.97f * 0.6f)));

    // The clipped child ends at its parent's rounded edge; the turned square leaves its corner.
    EXPECT_TRUE(nearAt(image, {150, 292}, UIColor::rgba(0.8, 0.2, 0.3)));
    EXPECT_TRUE(nearAt(image, {160, 292}, S::kScreenColour));
    EXPECT_TRUE(nearAt(image, {275, 225}, UIColor::rgba(0.95, 0.6, 0.1)));
    EXPECT_TRUE(nearAt(image, {251, 201}, S::kScreenColour));
}

TEST_F(ViewRendererTest, AVisibleAlertIsDrawnOverAVeilWithItsButtons) {
    const auto screen = PlatformCheckScreen::make();
    screen.window->makeKeyAndVisible();
    auto alert = std::make_shared<UIAlertView>("问题 Question", "", std::weak_ptr<UIAlertViewDelegate>{}, "取消",
                                               std::vector<std::string>{"确定"});
    alert->show();
    const QImage image = ViewRenderer::renderScreen({320, 568}, 2);
    // The picture is already taken. Dismissing now keeps the alert off later screens, and the
    // shared pointer keeps its frames readable below.
    UIAlertView::dismissAll();

    // The veil leaves 0.6 of the light below it: 0.94 becomes 0.564, about 144 of 255.
    const double veiled = 0.6;
    EXPECT_TRUE(near(image, 10, 220, qt(UIColor::rgba(0.94 * veiled, 0.95 * veiled, 0.97 * veiled))));
    const Rect box = alert->frame();
    EXPECT_TRUE(nearAt(image, {box.minX() + 4, box.center().y}, UIColor::white(0.97)));
    // buttonFrame is relative to the alert, so it is moved by the alert's origin to get screen
    // points.
    const Rect ok = alert->buttonFrame(1).offsetBy(box.minX(), box.minY());
    // Requiring little red as well as much blue leaves out the near-white box, which is also high
    // in blue.
    const int blue = countPixels(image, ok, [](const QColor& pixel) { return pixel.blue() > 200 && pixel.red() < 120; });
    EXPECT_GT(blue, 30) << "the button's title";
}

TEST_F(ViewRendererTest, ChineseCharactersDrawAsTheirOwnGlyphs) {
    TextStyle style;
    style.font = UIFont::systemFontOfSize(20);
    const auto draw = [&](const char* text) {
        TextBox box(makeRect(0, 0, 30, 30), text, style);
        return ViewRenderer::renderView(box, 2);
    };
    // A font without Chinese would draw both characters as the same missing-glyph mark. Comparing
    // them with each other and with a character that has no glyph catches that.
    const QImage ni = draw("你"), hao = draw("好"), missing = draw("\xEE\x80\x80");  // U+E000 has no glyph
    // Rules out a blank picture, which would also differ from the others.
    EXPECT_GT(darkPixels(ni, makeRect(0, 0, 30, 30)), 40);
    EXPECT_NE(ni, hao);
    EXPECT_NE(ni, missing);
    EXPECT_NE(hao, missing);
}

TEST_F(ViewRendererTest, AlphaBorderAndHiddenViewsFollowTheirProperties) {
    UIView root(makeRect(0, 0, 40, 40));
    root.setBackgroundColor(UIColor::white(1));
    auto framed = std::make_shared<UIView>(makeRect(0, 0, 20, 20));
    framed->setBackgroundColor(UIColor::rgba(1, 0, 0));
    framed->layer().borderWidth = 2;
    framed->layer().borderColor = UIColor::rgba(0, 0, 1);
    framed->setAlpha(0.5);
    auto hidden = std::make_shared<UIView>(makeRect(20, 20, 20, 20));
    hidden->setBackgroundColor(UIColor::rgba(0, 0, 0));
    hidden->setHidden(true);
    root.addSubview(framed);
    root.addSubview(hidden);

    const QImage image = ViewRenderer::renderView(root, 2);
    // Pixel (20, 20) is point (10, 10), the middle of the framed view. Green and blue come from
    // the white below: 0.5 x 255, rounded to 128.
    EXPECT_TRUE(near(image, 20, 20, QColor(255, 128, 128)));  // red at half alpha over white
    // Pixel 1 lies within the 2-point border, 4 pixels wide here; the view's alpha fades the
    // border along with the fill.
    EXPECT_TRUE(near(image, 1, 20, QColor(128, 128, 255)));   // the border, inside the edge
    // This is point (30, 30), the middle of the hidden black view.
    EXPECT_TRUE(near(image, 60, 60, Qt::white));
}

TEST_F(ViewRendererTest, BadSizesAndPicturesDrawNothingOrAPlaceholderWithoutFailing) {
    // Half a point at scale 2 is one whole pixel, the smallest picture there is; a zero side gives
    // a null image instead.
    EXPECT_TRUE(ViewRenderer::renderScreen({0.5, 0.5}, 2).size() == QSize(1, 1));
    EXPECT_TRUE(ViewRenderer::renderScreen({0, 568}, 2).isNull());
    // Ten million points a side would be twenty million pixels a side, so no picture is made.
    EXPECT_TRUE(ViewRenderer::renderView(UIView(makeRect(0, 0, 1e7, 1e7)), 2).isNull());

    // The folder is shared by all of UIImage, so it is kept here and put back at the end of the
    // test.
    const auto imagesFolder = UIImage::imagesFolder();
    UIImage::setImagesFolder("/nonexistent");
    UIImageView missing(makeRect(0, 0, 24, 24));
    missing.setImage(UIImage::imageNamed("no-such-picture"));
    ASSERT_TRUE(missing.image()->isPlaceholder());
    // The view has no background set here, so opaque pixels come from the placeholder.
    const QImage placeholder = ViewRenderer::renderView(missing, 2);
    EXPECT_GT(placeholder.pixelColor(24, 10).alpha(), 200) << "a missing picture still draws";
    UIImage::setImagesFolder(imagesFolder);
}

TEST_F(ViewRendererTest, ALabelDrawsItsTextCentredInItsHeight) {
    const auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::rgba(1, 1, 1));
    const auto label = std::make_shared<UILabel>(makeRect(20, 100, 200, 60));
    label->setText("你好 Quenta");
    window->addSubview(label);
    window->makeKeyAndVisible();
    const QImage image = ViewRenderer::renderScreen({320, 568}, 2);
    // 17-point text stands in the middle 20 points of the 60; above and below stay empty.
    EXPECT_GT(darkPixels(image, makeRect(20, 120, 200, 20)), 100) << "the glyphs";
    // The label spans 100 to 160 with its middle at 130, so the text takes about 120 to 140. These
    // strips end 5 points short of it on either side.
    EXPECT_EQ(darkPixels(image, makeRect(20, 100, 200, 15)), 0);
    EXPECT_EQ(darkPixels(image, makeRect(20, 145, 200, 15)), 0);
    window->close();
}

TEST_F(ViewRendererTest, AButtonDrawsTheBackgroundOfItsStateAndAFieldItsTextOrPlaceholder) {
    const auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::rgba(1, 1, 1));
    const auto solid = [](uint8_t red, uint8_t blue) {
        Bitmap bitmap(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* pixel = bitmap.pixel(x, y);
                pixel[0] = red, pixel[2] = blue, pixel[3] = 255;
            }
        return UIImage::imageWithBitmap(std::move(bitmap));
    };
    const auto button = std::make_shared<UIButton>(makeRect(20, 20, 100, 40));
    button->setBackgroundImage(solid(255, 0), UIControl::normal);
    button->setBackgroundImage(solid(0, 255), UIControl::highlighted);
    const auto typed = std::make_shared<UITextField>(makeRect(20, 100, 200, 40));
    typed->setText("你好");
    const auto secret = std::make_shared<UITextField>(makeRect(20, 160, 200, 40));
    secret->setText("pw");
    secret->secureTextEntry = true;
    const auto empty = std::make_shared<UITextField>(makeRect(20, 220, 200, 40));
    empty->placeholder = "手机号码";
    // The element type is spelled out because the four pointers have different types and a bare
    // braced list would not deduce one.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{button, typed, secret, empty}) window->addSubview(view);
    window->makeKeyAndVisible();

    QImage image = ViewRenderer::renderScreen({320, 568}, 2);
    EXPECT_TRUE(nearAt(image, {25, 25}, UIColor::rgba(1, 0, 0)));
    EXPECT_GT(darkPixels(image, makeRect(20, 110, 200, 20)), 50) << "the typed text";
    // The limit is lower than for the typed text, as two small bullets leave little ink.
    EXPECT_GT(darkPixels(image, makeRect(20, 170, 200, 20)), 10) << "the bullets";
    EXPECT_EQ(darkPixels(image, makeRect(20, 220, 200, 40)), 0) << "a placeholder is light grey";
    // Lightness below 235 catches the light grey that darkPixels, with its limit of 100, passes
    // over.
    const int grey = countPixels(image, makeRect(20, 220, 200, 40), [](const QColor& pixel) { return pixel.lightness() < 235; });
    EXPECT_GT(grey, 50) << "the placeholder's glyphs";

    // A rendered picture is a snapshot, so the new state shows up after rendering again.
    button->setHighlighted(true);
    image = ViewRenderer::renderScreen({320, 568}, 2);
    EXPECT_TRUE(nearAt(image, {25, 25}, UIColor::rgba(0, 0, 1)));
    window->close();
}

// A disabled button without pictures of its own for that state shows the normal ones dimmed over
// what lies behind; with a disabled picture, or with the dimming turned off, it shows them as they are.
TEST_F(ViewRendererTest, ADisabledButtonDimsThePicturesItBorrowsFromTheNormalState) {
    const auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::rgba(1, 1, 1));
    // The lambda is called on the spot; red is the finished picture, shared by all cases.
    const auto red = [] {
        Bitmap bitmap(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                uint8_t* pixel = bitmap.pixel(x, y);
                pixel[0] = 255, pixel[3] = 255;
            }
        return UIImage::imageWithBitmap(std::move(bitmap));
    }();
    // At opacity a, white contributes 1 - a to green and blue while red stays 1; an a of 0.5, for
    // example, would give (1, 0.5, 0.5).
    const double dimmed = 1 - UIButton::kDisabledImageAlpha;  // green and blue of red dimmed over white
    const struct {
        const char* kind;
        std::function<void(UIButton&)> configure;
        bool expectDimmed;
    } cases[] = {
        {"image", [&](UIButton& button) { button.setImage(red, UIControl::normal); }, true},
        {"background", [&](UIButton& button) { button.setBackgroundImage(red, UIControl::normal); }, true},
        {"own disabled image", [&](UIButton& button) {
             button.setImage(red, UIControl::normal);
             // The same picture serves both states, so a change of colour could come from dimming
             // alone.
             button.setImage(red, UIControl::disabled);
         }, false},
        {"dimming off", [&](UIButton& button) {
             button.setImage(red, UIControl::normal);
             button.setAdjustsImageWhenDisabled(false);
         }, false},
    };
    window->makeKeyAndVisible();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto button = std::make_shared<UIButton>(makeRect(20, 20, 40, 40));
        c.configure(*button);
        window->addSubview(button);
        window->layoutIfNeeded();
        // The enabled state is checked first, so a wrong colour after disabling cannot be blamed
        // on the setup. Point (40, 40) is the middle of the button.
        EXPECT_TRUE(nearAt(ViewRenderer::renderScreen({320, 568}, 2), {40, 40}, UIColor::rgba(1, 0, 0))) << "enabled";
        button->setEnabled(false);
        window->layoutIfNeeded();
        const UIColor expected = c.expectDimmed ? UIColor::rgba(1, dimmed, dimmed) : UIColor::rgba(1, 0, 0);
        EXPECT_TRUE(nearAt(ViewRenderer::renderScreen({320, 568}, 2), {40, 40}, expected)) << "disabled";
        // The next case puts its button in the same place, so this one must not stay beneath it
        // and show through when that one is dimmed.
        button->removeFromSuperview();
    }
    window->close();
}

}  // namespace
}  // namespace quenta::test
