// The composer's editing: focus, keyboard, face panel, pictures, documents and places.

#include "Core/Utils/ImageHelper.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/Activity/HVUIActivityTableView.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr const char* kSheetPicture = "图片";
constexpr const char* kSheetCamera = "拍照";
constexpr const char* kSheetDelete = "删除";

}  // namespace

// Focus and text ------------------------------------------------------------------------------

int HVUIStartActivityViewController::indexOfEditor(const HVRichTextEditView& editor) const {
    // Editors are matched by address, so the result is the row at this moment; it shifts when rows
    // are added or removed and should be looked up again, not kept.
    for (size_t row = 0; row < optTextViewList_.size(); ++row) {
        if (optTextViewList_[row].get() == &editor) return static_cast<int>(row);
    }
    // The same -1 that marks the main text as focused, so callers that must tell the two apart
    // compare with activityEditText_ first.
    return -1;
}

// Null means the stored index points past the current rows, for example focus 3 while three rows
// (0 to 2) are left. Callers have to handle that case.
std::shared_ptr<HVUIActivityRichTextView> HVUIStartActivityViewController::focusedTextView() const {
    if (focusTextViewIndex_ == -1) return activityEditText_;
    if (focusTextViewIndex_ >= 0 && focusTextViewIndex_ < static_cast<int>(optTextViewList_.size())) {
        return optTextViewList_[static_cast<size_t>(focusTextViewIndex_)];
    }
    return nullptr;
}

// Gives the keyboard back to the editor that had it. A focus beyond the last row is pulled back to
// it: with three rows a focus of 5 becomes 2. Without rows, with the main text focused, or when
// that row may not be edited, the main text takes over.
void HVUIStartActivityViewController::refocusTextView() {
    const int rows = static_cast<int>(optTextViewList_.size());
    if (rows > 0 && focusTextViewIndex_ != -1 && tableView_->optionEditable(std::min(focusTextViewIndex_, rows - 1))) {
        focusTextViewIndex_ = std::min(focusTextViewIndex_, rows - 1);
        optTextViewList_[static_cast<size_t>(focusTextViewIndex_)]->becomeResponder();
        return;
    }
    focusTextViewIndex_ = -1;
    activityEditText_->becomeResponder();
}

// Text arriving while the stored focus points at no row goes into the main text, so it isn't lost.
void HVUIStartActivityViewController::insertMsgText(const std::string& text) {
    const auto editor = focusedTextView();
    (editor ? editor : activityEditText_)->insertMsgText(text);
}

void HVUIStartActivityViewController::richTextViewTextViewDidBeginEditing(HVRichTextEditView& bar, UITextView&) {
    // An editor found in no row also yields -1 and is then treated as the main text.
    focusTextViewIndex_ = &bar == activityEditText_.get() ? -1 : indexOfEditor(bar);
    std::weak_ptr<HVUIStartActivityViewController> weak = self();
    // Scrolling waits for a later turn of the main run loop, after the editor has finished taking
    // the focus. The weak pointer lets the screen close in between.
    RunLoop::main().post([weak] {
        if (const auto screen = weak.lock()) screen->scrollToDisplayFocus();
    });
}

void HVUIStartActivityViewController::scrollToDisplayFocus() {
    if (focusTextViewIndex_ >= 0 && focusTextViewIndex_ < static_cast<int>(optTextViewList_.size())) {
        // Each option is a section with a single row, so the option's index goes into the section
        // part of the path and the row part is 0.
        tableView_->scrollToRowAtIndexPath({focusTextViewIndex_, 0}, UITableView::ScrollPosition::middle, true);
    } else {
        // The main text lives in the table's header, so showing it means scrolling to the very
        // top.
        tableView_->setContentOffset({0, 0}, true);
    }
}

// Keeps the record behind the table in step with the typing: the main text becomes the activity's
// content, an option's text goes to the option of the same row. A change from an editor that is in
// neither place is dropped.
void HVUIStartActivityViewController::richTextViewTextViewDidChange(HVRichTextEditView& bar, UITextView& textView) {
    if (&bar == activityEditText_.get()) {
        tableView_->activityContentChange(textView.text());
    } else if (const int row = indexOfEditor(bar); row >= 0) {
        tableView_->optionChange(textView.text(), row);
    }
}

