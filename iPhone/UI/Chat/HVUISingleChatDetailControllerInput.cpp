// The keyboard and the face panel of the one-to-one conversation screen, the two layouts they move
// the input bar and the table between, and attaching from the face panel.
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"

#include <any>

#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/ChatMediaPicker.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"
#include "iPhone/UI/Shared/AudioPlayer.h"
#include "iPhone/UI/Chat/HVFacePanel.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
// The table keeps its x, y and width and ends at `bottom`.
void endTableAt(UIView& table, double bottom) {
    Rect frame = table.frame();
    // The height is measured from the table's own top, so a table starting at y = 20 that must end
    // at 400 becomes 380 high.
    frame.size.height = bottom - frame.origin.y;
    table.setFrame(frame);
}

void moveBarTo(UIView& bar, double top) {
    Rect frame = bar.frame();
    frame.origin.y = top;
    bar.setFrame(frame);
}
}  // namespace

void HVUISingleChatDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The view takes its place on screen after it was loaded: the table, shorter there, keeps the
    // offset of the first scroll to the last message, which then lies under the input bar.
    if (!appeared_) {
        // Set once and not cleared here, so coming back from a pushed screen does not scroll again
        // and the reader's place is kept.
        appeared_ = true;
        autoLocalizePosition();
    }
    // Paired with the removal in viewWillDisappear: while another screen is on top, its keyboard
    // must not move this bar and table. Both callbacks hold a bare `this`.
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { keyboardWillShow(note); }, UIKeyboardWillShowNotification);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { keyboardWillHide(note); }, UIKeyboardWillHideNotification);
    ScreenUtils::publishShownConversation();
}

void HVUISingleChatDetailController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    ScreenUtils::publishShownConversation();
    HVNotificationCenter::removeObserver(this, UIKeyboardWillShowNotification);
    HVNotificationCenter::removeObserver(this, UIKeyboardWillHideNotification);
    AudioPlayer::getInstance()->stopPlay();
}

// Layouts ---------------------------------------------------------------------------------------

void HVUISingleChatDetailController::placeFacePanel(bool up) {
    const Size size = view()->bounds().size;
    // Down means a top edge exactly at the view's height, just out of sight. This frame is the
    // only record of the panel's state, and isFacePanelUp reads it back, so the panel should be
    // moved through here.
    faceView_->setFrame(Rect{0, up ? size.height - HVFacePanel::kHeight : size.height, size.width, HVFacePanel::kHeight});
}

bool HVUISingleChatDetailController::isFacePanelUp() {
    return faceView_->frame().origin.y < view()->bounds().size.height;
}

void HVUISingleChatDetailController::keyboardWillShow(const Notification& notification) {
    const auto screenFrame = UIKeyboard::endFrame(notification);
    // Without an end frame there is nothing to lay out against: bar, table and input mode stay as
    // they were.
    if (!screenFrame) return;
    // The notification gives the frame in screen coordinates, while the bar is placed in the
    // view's. If it cannot be converted, the view's bottom edge stands in for the keyboard's top.
    // With the keyboard's top at 244 and a bar 45 high, the bar and the end of the table go to
    // 199.
    const auto keyboard = view()->convertRectFromView(*screenFrame, nullptr);
    const double top = keyboard ? keyboard->origin.y : view()->bounds().size.height;
    const double barTop = top - msgTextField_->frame().size.height;
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, 0, [&] {
        // The keyboard takes the panel's place, so the panel goes down in the same animation,
        // whichever control raised the keyboard.
        placeFacePanel(false);
        moveBarTo(*msgTextField_, barTop);
    });
    endTableAt(*detailTableView_, barTop);
    // Runs after the resize, because the scroll position has to suit the table's new height.
    autoLocalizePosition();
    inputMode_ = true;
}

void HVUISingleChatDetailController::keyboardWillHide(const Notification& notification) {
    // When the face panel replaces the keyboard, pushFaceView has already put the bar on the
    // panel; going on here would drop it to the bottom. closeKeyboard relies on this return as
    // well.
    if (inputMode_) return;
    const double barTop = view()->bounds().size.height - msgTextField_->frame().size.height;
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, 0, [&] { moveBarTo(*msgTextField_, barTop); });
    endTableAt(*detailTableView_, barTop);
}

void HVUISingleChatDetailController::closeKeyboard() {
    if (!inputMode_) return;
    if (msgTextField_->isResponder()) {
        // inputMode_ is still set at this point, so a hide notification raised by this call is
        // ignored and hiddenKeyBoard alone moves the bar. Clearing the flag earlier would have two
        // animations move it.
        msgTextField_->resignResponder();
    } else if (isFacePanelUp()) {
        UIView::animateWithDuration(kPanelSeconds, 0, 0, [&] { placeFacePanel(false); });
    } else {
        // The mode was set but neither keyboard nor panel is up: only the flag is cleared and the
        // layout is left alone.
        inputMode_ = false;
        return;
    }
    hiddenKeyBoard();
    inputMode_ = false;
}

void HVUISingleChatDetailController::hiddenKeyBoard() {
    const auto parent = msgTextField_->superview();
    // A bar that is not in a view has no bottom edge to go to.
    if (!parent) return;
    const double barTop = parent->bounds().size.height - msgTextField_->frame().size.height;
    // Starting from the current state lets a bar that is still sliding turn round from where it is
    // seen, instead of jumping to the end of its earlier animation first.
    UIView::animateWithDuration(kPanelSeconds, 0, UIView::beginFromCurrentState,
                                [&] { moveBarTo(*msgTextField_, barTop); });
    endTableAt(*detailTableView_, barTop);
}

