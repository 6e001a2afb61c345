/*
 * Compares the page built from a chat text, byte for byte, with a fixed head, a body and a closing
 * tail. The fixture points the process-wide images folder at a known path, and the screen scale
 * decides which picture file a face code uses. Both are shared state, so the destructor puts them
 * back.
 */
#include <string>

#include <gtest/gtest.h>

#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

constexpr std::string_view kHead =
    "<html><style type=\"text/css\">body { font-size:16px;word-break:break-all;word-wrap:break-word;white-space:normal;}"
    "  img { vertical-align:middle;}  </style><body style=\"background-color:transparent;\">";

class HtmlStringTest : public test::ManualClockTest {
protected:
    // The initialiser list saves the old folder before the body replaces it. The space in the new
    // one must show up as %20 in every picture address.
    HtmlStringTest() : saved_(UIImage::imagesFolder()) { UIImage::setImagesFolder("/images folder"); }
    ~HtmlStringTest() override {
        UIImage::setImagesFolder(saved_);
        UIScreen::mainScreen().reset();
    }

    static std::string page(std::string_view body) { return std::string(kHead) + std::string(body) + "</body></html>"; }
    static std::string face(std::string_view file) {
        return "<img width='24' height='24' align='absmiddle' src='file:///images%20folder/" + std::string(file) + "'>";
    }

private:
    std::filesystem::path saved_;
};

TEST_F(HtmlStringTest, TextIsEscapedAndLineBreaksBecomeBreaks) {
    // "\r\n" counts as one line break, and a bracketed code that names no face stays as text.
    const struct {
        std::string text;
        std::string body;
    } cases[] = {
        {"", ""},
        {"你好", "你好"},
        {"a\nb\r\nc\rd", "a<br>b<br>c<br>d"},
        {"<script>x & \"y\" 'z'</script>", "&lt;script&gt;x &amp; &quot;y&quot; &#39;z&#39;&lt;/script&gt;"},
        {"[未知]", "[未知]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::getHtmlString(c.text), page(c.body)) << c.text;
}

TEST_F(HtmlStringTest, FacesAreDrawnWithThePicturesThatMeanThem) {
    // Scale 2 selects the @2x files, with '@' written as %40. The numbering runs on from 41: [撇嘴]
    // is 42, [色] is 43, and 102 makes [足球] the 61st extra code.
    UIScreen::mainScreen().setScale(2);
    // [微笑] and [得意] are the picker's faces 1 and 2; [撇嘴] and [色] are the first two codes that
    // are not, numbered on after the picker's 41; [足球] is the last such code.
    EXPECT_EQ(Utils::getHtmlString("[微笑][撇嘴]好[得意][色]\n[微笑][足球]"),
              page(face("emo_1%402x.png") + face("emo_42%402x.png") + "好" + face("emo_2%402x.png") + face("emo_43%402x.png") +
                   "<br>" + face("emo_1%402x.png") + face("emo_102%402x.png")));
    UIScreen::mainScreen().setScale(1);
    EXPECT_EQ(Utils::getHtmlString("[OK]"), page(face("emo_37.png")));
}

}  // namespace
}  // namespace quenta
