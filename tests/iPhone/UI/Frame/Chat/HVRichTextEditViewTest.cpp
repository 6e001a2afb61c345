/*
 * Tests the rich text input bars: their fixed height, and how their content decides whether they
 * count as filled and can send. The content test runs one shared bar through a table of cases,
 * then continues with the state the last case left behind to check sending.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tests/iPhone/UI/Chat/HVRichTextEditViewTest.h"

namespace quenta::test {
namespace {

TEST_F(HVRichTextEditViewTest, EveryBarIsFortyFivePointsHighWhateverFrameItIsGiven) {
    // The heights lie below, at and above 45; the origin and the width of 300 must survive
    // unchanged while the height becomes 45.
    for (const double height : {0.0, 45.0, 300.0}) {
        const Rect frame{10, 100, 300, height};
        EXPECT_EQ(HVRichTextEditView::initWithFrame(frame)->frame(), (Rect{10, 100, 300, 45}));
        EXPECT_EQ(HVFaceRichTextEditView::initWithFrame(frame, 0)->frame(), (Rect{10, 100, 300, 45}));
        EXPECT_EQ(HVUIActivityRichTextView::initWithFrame(frame)->frame(), (Rect{10, 100, 300, 45}));
    }
}

TEST_F(HVRichTextEditViewTest, FilledFollowsWhatTheBarHoldsAndDrivesTheSendButton) {
    struct Case {
        const char* name;
        std::string text;
        bool withPicture;
        bool withFile;
        bool filled;
    };
    // White space includes the ideographic space U+3000, which must not count as text, whereas a
    // picture or a file is enough without any text.
    const Case cases[] = {
        {"empty", "", false, false, false},
        {"white space and line ends", " \n\t\u3000 ", false, false, false},
        {"text", " 好 ", false, false, true},
        {"picture alone", "", true, false, true},
        {"file alone", "", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar is shared between cases, so without clearing, a picture from one case would
        // still fill the next.
        bar->clearMsgData();
        bar->setMsgText(c.text);
        if (c.withPicture) bar->addImageWithData(picture(40, 20));
        if (c.withFile) bar->addFile(document("report.pdf", "application/pdf"));
        EXPECT_EQ(bar->filled(), c.filled);
        EXPECT_EQ(bar->btnSend()->isEnabled(), c.filled);
        EXPECT_EQ(bar->btnNotice()->isEnabled(), c.filled);
    }

    // Sending disables the button until the content changes again.
    driver().tap(*bar->btnSend());
    // The last case left a file in the bar, so the button was enabled and the tap above counts as
    // a send.
    EXPECT_EQ(listener->sends, 1);
    EXPECT_FALSE(bar->btnSend()->isEnabled());
    driver().tap(*bar->btnSend());
    // The second tap hits a disabled button, so the count stays at 1.
    EXPECT_EQ(listener->sends, 1);
    driver().typeText(*bar->textViewContent(), "a");
    EXPECT_TRUE(bar->btnSend()->isEnabled());

    // The activity editor leaves the send state to its screen.
    const auto editor = HVUIActivityRichTextView::initWithFrame({0, 0, 320, 45});
    editor->setMsgText("text");
    editor->addImageWithData(picture(10, 10));
    // The same kinds of content made the other bar filled, yet here the result must remain false.
    EXPECT_FALSE(editor->filled());
}

}  // namespace
}  // namespace quenta::test