void HVUISingleChatDetailController::hiddenAllInput() {
    // The panel drops without animation while the bar slides. Unlike closeKeyboard, this neither
    // checks nor changes inputMode_.
    placeFacePanel(false);
    hiddenKeyBoard();
}

void HVUISingleChatDetailController::resignResponder() { closeKeyboard(); }

void HVUISingleChatDetailController::richTextViewHeightChanged(HVRichTextEditView& bar, double height) {
    // The bar grows upwards from a fixed bottom edge, so its new top is that edge less the new
    // height: a bar at 199, 45 high, growing to 65 ends the table at 199 + 45 - 65 = 179.
    endTableAt(*detailTableView_, bar.frame().origin.y + bar.frame().size.height - height);
    autoLocalizePosition();
}

// Face panel ------------------------------------------------------------------------------------

void HVUISingleChatDetailController::createPushFace() {
    faceView_ = HVFacePanel::create(view()->bounds().size.width, view()->bounds().size.height);
    // The controller owns the panel through faceView_, so a shared pointer to the controller in
    // these callbacks would keep both alive for good.
    faceView_->onFace = [this](UIButton& face) { clickFaceBtn(face); };
    faceView_->onSource = [this](UIButton& source) { gotoSelectImgWithType(source); };
    view()->addSubview(faceView_);
}

void HVUISingleChatDetailController::pushFaceView() {
    UIView::animateWithDuration(kPanelSeconds, 0, 0, [&] {
        // The panel's frame decides the direction, so a panel already lowered by keyboardWillShow
        // comes up again on the next press.
        if (isFacePanelUp()) {
            // The keyboard's arrival puts the bar on the keyboard.
            msgTextField_->becomeResponder();
            placeFacePanel(false);
        } else {
            msgTextField_->resignResponder();
            placeFacePanel(true);
            // The bar's place is read from the panel's new frame, so the panel must be placed
            // first.
            moveBarTo(*msgTextField_, faceView_->frame().origin.y - msgTextField_->frame().size.height);
        }
    });
    // A frame set inside an animation holds its final value at once, so the table can be ended at
    // the bar's new top while the bar is still moving.
    endTableAt(*detailTableView_, msgTextField_->frame().origin.y);
    autoLocalizePosition();
    inputMode_ = true;
}

void HVUISingleChatDetailController::clickFaceBtn(UIButton& face) {
    if (msgTextField_->getSendMsgText().empty()) msgTextField_->setMsgText("");
    const int tag = face.tag();
    // Both ends are included, and the first tag becomes index 0, so kFirstFaceTag + 5 asks for
    // face 5. A button outside the range only brings the keyboard back.
    if (tag >= HVFacePanel::kFirstFaceTag && tag <= HVFacePanel::kLastFaceTag) {
        // Tags past the table's faces have no text: nothing is inserted.
        if (const auto text = RQFaceData::getInstance()->getTextFromIndex(tag - HVFacePanel::kFirstFaceTag)) {
            msgTextField_->insertMsgText(*text);
        }
    }
    msgTextField_->becomeResponder();
}

void HVUISingleChatDetailController::insertMsgText(const std::string& text) { msgTextField_->insertMsgText(text); }

// Attaching -------------------------------------------------------------------------------------

void HVUISingleChatDetailController::pushHidingTabBar(const std::shared_ptr<UIViewController>& controller) {
    if (!controller) return;
    // Must come before the push, since the navigation controller looks at it when pushing.
    controller->setHidesBottomBarWhenPushed(true);
    if (navigationController()) navigationController()->pushViewController(controller, true);
}

void HVUISingleChatDetailController::gotoSelectImgWithType(UIButton& source) {
    // The keyboard replaces the panel before another screen opens, while this one still observes
    // the keyboard.
    msgTextField_->becomeResponder();
    switch (source.tag()) {
        case HVFacePanel::kDocumentSource: {
            // The chosen documents are reported to the input bar itself, whereas a picked place
            // comes back to this controller through insertMsgText.
            auto chooser = ScreenNavigation::current().documentChooser(
                std::static_pointer_cast<HVUIDocumentSelectDelegete>(msgTextField_));
            pushHidingTabBar(chooser);
            return;
        }
        case HVFacePanel::kPlaceSource:
            // shared_from_this yields a pointer to a base class that is unrelated to the delegate
            // interface, so the cast across needs the run-time type.
            pushHidingTabBar(ScreenNavigation::current().placePicker(
                std::dynamic_pointer_cast<MapViewControllerDelegate>(shared_from_this())));
            return;
        case HVFacePanel::kLibrarySource:
        case HVFacePanel::kCameraSource:
            pickPicture(source.tag() == HVFacePanel::kLibrarySource);
            return;
        default:
            return;
    }
}

void HVUISingleChatDetailController::pickPicture(bool fromLibrary) {
    // Made once and reused for library and camera. It gets a weak pointer because the controller
    // owns it, and a strong one would form a cycle.
    if (!mediaPicker_) mediaPicker_ = std::make_unique<ChatMediaPicker>(weak_from_this(), msgTextField_);
    mediaPicker_->present(fromLibrary);
}

}  // namespace quenta
