/*
 * Drives the message input bar through typing, pasting, attachments and mode switches, and checks
 * its text, its frames and what it reports to a recording listener. Text reaches the bar by two
 * paths, the text view's own editing and the bar's setMsgText and insertMsgText, and the length
 * limit is checked on both. A picture and a file share one place, so adding either drops the
 * other. Height follows the text up to a cap, after which the content scrolls. The expected frames
 * are exact points, so a change of font metrics or margins shows up here.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Chat/HVRichTextEditViewTest.h"

namespace quenta::test {
namespace {

// The limit is 2000: from 1995 units ten more would make 2005 and are dropped entirely, while five
// more land exactly on it.
TEST_F(HVRichTextEditViewTest, AnEditPastTheLimitIsRefusedWholeNeverCutToFit) {
    auto& text = *bar->textViewContent();
    bar->setMsgText(std::string(1995, 'a'));
    text.becomeFirstResponder();
    text.insertText("0123456789");  // a paste
    EXPECT_EQ(text.text().size(), 1995u);
    // The bar's own insertion has to meet the same limit as a paste into the text view.
    bar->insertMsgText("0123456789");
    EXPECT_EQ(text.text().size(), 1995u);
    text.insertText("12345");
    EXPECT_EQ(text.text().size(), 2000u);
    driver().typeText(text, "x");
    EXPECT_EQ(text.text().size(), 2000u);

    // The limit counts UTF-16 units: a character outside the basic plane takes two.
    bar->setMsgText(std::string(1999, 'a'));
    // 1999 + 2 = 2001 is refused, so half of the pair is never kept; from 1998 the same character
    // just fits. Here size() counts UTF-8 bytes, which equal the units only while the text is
    // plain ASCII, so the accepted case below compares strings.
    text.insertText("😀");
    EXPECT_EQ(text.text().size(), 1999u);
    bar->setMsgText(std::string(1998, 'a'));
    text.insertText("😀");
    EXPECT_EQ(text.text(), std::string(1998, 'a') + "😀");
    // Replacing a selection needs only the room the replacement adds.
    text.setSelectedRange({0, 2});
    // The text is full at 1998 + 2 = 2000 units; taking two out and putting two in leaves 2000, so
    // the edit passes although there is no free room.
    text.insertText("你好");
    EXPECT_EQ(text.text(), "你好" + std::string(1996, 'a') + "😀");
    EXPECT_EQ(listener->contents.back(), text.text());
}

TEST_F(HVRichTextEditViewTest, BackspaceAtTheStartRemovesTheFileThenThePictureAndElsewhereOnlyText) {
    auto& text = *bar->textViewContent();
    driver().typeText(text, "ab");
    bar->addImageWithData(picture(100, 100));
    ASSERT_TRUE(bar->hasImage());
    bar->addFile(document("demo.amr", "voice"));
    EXPECT_FALSE(bar->hasImage()) << "a file replaces the picture";
    EXPECT_FALSE(bar->getSendMsgImgData());
    ASSERT_TRUE(std::dynamic_pointer_cast<HVUIVoiceControl>(bar->fileControl()));
    EXPECT_EQ(bar->fileControl()->frame(), (Rect{7, 7, 156, 34}));

    // Typing left the cursor behind "ab", so this removes the "b" and must not touch the file.
    driver().backspace(text);  // at the end: text only
    EXPECT_EQ(text.text(), "a");
    EXPECT_TRUE(bar->fileControl());

    bar->addImageWithData(picture(100, 100));
    EXPECT_FALSE(bar->fileControl()) << "a picture replaces the file";
    bar->addFile(document("report.pdf", "application/pdf"));
    EXPECT_EQ(bar->fileControl()->frame(), (Rect{7, 7, 156, 50}));
    // An empty range at position 0 is what turns a backspace into the removal of the attachment;
    // the remaining "a" stays.
    text.setSelectedRange({0, 0});
    driver().backspace(text);
    EXPECT_FALSE(bar->fileControl());
    EXPECT_EQ(text.text(), "a");

    bar->addImageWithData(picture(100, 100));
    text.setSelectedRange({0, 1});  // a selection at the start is no empty range
    // The first press deletes the selected "a" and leaves the cursor at the start, so only the
    // second one reaches the picture.
    driver().backspace(text);
    EXPECT_TRUE(bar->hasImage());
    EXPECT_EQ(text.text(), "");
    driver().backspace(text);
    EXPECT_FALSE(bar->hasImage());
    EXPECT_FALSE(bar->filled());
}

TEST_F(HVRichTextEditViewTest, TheBarGrowsUpwardsToFiveRowsThenItsContentScrolls) {
    const double line = bar->fLineHeight();
    // The bottom edge is the fixed point: at a height of 66 instead of 45 the top has to rise by
    // 21.
    const double bottom = bar->frame().origin.y + bar->frame().size.height;
    std::string text = "1";
    bar->setMsgText(text);  // one line is within 4 points of the empty bar
    EXPECT_EQ(bar->frame().size.height, 45);
    EXPECT_TRUE(listener->heights.empty());
    std::vector<double> heights;
    for (int row = 2; row <= 6; ++row) {
        text += "\n" + std::to_string(row);
        bar->setMsgText(text);
        heights.push_back(bar->frame().size.height);
        EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, bottom);
    }
    // Five rows of text (18 points each here) and the border; the sixth row would make the bar
    // 5 x fLineHeight + 14, only 4 points taller, so it stays.
    EXPECT_EQ(heights, (std::vector<double>{66, 84, 102, 120, 120}));
    // The listener hears of changes only, so the second 120 is missing from its list.
    EXPECT_EQ(listener->heights, (std::vector<double>{66, 84, 102, 120}));
    EXPECT_LE(bar->frame().size.height, 5 * line + 14);
    EXPECT_TRUE(bar->scrollView()->isScrollEnabled());
    // The cursor at the end: the last line shows at the bottom.
    EXPECT_EQ(bar->scrollView()->contentOffset().y,
              bar->scrollView()->contentSize().height - bar->scrollView()->bounds().size.height);

    // Past the cap more rows lengthen the scrolled content alone, so neither the frame nor the
    // listener's list may change.
    const size_t heightsBefore = listener->heights.size();
    text += "\n7\n8\n9";
    bar->setMsgText(text);
    EXPECT_EQ(bar->frame().size.height, 120);
    EXPECT_EQ(listener->heights.size(), heightsBefore);

    bar->clearMsgData();
    EXPECT_EQ(bar->frame().size.height, 45);
    EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, bottom);
    EXPECT_EQ(bar->scrollView()->contentOffset().y, 0);

    // The plain bar keeps its top edge.
    const auto plain = HVRichTextEditView::initWithFrame({0, 100, 320, 45});
    plain->setMsgText("1\n2\n3");
    EXPECT_EQ(plain->frame().origin.y, 100);
    EXPECT_GT(plain->frame().size.height, 45);
}

TEST_F(HVRichTextEditViewTest, AReplyLeavesTheCursorAtTheStartAndInsertsFollowIt) {
    bar->setMsgText("「张伟：你好」", true);
    // The second argument puts the cursor before the given text instead of behind it, so that the
    // answer is written in front of the quotation.
    EXPECT_EQ(bar->getSelectedRange(), (TextRange{0, 0}));
    EXPECT_EQ(bar->cursorIndex(), 0);
    bar->insertMsgText("好的");
    bar->insertMsgText("[微笑]");
    EXPECT_EQ(bar->textViewContent()->text(), "好的[微笑]「张伟：你好」");
    // Each insertion moves the cursor behind itself: 2 units for the first and 4 for the bracketed
    // one give 6, which keeps the two in the order they were inserted.
    EXPECT_EQ(bar->getSelectedRange(), (TextRange{6, 0}));
    EXPECT_EQ(bar->getSendMsgText(), "好的[微笑]「张伟：你好」");

    // Clearing after sending tells nothing of a text change and keeps the placeholder hidden.
    const int changes = listener->changes;
    bar->clearMsgData();
    EXPECT_EQ(listener->changes, changes);
    EXPECT_EQ(bar->getSendMsgText(), "");
}

TEST_F(HVRichTextEditViewTest, ExactlyOneSendButtonShowsAndTheSideButtonsGiveTheKeyboardUp) {
    EXPECT_FALSE(bar->isBroadcaseMode());
    EXPECT_FALSE(bar->btnSend()->isHidden());
    EXPECT_TRUE(bar->btnNotice()->isHidden());
    bar->setIsBroadcaseMode(true);
    EXPECT_TRUE(bar->btnIsNotice()->isSelected());
    EXPECT_TRUE(bar->btnSend()->isHidden());
    EXPECT_FALSE(bar->btnNotice()->isHidden());
    bar->setIsBroadcaseMode(false);

    driver().typeText(*bar->textViewContent(), "a");
    ASSERT_TRUE(bar->isResponder());
    // The keyboard must be up before the tap, or the check that the button gives it up would pass
    // without proving anything.
    driver().tap(*bar->btnSelect());
    EXPECT_FALSE(bar->isResponder());
    EXPECT_EQ(listener->faces, 1);
    driver().tap(*bar->btnIsNotice());
    EXPECT_EQ(listener->menus, 1);

    // The parts of both modes.
    EXPECT_EQ(bar->scrollView()->frame(), (Rect{86, 7, 170, 31}));
    EXPECT_EQ(bar->btnSelect()->frame(), (Rect{45, 7, 33, 33}));
    const auto plain = HVFaceRichTextEditView::initWithFrame({0, 0, 320, 45}, HVFaceRichTextEditView::kModePlain);
    EXPECT_FALSE(plain->btnIsNotice());
    // Without the notice button the text starts 42 points further left and is 42 wider, so its
    // right edge stays at 256 in both modes: 86 + 170 and 44 + 212.
    EXPECT_EQ(plain->scrollView()->frame(), (Rect{44, 7, 212, 31}));
    EXPECT_EQ(plain->btnSelect()->frame(), (Rect{6, 7, 33, 33}));
    EXPECT_EQ(plain->btnSend()->frame(), (Rect{262, 5, 52, 35}));
    EXPECT_EQ(plain->btnVoiceToText()->frame(), (Rect{227, 9, 25, 29}));
}

TEST_F(HVRichTextEditViewTest, ThePictureThumbnailIsFiftyPointsHighAtMostAndSitsAboveTheText) {
    bar->addImageWithData(picture(200, 100));
    // The height of 100 is halved to 50 and the width follows in proportion, from 200 to 100.
    EXPECT_EQ(bar->imgViewContent()->frame(), (Rect{10, 7, 100, 50}));
    EXPECT_EQ(bar->textViewContent()->frame().origin.y, 50);
    // What is sent is the data as it was added, not the scaled thumbnail.
    EXPECT_EQ(*bar->getSendMsgImgData(), picture(200, 100));
    bar->addImageWithData(toBytes("no picture"));
    EXPECT_EQ(*bar->getSendMsgImgData(), picture(200, 100)) << "bytes that are no picture change nothing";
}

}  // namespace
}  // namespace quenta::test
