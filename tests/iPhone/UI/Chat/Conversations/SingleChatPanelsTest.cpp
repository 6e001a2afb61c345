// The keyboard and the face panel of the one-to-one screen: where the input bar and the table go
// for each, what closes them, and what the panel's faces, pages and attachment buttons do.
#include <gtest/gtest.h>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "iPhone/UI/Chat/HVImageProcessController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"
#include "iPhone/UI/CustomUIkit/NewPageControl.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "iPhone/UI/Chat/HVFacePanel.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr double kBar = HVUISingleChatDetailController::kInputBarHeight;
constexpr double kPanel = HVFacePanel::kHeight;

class SingleChatPanelsTest : public test::ConversationsFixture {
protected:
    void SetUp() override {
        showList();
        chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
        chat->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(chat, false);
        advance(1s);
        height = chat->view()->bounds().size.height;
    }
    // (input bar top, table bottom, face panel top) in the screen's view.
    struct Layout {
        double barTop, tableBottom, panelTop;
        bool operator==(const Layout&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Layout& l) {
        return out << "{bar " << l.barTop << ", table " << l.tableBottom << ", panel " << l.panelTop << "}";
    }
    Layout layout() const {
        const Rect table = chat->detailTableView()->frame();
        return {chat->msgTextField()->frame().origin.y, table.origin.y + table.size.height,
                chat->faceView()->frame().origin.y};
    }
    Layout reading() const { return {height - kBar, height - kBar, height}; }
    Layout onPanel() const { return {height - kPanel - kBar, height - kPanel - kBar, height - kPanel}; }
    Layout onKeyboard() const {
        const Rect keyboard = chat->view()->convertRectFromView(UIKeyboard::frame(), nullptr).value_or(Rect{});
        return {keyboard.origin.y - kBar, keyboard.origin.y - kBar, height};
    }
    void keyboardUp() { chat->msgTextField()->becomeResponder(); }
    void faceButton() { ASSERT_TRUE(driver.tap(*chat->msgTextField()->btnSelect())); }
    void touchTable() { ASSERT_TRUE(driver.tap(*chat->detailTableView())); }
    std::shared_ptr<UIButton> panelButton(int tag) const {
        return std::dynamic_pointer_cast<UIButton>(chat->faceView()->viewWithTag(tag));
    }

