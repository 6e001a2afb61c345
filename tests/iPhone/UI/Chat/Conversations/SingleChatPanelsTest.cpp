/*
 * Drives a single conversation's screen through its input states and checks where the input bar,
 * the table's bottom and the face panel stand after a step. The cases act through the fixture's
 * helpers, then compare the measured layout() with the expected reading(), onPanel() or
 * onKeyboard(). Next to the geometry they check inputMode() and the text field's responder state,
 * which do not always change together. The steps of a case build on one another, each starting
 * from the state the one before it left.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Chat/Conversations/SingleChatPanelsTest.h"

namespace quenta::test {
namespace {

TEST_F(SingleChatPanelsTest, TheKeyboardAndTheFacePanelTakeEachOthersPlaceAndATouchOnTheTableClosesEither) {
    EXPECT_EQ(layout(), reading());
    EXPECT_FALSE(chat->inputMode());

    keyboardUp();
    EXPECT_EQ(layout(), onKeyboard());
    EXPECT_TRUE(chat->inputMode());

    // The keyboard goes away for the panel without dropping the bar, which rises with the panel.
    faceButton();
    // The field has given up the keyboard while inputMode() stays true, so the mode cannot be
    // derived from isResponder().
    EXPECT_FALSE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), onPanel());
    EXPECT_TRUE(chat->inputMode());

    // The keyboard replaces the panel.
    faceButton();
    EXPECT_TRUE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), onKeyboard());

    touchTable();
    EXPECT_FALSE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), reading());
    EXPECT_FALSE(chat->inputMode());

    faceButton();
    EXPECT_EQ(layout(), onPanel());
    touchTable();
    EXPECT_EQ(layout(), reading());
    EXPECT_FALSE(chat->inputMode());
    // With neither up a touch changes nothing.
    touchTable();
    EXPECT_EQ(layout(), reading());
}

TEST_F(SingleChatPanelsTest, WithAHardwareKeyboardTheBarStaysAtTheBottomAndTheFacePanelKeepsItsHeight) {
    UIKeyboard::shared().setKind(UIKeyboard::Kind::hardware);
    keyboardUp();
    EXPECT_TRUE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), reading()) << "nothing of the screen is covered";
    // The layout is the one for reading, so only the mode and the responder show that the person
    // is typing.
    EXPECT_TRUE(chat->inputMode());

    faceButton();
    EXPECT_EQ(layout(), onPanel());
    faceButton();
    EXPECT_TRUE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), reading());

    // The bar is already at the bottom before this touch; the cleared mode is what shows that the
    // touch took effect.
    touchTable();
    EXPECT_EQ(layout(), reading());
    EXPECT_FALSE(chat->inputMode());
}

TEST_F(SingleChatPanelsTest, BeforeABubblesMenuTheBarDropsAtOnceAndTheModeStays) {
    keyboardUp();
    // No advance() stands between the call and the check, so a drop put off to a later turn of the
    // loop would fail. Unlike a touch on the table, this leaves inputMode() set.
    chat->hiddenAllInput();
    EXPECT_EQ(layout(), reading());
    EXPECT_TRUE(chat->inputMode());
    faceButton();
    chat->hiddenAllInput();
    EXPECT_EQ(layout(), reading());
}

TEST_F(SingleChatPanelsTest, AFaceInsertsItsTextAtTheCursorAndBringsTheKeyboardBack) {
    driver.typeText(*chat->msgTextField()->textViewContent(), "好");
    faceButton();
    // Tags count on from kFirstFaceTag, so this is the face at index 2 of the table, the index
    // whose text is expected below.
    const auto face = panelButton(HVFacePanel::kFirstFaceTag + 2);
    ASSERT_TRUE(face);
    ASSERT_TRUE(driver.tap(*face));
    EXPECT_EQ(chat->msgTextField()->getSendMsgText(), "好" + *RQFaceData::getInstance()->getTextFromIndex(2));
    EXPECT_TRUE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), onKeyboard());

    // A tag past the table's faces inserts nothing.
    UIButton pastTheTable;
    pastTheTable.setTag(HVFacePanel::kLastFaceTag);
    const std::string before = chat->msgTextField()->getSendMsgText();
    // The handler goes by the tag of the button it is given, so a bare button outside the panel is
    // enough.
    chat->clickFaceBtn(pastTheTable);
    EXPECT_EQ(chat->msgTextField()->getSendMsgText(), before);
}

TEST_F(SingleChatPanelsTest, ThePanelHoldsTwoPagesOfFacesAndItsPageControlFollowsThem) {
    EXPECT_EQ(chat->faceView()->frame().size, (Size{chat->view()->bounds().size.width, kPanel}));
    // The first and the fortieth tag have a button and the forty-first has none, which fixes the
    // end of the range without probing the tags between.
    for (const int tag : {HVFacePanel::kFirstFaceTag, HVFacePanel::kFirstFaceTag + 39}) EXPECT_TRUE(panelButton(tag)) << tag;
    EXPECT_FALSE(panelButton(HVFacePanel::kFirstFaceTag + 40));
    faceButton();
    const auto& pages = *chat->faceView()->scrollView();
    const double width = pages.frame().size.width;
    // A drag of one page width leads to the second page, which the page control counts as 1.
    driver.drag(*chat->faceView()->scrollView(), {width, 0});
    driver.endDrag(*chat->faceView()->scrollView());
    advance(1s);
    EXPECT_EQ(chat->faceView()->pageControl()->currentPage(), 1);
    // The current page's dot is the highlighted picture, the other page's the plain one.
    std::vector<std::shared_ptr<UIImage>> dots;
    for (const auto& dot : chat->faceView()->pageControl()->subviews())
        if (const auto picture = std::dynamic_pointer_cast<UIImageView>(dot)) dots.push_back(picture->image());
    // The pictures are compared as pointers, so this relies on imageNamed() returning the same
    // object for the same name. The first dot is plain because page 1 is current.
    EXPECT_EQ(dots, (std::vector<std::shared_ptr<UIImage>>{UIImage::imageNamed("pageControlStateNormal.png"),
                                                           UIImage::imageNamed("pageControlStateHighlighted.png")}));
    // The other direction: the page is set on the control, and changePage() carries it over to the
    // scroll view.
    chat->faceView()->pageControl()->setCurrentPage(0);
    chat->faceView()->changePage();
    advance(1s);
    EXPECT_EQ(pages.contentOffset().x, 0);
}

TEST_F(SingleChatPanelsTest, WithoutACameraTheCameraButtonSaysSoAndOpensNothing) {
    faceButton();
    ASSERT_TRUE(driver.tap(*panelButton(HVFacePanel::kCameraSource)));
    advance(1s);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(driver.currentAlertTexts(), (std::vector<std::string>{"提示", "设备没有摄像头", "关闭"}));
    driver.pressAlertButton(0);
    EXPECT_FALSE(driver.currentAlert());
    EXPECT_EQ(top(), chat);
}

TEST_F(SingleChatPanelsTest, APickedPictureIsShownFirstAndTheChosenBytesGoIntoTheBar) {
    faceButton();
    ASSERT_TRUE(driver.tap(*panelButton(HVFacePanel::kLibrarySource)));
    advance(1s);
    const auto picker = std::dynamic_pointer_cast<UIImagePickerController>(tabs->presentedViewController());
    ASSERT_TRUE(picker);
    GraphicsContext context(Size{40, 30}, 1);
    context.fillRect(Rect{0, 0, 40, 30}, UIColor::rgba(1, 1, 1));
    // Only the arrival of some picture bytes in the bar is checked below, so a plain drawn
    // rectangle will do.
    picker->choose(context.makeImage());
    advance(1s);
    const auto preview = std::dynamic_pointer_cast<HVImageProcessController>(top());
    ASSERT_TRUE(preview);
    preview->quickSend();
    advance(1s);
    EXPECT_EQ(top(), chat);
    EXPECT_TRUE(chat->msgTextField()->getSendMsgImgData());
}

TEST_F(SingleChatPanelsTest, OnViewsOfDifferentHeightsTheFaceButtonOpensAndClosesThePanelAlike) {
    for (const double viewHeight : {416.0, 504.0}) {
        SCOPED_TRACE(viewHeight);
        Rect frame = chat->view()->frame();
        frame.size.height = viewHeight;
        chat->view()->setFrame(frame);
        // The expected layouts are computed from this field, so it has to follow the view's new
        // height.
        height = viewHeight;
        EXPECT_EQ(layout(), reading());
        chat->pushFaceView();
        EXPECT_EQ(layout(), onPanel());
        chat->closeKeyboard();
        EXPECT_EQ(layout(), reading());
    }
}

}  // namespace
}  // namespace quenta::test
