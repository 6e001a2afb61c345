/*
 * Checks that the sizes and caret positions the measurer reports agree with the text as it is
 * drawn. Some tests render a TextBox at scale 2 and compare pictures or look for ink; the others
 * call QtTextMeasurer directly and compare its answers with each other, mostly in whole line
 * heights. Sizes are in points and rendered pictures in pixels, two to a point, while caret
 * indexes count UTF-8 bytes.
 */
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Graphics/TextLayout.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "tests/support/QtScreenTest.h"
#include "tests/support/TextBox.h"

namespace quenta::test {
namespace {

class QtTextMeasurerTest : public QtScreenTest {
protected:
    static TextStyle style() {
        TextStyle style;
        style.font = UIFont::systemFontOfSize(16);
        style.lineBreakMode = UILineBreakMode::tailTruncation;
        return style;
    }
};

TEST_F(QtTextMeasurerTest, ABoxSizedByTheMeasurerShowsTheWholeTextAndOnePixelLessCutsIt) {
    const std::string text = "你好，世界 Hello world";
    TextBox fitted(makeRect(0, 0, 10, 10), text, style());
    fitted.sizeToFit();
    const Size size = fitted.bounds().size;
    ASSERT_GT(size.width, 100);

    TextBox wide(makeRect(0, 0, size.width + 100, size.height), text, style());
    // The wide box has room to spare, so its picture, cropped to the fitted size, is the uncut
    // text. QImage comparison includes the dimensions, so the crop must match the fitted picture
    // to the pixel.
    const QImage whole = ViewRenderer::renderView(wide, 2).copy(0, 0, int(size.width * 2), int(size.height * 2));
    EXPECT_EQ(ViewRenderer::renderView(fitted, 2), whole);

    // Half a point is one pixel at scale 2.
    TextBox narrower(makeRect(0, 0, size.width - 0.5, size.height), text, style());
    EXPECT_TRUE(TextLayout(text, style().font, narrower.bounds().size, style().lineBreakMode, 2).isTruncated());
    // The reference loses its last column too, so that a mere difference in width is not what sets
    // the two pictures apart.
    EXPECT_NE(ViewRenderer::renderView(narrower, 2), whole.copy(0, 0, int(size.width * 2) - 1, int(size.height * 2)));
}

TEST_F(QtTextMeasurerTest, CutModesAndAlignmentsPlaceTheTextDifferently) {
    const std::string text = "开头 beginning, middle 中间, and the end 结尾";
    // The box is one line high, so a text too long for the width has to be shortened instead of
    // wrapping.
    const auto draw = [&](UILineBreakMode mode, UITextAlignment alignment, double width) {
        TextStyle cut = style();
        cut.lineBreakMode = mode;
        cut.alignment = alignment;
        TextBox box(makeRect(0, 0, width, TextMeasurer::current().lineHeight(cut.font)), text, cut);
        return ViewRenderer::renderView(box, 2);
    };
    // Width and alignment are the same in all three pictures, which leaves the cut mode as the
    // only cause of a difference.
    const QImage head = draw(UILineBreakMode::headTruncation, UITextAlignment::left, 120);
    const QImage middle = draw(UILineBreakMode::middleTruncation, UITextAlignment::left, 120);
    const QImage tail = draw(UILineBreakMode::tailTruncation, UITextAlignment::left, 120);
    EXPECT_NE(head, middle);
    EXPECT_NE(middle, tail);
    EXPECT_NE(head, tail);

    // A short text's ink starts at the left edge, in the middle or towards the right.
    const auto firstInkColumn = [](const QImage& image) {
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // Columns are scanned from the left, and the threshold skips faint antialiased
                // edges. The result is in pixels, not points.
                if (image.pixelColor(x, y).alpha() > 128) return x;
            }
        }
        return -1;
    };
    const auto shortText = [&](UITextAlignment alignment) {
        TextStyle aligned = style();
        aligned.alignment = alignment;
        TextBox box(makeRect(0, 0, 300, 30), "短 short", aligned);
        return firstInkColumn(ViewRenderer::renderView(box, 2));
    };
    const int left = shortText(UITextAlignment::left), centre = shortText(UITextAlignment::center),
              right = shortText(UITextAlignment::right);
    // The picture is 600 pixels wide. Ink of W pixels starts near (600 - W) / 2 when centred and
    // near 600 - W when right aligned; for W = 100 that is 250 and 500, well clear of both limits.
    EXPECT_LT(left, 10);
    EXPECT_GT(centre, 200);
    EXPECT_GT(right, centre + 100);
}