    std::shared_ptr<HVUISingleChatDetailController> chat;
    double height = 0;
};

TEST_F(SingleChatPanelsTest, TheKeyboardAndTheFacePanelTakeEachOthersPlaceAndATouchOnTheTableClosesEither) {
    EXPECT_EQ(layout(), reading());
    EXPECT_FALSE(chat->inputMode());

    keyboardUp();
    EXPECT_EQ(layout(), onKeyboard());
    EXPECT_TRUE(chat->inputMode());

    // The keyboard goes away for the panel without dropping the bar, which rises with the panel.
    faceButton();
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
    EXPECT_TRUE(chat->inputMode());

    faceButton();
    EXPECT_EQ(layout(), onPanel());
    faceButton();
    EXPECT_TRUE(chat->msgTextField()->isResponder());
    EXPECT_EQ(layout(), reading());

    touchTable();
    EXPECT_EQ(layout(), reading());
    EXPECT_FALSE(chat->inputMode());
}

TEST_F(SingleChatPanelsTest, BeforeABubblesMenuTheBarDropsAtOnceAndTheModeStays) {
    keyboardUp();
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
    chat->clickFaceBtn(pastTheTable);
    EXPECT_EQ(chat->msgTextField()->getSendMsgText(), before);
}

TEST_F(SingleChatPanelsTest, ThePanelHoldsTwoPagesOfFacesAndItsPageControlFollowsThem) {
    EXPECT_EQ(chat->faceView()->frame().size, (Size{chat->view()->bounds().size.width, kPanel}));
    for (const int tag : {HVFacePanel::kFirstFaceTag, HVFacePanel::kFirstFaceTag + 39}) EXPECT_TRUE(panelButton(tag)) << tag;
    EXPECT_FALSE(panelButton(HVFacePanel::kFirstFaceTag + 40));
    faceButton();
    const auto& pages = *chat->faceView()->scrollView();
    const double width = pages.frame().size.width;
    driver.drag(*chat->faceView()->scrollView(), {width, 0});
    driver.endDrag(*chat->faceView()->scrollView());
    advance(1s);
    EXPECT_EQ(chat->faceView()->pageControl()->currentPage(), 1);
    // The current page's dot is the highlighted picture, the other page's the plain one.
    std::vector<std::shared_ptr<UIImage>> dots;
    for (const auto& dot : chat->faceView()->pageControl()->subviews())
        if (const auto picture = std::dynamic_pointer_cast<UIImageView>(dot)) dots.push_back(picture->image());
    EXPECT_EQ(dots, (std::vector<std::shared_ptr<UIImage>>{UIImage::imageNamed("pageControlStateNormal.png"),
                                                           UIImage::imageNamed("pageControlStateHighlighted.png")}));
    chat->faceView()->pageControl()->setCurrentPage(0);
    chat->faceView()->changePage();
    advance(1s);
    EXPECT_EQ(pages.contentOffset().x, 0);
}

TEST_F(SingleChatPanelsTest, TheAttachmentButtonsOpenTheirChoosers) {
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerController::SourceType::camera, true);
    struct Case {
        int tag;
        const char* title;
        std::function<bool()> opened;
    };
    const auto pushed = [this]<class Screen>() {
        return [this] { return std::dynamic_pointer_cast<Screen>(top()) != nullptr; };
    };
    const auto picker = [this](UIImagePickerController::SourceType source) {
        return [this, source] {
            const auto shown = std::dynamic_pointer_cast<UIImagePickerController>(tabs->presentedViewController());
            return shown && shown->sourceType() == source;
        };
    };
    const Case cases[] = {
        {HVFacePanel::kDocumentSource, "文档", pushed.operator()<HVUIDocumentSelectController>()},
        {HVFacePanel::kPlaceSource, "位置", pushed.operator()<MapViewController>()},
        {HVFacePanel::kLibrarySource, "", picker(UIImagePickerController::SourceType::photoLibrary)},
        {HVFacePanel::kCameraSource, "", picker(UIImagePickerController::SourceType::camera)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        faceButton();
        const auto button = panelButton(c.tag);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->titleForState(UIControl::normal).value_or(""), c.title);
        if (*c.title) {
            // The title is read whole, under its picture, inside the button, in dark type on the white panel.
            button->layoutIfNeeded();
            const auto& title = *button->titleLabel();
            const Rect picture = button->imageView()->frame(), words = title.frame();
            EXPECT_FALSE(title.isHidden());
            EXPECT_GE(words.size.width, title.sizeThatFits({}).width);
            EXPECT_GE(words.minY(), picture.maxY());
            EXPECT_NEAR(words.center().x, picture.center().x, 0.5);
            EXPECT_TRUE(button->bounds().contains(words.origin) && button->bounds().contains({words.maxX(), words.maxY()}));
            EXPECT_LT(title.textColor().red + title.textColor().green + title.textColor().blue, 1.5);
        }
        ASSERT_TRUE(driver.tap(*button));
        advance(1s);
        EXPECT_TRUE(c.opened());
        if (const auto chooser = std::dynamic_pointer_cast<HVUIDocumentSelectController>(top())) {
            EXPECT_EQ(chooser->delegate(), std::static_pointer_cast<HVUIDocumentSelectDelegete>(chat->msgTextField()));
        }
        if (const auto map = std::dynamic_pointer_cast<MapViewController>(top())) {
            EXPECT_TRUE(map->isPicker());
            EXPECT_EQ(map->delegate(), std::static_pointer_cast<MapViewControllerDelegate>(chat));
        }
        if (tabs->presentedViewController()) tabs->dismissViewControllerAnimated(false);
        navigation->popToViewController(*chat, false);
        advance(1s);
    }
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
        height = viewHeight;
        EXPECT_EQ(layout(), reading());
        chat->pushFaceView();
        EXPECT_EQ(layout(), onPanel());
        chat->closeKeyboard();
        EXPECT_EQ(layout(), reading());
    }
}

}  // namespace
}  // namespace quenta
