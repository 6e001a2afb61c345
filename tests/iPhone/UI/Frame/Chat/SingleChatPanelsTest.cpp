/*
 * Walks the chat's attachment panel button by button and checks which screen each one opens and,
 * for documents and places, who receives the result. A table pairs each button's tag with its
 * title and a predicate; the loop opens the panel, taps the button, asks the predicate and returns
 * to the chat, so the next round starts from the same place. Documents and places are pushed on
 * the navigation stack, while the library and the camera are presented over the tabs.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "tests/iPhone/UI/Chat/Conversations/SingleChatPanelsTest.h"

namespace quenta::test {
namespace {

TEST_F(SingleChatPanelsTest, TheAttachmentButtonsOpenTheirChoosers) {
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerController::SourceType::camera, true);
    struct Case {
        int tag;
        const char* title;
        std::function<bool()> opened;
    };
    // Nothing in the call lets the compiler deduce Screen, so it has to be named through
    // operator(). The returned predicate looks at top() only when it is run, after the tap.
    const auto pushed = [this]<class Screen>() {
        return [this] { return std::dynamic_pointer_cast<Screen>(top()) != nullptr; };
    };
    // Library and camera share one controller class, so the source type is compared too. It is
    // captured by value because the predicate outlives this call.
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
            // Three components of at most 1 add up to 3 for white, so a sum below 1.5 is darker
            // than mid-grey.
            EXPECT_LT(title.textColor().red + title.textColor().green + title.textColor().blue, 1.5);
        }
        ASSERT_TRUE(driver.tap(*button));
        advance(1s);
        EXPECT_TRUE(c.opened());
        // The two pushed choosers report to different objects: a document goes to the message
        // field, a place to the chat controller.
        if (const auto chooser = std::dynamic_pointer_cast<HVUIDocumentSelectController>(top())) {
            EXPECT_EQ(chooser->delegate(), std::static_pointer_cast<HVUIDocumentSelectDelegete>(chat->msgTextField()));
        }
        if (const auto map = std::dynamic_pointer_cast<MapViewController>(top())) {
            EXPECT_TRUE(map->isPicker());
            EXPECT_EQ(map->delegate(), std::static_pointer_cast<MapViewControllerDelegate>(chat));
        }
        // A picker sits over the tabs, where popping the stack does not reach it, so it is
        // dismissed separately.
        if (tabs->presentedViewController()) tabs->dismissViewControllerAnimated(false);
        navigation->popToViewController(*chat, false);
        advance(1s);
    }
}

}  // namespace
}  // namespace quenta::test