TEST_F(QtTextMeasurerTest, MeasuresLinesAsTheLayoutBreaksThem) {
    const QtTextMeasurer measurer;
    const UIFont font = UIFont::systemFontOfSize(16);
    const double line = measurer.lineHeight(font);
    ASSERT_GT(line, 16);
    const Size unlimited{1e6, 1e6};
    const std::string paragraph = "一段很长的中文文字，用来检查折行 and some Latin words to wrap as well";

    // Empty text has no size at all, not the height of one empty line.
    EXPECT_EQ(measurer.measure("", font, unlimited, UILineBreakMode::wordWrap), Size{});
    EXPECT_EQ(measurer.measure("abc\ndef", font, unlimited, UILineBreakMode::wordWrap).height, 2 * line);
    // A full-width character is about as wide as the font size.
    EXPECT_NEAR(measurer.measure("你", font, unlimited, UILineBreakMode::wordWrap).width, 16, 1);

    const Size wrapped = measurer.measure(paragraph, font, {100, 1e6}, UILineBreakMode::wordWrap);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 4 * line);
    // Height is given in whole lines: 2.5 lines of room hold two, and the half line is not
    // reported.
    EXPECT_EQ(measurer.measure(paragraph, font, {100, 2.5 * line}, UILineBreakMode::wordWrap).height, 2 * line);
    EXPECT_EQ(measurer.measure(paragraph, font, {100, 1}, UILineBreakMode::tailTruncation).height, line)
        << "at least one line";
}

// The caret stands where the drawn layout puts the next character: after the last one it is on
// the last of the lines the measurer counts, however the words wrapped.
TEST_F(QtTextMeasurerTest, TheCaretStandsOnTheLinesTheLayoutDraws) {
    const QtTextMeasurer measurer;
    const UIFont font = UIFont::systemFontOfSize(15);
    const double line = measurer.lineHeight(font);
    const std::string token = "我们已经到了{北京站|39.908722,116.397499}";
    EXPECT_EQ(measurer.caretPosition(token, font, 150, UILineBreakMode::wordWrap, 0), (Point{0, 0}));
    // Index 6 is a byte offset: it lies after two characters of three bytes each, so the caret
    // stands at the width of those two.
    EXPECT_NEAR(measurer.caretPosition(token, font, 150, UILineBreakMode::wordWrap, 6).x,
                measurer.measure("我们", font, {1e6, 1e6}, UILineBreakMode::wordWrap).width, 1);
    const double height = measurer.measure(token, font, {150, 1e6}, UILineBreakMode::wordWrap).height;
    // With a single line the check on end.y below would prove nothing about wrapping.
    ASSERT_GE(height, 2 * line);
    const Point end = measurer.caretPosition(token, font, 150, UILineBreakMode::wordWrap, token.size());
    // The caret's y is the top of its line, hence one line height less than the full height.
    EXPECT_NEAR(end.y, height - line, 0.5);
    EXPECT_GT(end.x, 0);
    EXPECT_LE(end.x, 150);
    // Index 7 is the end of the text, three letters into the second line.
    const Point afterBreak = measurer.caretPosition("abc\ndef", font, 150, UILineBreakMode::wordWrap, 7);
    EXPECT_NEAR(afterBreak.y, line, 0.5);
    EXPECT_NEAR(afterBreak.x, measurer.measure("def", font, {1e6, 1e6}, UILineBreakMode::wordWrap).width, 1);
    EXPECT_EQ(measurer.caretPosition("abc\n", font, 150, UILineBreakMode::wordWrap, 4), (Point{0, line}))
        << "a line break at the end puts the caret at the start of the next line";
}

TEST_F(QtTextMeasurerTest, BadTextAndMissingFontsMeasureWithoutFailing) {
    const QtTextMeasurer measurer;
    const Size unlimited{1e6, 1e6};
    // None of these bytes forms a valid UTF-8 character, yet they must still take up room.
    EXPECT_GT(measurer.measure("\xff\xfe\xc3", UIFont::systemFontOfSize(14), unlimited, UILineBreakMode::wordWrap).width, 0);
    // An unknown family has to measure exactly like the system font of the same size.
    EXPECT_EQ(measurer.measure("汉字 Latin", UIFont("No Such Family", 14), unlimited, UILineBreakMode::wordWrap),
              measurer.measure("汉字 Latin", UIFont::systemFontOfSize(14), unlimited, UILineBreakMode::wordWrap));
    EXPECT_GT(measurer.measure("x", UIFont::systemFontOfSize(-3), unlimited, UILineBreakMode::wordWrap).height, 0);
    // A negative width and a NaN height must still yield a line's height.
    EXPECT_GT(measurer.measure("abc", UIFont::systemFontOfSize(14), {-5, NAN}, UILineBreakMode::characterWrap).height, 0);
}

}  // namespace
}  // namespace quenta::test