void HVUIStartActivityViewController::richTextViewHeightChanged(HVRichTextEditView& bar, double) {
    if (&bar == activityEditText_.get()) {
        UIView::animateWithDuration(0.25, 0, UIView::animationNone, [this] {
            Rect frame = headerView_->frame();
            // The header ends 10 points below the editor: an editor reaching down to 120 gives a
            // header of 130.
            frame.size.height = activityEditText_->frame().maxY() + 10;
            headerView_->setFrame(frame);
            // Assigning the header again makes the table take over its new height; changing the
            // frame alone would leave the rows where they were.
            tableView_->setTableHeaderView(headerView_);
        });
        return;
    }
    if (const int row = indexOfEditor(bar); row >= 0) {
        // Read before the reload, because rebuilding the row can take the editor out of the view
        // tree and with it the keyboard. An editor that wasn't being typed in must not gain the
        // focus here.
        const bool editing = bar.isResponder();
        tableView_->reloadRowsAtIndexPaths({{row, 0}}, UITableView::RowAnimation::none);
        if (editing) bar.becomeResponder();
    }
}

void HVUIStartActivityViewController::resignResponder() { ActivityViews::endEditing(*view()); }

// Keyboard, toolbar and face panel --------------------------------------------------------------

void HVUIStartActivityViewController::keyboardWillShow(const Notification& notification) {
    // Without a keyboard position in the notification the layout stays as it is.
    if (const auto top = ActivityViews::keyboardTop(notification, *view())) {
        adjuctToEditMode(*top, UIKeyboard::animationDuration(notification));
    }
}

void HVUIStartActivityViewController::keyboardWillHide(const Notification& notification) {
    // The flag is raised by getFace, where the keyboard leaves but the toolbar has to stay up for
    // the face panel. It covers one notification and is then cleared, so the next hiding restores
    // the resting layout.
    if (inputMode_) {
        inputMode_ = false;
        return;
    }
    adjuctToViewModeWithoutResignWithDuration(UIKeyboard::animationDuration(notification));
}

void HVUIStartActivityViewController::adjuctToEditMode(double top, double seconds) {
    const Size size = view()->bounds().size;
    UIView::animateWithDuration(seconds, 0, UIView::beginFromCurrentState, [this, top, size] {
        // The toolbar is placed first because the table's height is worked out from it. With top
        // at 200 the toolbar starts at 160, and a table starting at 0 becomes 160 high.
        toolbar_->setFrame({0, top - kToolbarHeight, size.width, kToolbarHeight});
        const Rect table = tableView_->frame();
        tableView_->setFrame({0, table.origin.y, size.width, toolbar_->frame().origin.y - table.origin.y});
        // The panel is parked just below the visible area; getFace relies on this starting
        // position when it slides the panel up.
        faceView_->setFrame({0, size.height, size.width, kFacePanelHeight});
    });
    inputMode_ = false;
}

// Puts all three parts at rest: in a view 416 high the table takes 376, the toolbar the last 40,
// and the panel starts at 416, out of sight. It leaves the focus alone, which suits a keyboard
// that is already on its way out.
void HVUIStartActivityViewController::adjuctToViewModeWithoutResignWithDuration(double seconds) {
    const Size size = view()->bounds().size;
    UIView::animateWithDuration(seconds, 0, UIView::beginFromCurrentState, [this, size] {
        tableView_->setFrame({0, 0, size.width, size.height - kToolbarHeight});
        faceView_->setFrame({0, size.height, size.width, kFacePanelHeight});
        toolbar_->setFrame({0, size.height - kToolbarHeight, size.width, kToolbarHeight});
    });
    inputMode_ = false;
}

void HVUIStartActivityViewController::adjuctToViewModeWithDuration(double seconds) {
    ActivityViews::endEditing(*view());
    // Also needed when no keyboard was up: with the face panel open there may be no hide
    // notification to bring the toolbar down.
    adjuctToViewModeWithoutResignWithDuration(seconds);
}

void HVUIStartActivityViewController::getFace() {
    // Raised before the editor gives up the keyboard, so that a hide notification sent during that
    // call leaves the toolbar alone. adjuctToEditMode lowers it again.
    inputMode_ = true;
    if (const auto editor = focusedTextView()) editor->resignResponder();
    const double height = view()->bounds().size.height;
    // In a view 416 high top is 230, so the toolbar covers 190 to 230. The panel is parked at 416
    // by this call and then moved up by 186 to 230, right under the toolbar; the reverse order
    // would park it again.
    adjuctToEditMode(height - kFacePanelHeight, 0.25);
    UIView::animateWithDuration(0.25, 0, UIView::animationNone,
                                [this] { faceView_->setFrame(faceView_->frame().offsetBy(0, -kFacePanelHeight)); });
}

// Pictures ---------------------------------------------------------------------------------------

void HVUIStartActivityViewController::getImage() { presentPicker(false); }

void HVUIStartActivityViewController::getPhoto() {
    // Without a camera the button does nothing.
    if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::camera)) presentPicker(true);
}

