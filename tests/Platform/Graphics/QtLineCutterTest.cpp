/*
 * Holds two line cutters against each other and against plain measuring. A cutter is driven in
 * steps: next(width) offers the line that starts where the last taken one ended, and take() moves
 * past it, so a line can be asked again at another width before it is taken. Line ends are byte
 * offsets into the whole UTF-8 text, not lengths of the line.
 */
#include "Platform/Graphics/QtLineCutter.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/UIKit/MeasuredLineCutter.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

class QtLineCutterTest : public QtScreenTest {
protected:
    const QtTextMeasurer measurer;
    const UIFont font = UIFont::systemFontOfSize(15.5);

    // The lines of the text: the first `first` wide, the others `width`.
    static std::vector<LineCutter::Line> linesOf(LineCutter& cutter, size_t size, double first, double width) {
        std::vector<LineCutter::Line> lines;
        // The end of the last line drives the loop; the cap of 100 lines ends it if a cutter fails
        // to advance.
        for (size_t from = 0; from < size && lines.size() < 100;) {
            const auto line = cutter.next(lines.empty() ? first : width);
            cutter.take();
            lines.push_back(line);
            from = line.end;
        }
        return lines;
    }
};

// The cutter shapes a paragraph once; its lines must be those of measuring each run alone (spaces
// that end a cut line hang at its end and take no width).
TEST_F(QtLineCutterTest, CutsWhereMeasuringEachRunWould) {
    struct Case {
        const char* text;
        double first;
        double width;
    };
    // First lines are narrower than, wider than or equal to the others, and the last case cannot
    // fit: at 15.5 points the character is far wider than the 5 given.
    const Case cases[] = {
        {"明天上午十点开会，请准时参加。Meeting at 10am tomorrow.", 200, 200},
        {"这个问题我们下午再讨论一下吧，先把上周的数据整理出来，发到群里", 37, 120},
        {"Please check the latest build 42 and let me know if the crash still happens.", 150, 90},
        {"http://quenta.example.com/docs/report-17", 60, 200},
        {"收到，谢谢！", 200, 200},
        {"宽", 5, 5},
    };
    for (const auto& [text, first, width] : cases) {
        SCOPED_TRACE(text);
        QtLineCutter shaped(text, font, UIScreen::mainScreen().scale());
        MeasuredLineCutter measured(measurer, text, font, width);
        const auto expected = linesOf(measured, std::string_view(text).size(), first, width);
        const auto lines = linesOf(shaped, std::string_view(text).size(), first, width);
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].kind, expected[i].kind) << "line " << i;
            EXPECT_EQ(lines[i].end, expected[i].end) << "line " << i;
            const size_t from = i == 0 ? 0 : lines[i - 1].end;
            std::string_view shown = std::string_view(text).substr(from, lines[i].end - from);
            // For a cut line of spaces alone, find_last_not_of gives npos, npos + 1 wraps to 0 and
            // shown becomes empty.
            if (lines[i].kind == LineCutter::Line::cut) shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
            // The million-point box leaves the run unwrapped, so this is its natural width.
            EXPECT_NEAR(lines[i].width, measurer.measure(shown, font, {1e6, 1e6}, UILineBreakMode::clip).width, 0.5)
                << "line " << i;
        }
    }
}

TEST_F(QtLineCutterTest, ALineAskedAgainInAWiderSpaceTakesMoreAndEndsStayOnCharacters) {
    const std::string text = "ok\xff好的会议";
    QtLineCutter cutter(text, font, UIScreen::mainScreen().scale());
    // No take() follows, so the next call asks for the same line again, from byte 0.
    const auto tooWide = cutter.next(3);
    EXPECT_EQ(tooWide.kind, LineCutter::Line::tooWide);
    EXPECT_EQ(tooWide.end, 1u) << "the first character alone";
    const auto cut = cutter.next(45);
    EXPECT_EQ(cut.kind, LineCutter::Line::cut);
    EXPECT_GT(cut.end, 2u) << "past the unreadable byte";
    // The text is 15 bytes: two letters and the unreadable byte at 0 to 2, then four characters of
    // three bytes, so a cut past that byte may fall at 3, 6, 9 or 12.
    EXPECT_EQ((cut.end - 3) % 3, 0u) << "on a character's first byte";
    EXPECT_NEAR(cut.width, measurer.measure(text.substr(0, cut.end), font, {1e6, 1e6}, UILineBreakMode::clip).width, 0.5);
    EXPECT_LT(cut.width, 45);
    cutter.take();
    const auto rest = cutter.next(200);
    EXPECT_EQ(rest.kind, LineCutter::Line::rest);
    EXPECT_EQ(rest.end, text.size());
}

}  // namespace
}  // namespace quenta::test
