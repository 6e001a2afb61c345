/*
 * Checks the rich text of chat messages in three stages: splitting a string into text, face, link
 * and place items, laying these out as positioned pieces for a given width, and reading a place
 * back from its item. Parsing happens in the constructor, whereas pieces and curSize() exist for
 * the width last passed to wrapHypertextWithWidth. The tables list complete results, so an extra
 * or missing item fails as well.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Shared/HVHypertextTest.h"

namespace quenta::test {
namespace {

// Expected items as (type, text); links and places also with their URL parts.
struct Expected {
    int type;
    std::string text;
    // For a link, url is the escaped address. For a place, url holds the coordinates and base the
    // escaped label.
    std::optional<std::string> url = std::nullopt;
    std::optional<std::string> base = std::nullopt;
};

constexpr int T = HVHypertextItem::kText;
constexpr int F = HVHypertextItem::kFace;
constexpr int L = HVHypertextItem::kLink;
constexpr int P = HVHypertextItem::kPlace;

class HVHypertextTest : public test::ScreenTest {};

// One laid-out piece as (type, text, x, y, width, height).
struct Piece {
    int type;
    std::string text;
    Rect rect;
};

TEST_F(HVHypertextTest, ParsingFindsFacesLinksAndPlacesInThatOrder) {
    const struct {
        std::string text;
        std::vector<Expected> items;
    } cases[] = {
        {"你好[微笑]", {{T, "你好"}, {F, "[微笑]"}}},
        {"[微笑][微笑]", {{F, "[微笑]"}, {F, "[微笑]"}}},
        {"[[微笑]", {{T, "["}, {F, "[微笑]"}}},
        {"[ 微笑]", {{T, "[ 微笑]"}}},
        {"[abc]x[微笑", {{T, "[abc]x[微笑"}}},
        {"[ok][OK]", {{T, "[ok]"}, {F, "[OK]"}}},
        {"http://a[微笑]", {{L, "http://a", "http://a"}, {F, "[微笑]"}}},
        {"看 http://a.cn/新，好", {{T, "看 "}, {L, "http://a.cn/新", "http://a.cn/%E6%96%B0"}, {T, "，好"}}},
        {"x,ftp://f.cn/a b", {{T, "x,"}, {L, "ftp://f.cn/a", "ftp://f.cn/a"}, {T, " b"}}},
        {"HTTP://A.CN。", {{L, "HTTP://A.CN", "HTTP://A.CN"}, {T, "。"}}},
        {"https://a.cn", {{T, "https://a.cn"}}},
        {"http:// x", {{L, "http://"}, {T, " x"}}},
        {"http://a?q=1&b=%20 c", {{L, "http://a?q=1&b=%20", "http://a?q=1&b=%20"}, {T, " c"}}},
        {"{北京|39.9,116.4}", {{P, "北京", "39.9,116.4", "%E5%8C%97%E4%BA%AC"}}},
        {"去{|31.2,121.5}吧", {{T, "去"}, {P, "位置", "31.2,121.5", ""}, {T, "吧"}}},
        {"{a|1,2,3}", {{T, "{a|1,2,3}"}}},
        {"{a|0,116.4}{b|39.9,0.0}", {{T, "{a|0,116.4}{b|39.9,0.0}"}}},
        {"{a|39.9}", {{T, "{a|39.9}"}}},
        {"{a|b|-1.5,2}", {{P, "a|b", "-1.5,2", "a%7Cb"}}},
        {"{x{a|1,2}", {{T, "{x"}, {P, "a", "1,2", "a"}}},
        {"{a|x}b|39.9,116.4}", {{P, "a|x}b", "39.9,116.4", "a%7Cx%7Db"}}},
        {"去{a|0,1}{b|2,3}", {{T, "去{a|0,1}"}, {P, "b", "2,3", "b"}}},
        {"{a|x}|1,2}b", {{P, "a|x}", "1,2", "a%7Cx%7D"}, {T, "b"}}},
        {"{a|x}1,2}", {{T, "{a|x}1,2}"}}},
        {"http://a{b|1,2}", {{L, "http://a{b|1", "http://a%7Bb%7C1"}, {T, ",2}"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HVHypertext hypertext(c.text);
        ASSERT_TRUE(hypertext.itemArray());
        const auto& items = *hypertext.itemArray();
        ASSERT_EQ(items.size(), c.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].type, c.items[i].type) << i;
            EXPECT_EQ(items[i].text, c.items[i].text) << i;
            EXPECT_EQ(items[i].url, c.items[i].url) << i;
            EXPECT_EQ(items[i].baseURL, c.items[i].base) << i;
            // Faces, and no other items, carry an image.
            EXPECT_EQ(items[i].image != nullptr, items[i].type == F) << i;
        }
    }
    // No text gives no item array at all, unlike the empty string above, which gives an empty one.
    EXPECT_FALSE(HVHypertext(std::nullopt).itemArray());
}

// The deterministic metric at the default 14 pt: narrow characters 7 wide, wide ones 14, a font line
// 17 high; lines 24 apart, so runs stand at y + 7.
TEST_F(HVHypertextTest, LayoutWrapsRunsFacesAndPlacesToTheWidth) {
    const struct {
        const char* what;
        std::string text;
        double width;
        std::vector<Piece> pieces;
        Size size;
    } cases[] = {
        {"empty", "", 200, {}, {4, 0}},
        {"a line break alone", "\n", 200, {{T, "", {0, 7, 0, 17}}}, {4, 24}},
        {"over-wide characters stand alone", "中中", 10, {{T, "中", {0, 7, 14, 17}}, {T, "中", {0, 31, 14, 17}}}, {18, 48}},
        {"greedy cut", "一二三四五六七八九十一二三四五六七八九十", 200,
         {{T, "一二三四五六七八九十一二三四", {0, 7, 196, 17}}, {T, "五六七八九十", {0, 31, 84, 17}}}, {200, 48}},
        {"a run after a face", "ab[微笑]c", 200,
         {{T, "ab", {0, 7, 14, 17}}, {F, "[微笑]", {14, 0, 24, 24}}, {T, "c", {38, 7, 7, 17}}}, {49, 24}},
        {"faces wrap", "[微笑][微笑][微笑]", 60,
         {{F, "[微笑]", {0, 0, 24, 24}}, {F, "[微笑]", {24, 0, 24, 24}}, {F, "[微笑]", {0, 24, 24, 24}}}, {52, 48}},
        {"a line break ends the run", "ab\ncd", 200, {{T, "ab", {0, 7, 14, 17}}, {T, "cd", {0, 31, 14, 17}}}, {18, 48}},
        {"pin before label", "{北京|39.9,116.4}", 200,
         {{HVHypertextItem::kPin, "北京", {0, 0, 15, 24}}, {P, "北京", {15, 7, 28, 17}}}, {47, 24}},
        {"a link is cut like text", "http://abcdef", 50,
         {{L, "http://", {0, 7, 49, 17}}, {L, "abcdef", {0, 31, 42, 17}}}, {53, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HVHypertext hypertext(c.text);
        const auto& pieces = hypertext.wrapHypertextWithWidth(c.width);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].type, c.pieces[i].type) << i;
            EXPECT_EQ(pieces[i].text, c.pieces[i].text) << i;
            EXPECT_EQ(pieces[i].rect, c.pieces[i].rect) << i;
        }
        EXPECT_EQ(hypertext.curSize(), c.size);
        EXPECT_EQ(hypertext.maxWidth(), c.width);
    }
}

TEST_F(HVHypertextTest, LinksAndPlacesAreBlueRunsTakeTheTextColourAndSmallLinesShrinkFaces) {
    HVHypertext hypertext("a http://b {c|1,2}[微笑]");
    hypertext.setTextColor(UIColor::white(0.4));
    hypertext.setLineHeight(15);
    const auto& pieces = hypertext.wrapHypertextWithWidth(400);
    // Text "a ", the link, the space, the pin, the label "c" and the face, all on one line at
    // width 400.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0].color, UIColor::white(0.4));
    EXPECT_EQ(pieces[1].color, HVHypertext::linkColor());
    EXPECT_EQ(pieces[2].color, UIColor::white(0.4));  // the space after the link
    EXPECT_EQ(pieces[3].type, HVHypertextItem::kPin);
    // The pin has no text colour of its own; only its label is blue.
    EXPECT_FALSE(pieces[3].color);
    EXPECT_EQ(pieces[4].color, HVHypertext::linkColor());
    EXPECT_EQ(pieces[5].rect.size, (Size{15, 15}));
    EXPECT_EQ(pieces[5].rect.origin.x, pieces[4].rect.maxX());
    // The face is drawn 15 points wide but still advances the line by 24, so the total width
    // counts 24 plus the margin of 4.
    EXPECT_EQ(hypertext.curSize().width, pieces[5].rect.origin.x + 24 + 4);
}

TEST_F(HVHypertextViewTest, PlaceTapsReadTheLabelFromTheEscapedBase) {
    // The label contains a space and wide characters, which are escaped in the item's base and
    // have to come back unchanged.
    const auto place = HypertextTokens::placeOf(HypertextTokens::split("{东 门|-33.5,151}").front());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name, "东 门");
    EXPECT_EQ(place->latitude, -33.5);
    EXPECT_EQ(place->longitude, 151);
    // An empty label falls back to the same default name that the parser shows.
    EXPECT_EQ(HypertextTokens::placeOf(HypertextTokens::split("{|1,2}").front())->name, "位置");
}

}  // namespace
}  // namespace quenta::test