void HVUIStartActivityViewController::presentPicker(bool camera) {
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(camera ? UIImagePickerController::SourceType::camera
                                 : UIImagePickerController::SourceType::photoLibrary);
    // The screen holds the delegate itself, so it stays alive while the picker is up; the next
    // picker replaces it.
    pickerAnswers_ = std::make_shared<UIImagePickerControllerDelegate>();
    std::weak_ptr<HVUIStartActivityViewController> weak = self();
    pickerAnswers_->didFinishPickingMedia = [weak](UIImagePickerController& shown, const PickedMedia& media) {
        // The picker goes first, so that the editor takes the focus on a composer that is coming
        // back into view.
        shown.dismissViewControllerAnimated(true);
        if (const auto screen = weak.lock()) screen->imagePicked(media.originalImage);
    };
    pickerAnswers_->didCancel = [](UIImagePickerController& shown) { shown.dismissViewControllerAnimated(true); };
    picker->setPickerDelegate(pickerAnswers_);
    presentModalViewController(picker, !camera);
}

void HVUIStartActivityViewController::imagePicked(const std::shared_ptr<UIImage>& image) {
    const Bytes bytes = ImageHelper::imageDataEx(image, kPickedWidth, kPickedHeight);
    // A picture that can't be turned into data changes nothing, neither the attachment nor the
    // focus.
    if (bytes.empty()) return;
    const int row = focusTextViewIndex_;
    if (row >= 0 && row < static_cast<int>(optTextViewList_.size()) && tableView_->optionEditable(row)) {
        const auto& editor = optTextViewList_[static_cast<size_t>(row)];
        // The key is the editor and not the row number, so a picture stays with its option when
        // rows above it are deleted. A second picture replaces the first.
        optImageList_[editor.get()] = UIImage::imageWithData(bytes);
        tableView_->reloadRowsAtIndexPaths({{row, 0}}, UITableView::RowAnimation::none);
        editor->becomeResponder();
        return;
    }
    activityEditText_->addImageWithData(bytes);
    // The focus follows the picture to the main text, also when it came from an option that may
    // not be edited.
    focusTextViewIndex_ = -1;
    activityEditText_->becomeResponder();
}

void HVUIStartActivityViewController::imageClick(HVUIImageControl& thumbnail) {
    // The tag carries a weak pointer to the option's editor. The pointer form of any_cast gives
    // null for a tag of another type instead of throwing, and a vanished editor leads to the same
    // -1.
    const auto* tagged = std::any_cast<std::weak_ptr<HVUIActivityRichTextView>>(&thumbnail.imageTagEx());
    const auto editor = tagged ? tagged->lock() : nullptr;
    focusTextViewIndex_ = editor ? indexOfEditor(*editor) : -1;
    std::vector<std::string> buttons{kSheetPicture};
    if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::camera)) {
        buttons.push_back(kSheetCamera);
    }
    // Its place depends on the camera: third with one, second without. clickedButtonAtIndex
    // therefore compares titles and not positions.
    buttons.push_back(kSheetDelete);
    auto sheet = std::make_shared<UIActionSheet>("图片修改", std::static_pointer_cast<UIActionSheetDelegate>(self()), "取消",
                                                 std::nullopt, buttons);
    sheet->showInView(view());
}

void HVUIStartActivityViewController::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    // Covers an index that belongs to no button.
    if (index < 0 || index >= sheet.numberOfButtons()) return;
    const std::string& title = sheet.buttonTitles()[static_cast<size_t>(index)];
    if (title == kSheetPicture) {
        // The chosen picture goes to the option that imageClick focused, through imagePicked.
        getImage();
    } else if (title == kSheetCamera) {
        getPhoto();
    } else if (title == kSheetDelete) {
        const int row = focusTextViewIndex_;
        if (row < 0 || row >= static_cast<int>(optTextViewList_.size())) return;
        const auto& editor = optTextViewList_[static_cast<size_t>(row)];
        optImageList_.erase(editor.get());
        tableView_->reloadRowsAtIndexPaths({{row, 0}}, UITableView::RowAnimation::none);
        editor->becomeResponder();
    }
}

// Document and place -------------------------------------------------------------------------------

void HVUIStartActivityViewController::getDocument() {
    // The main text's editor receives the chosen document itself, whichever option has the focus,
    // so options never get one this way.
    auto chooser = ScreenNavigation::current().documentChooser(
        std::static_pointer_cast<HVUIDocumentSelectDelegete>(activityEditText_));
    if (const auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}

void HVUIStartActivityViewController::getPosition() {
    // The screen is the map's delegate.
    auto map = ScreenNavigation::current().placePicker(
        std::dynamic_pointer_cast<MapViewControllerDelegate>(shared_from_this()));
    if (!map) return;
    // Has to be set before the push, which is when the bar's visibility is decided.
    map->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(map, true);
}

}  // namespace quenta
