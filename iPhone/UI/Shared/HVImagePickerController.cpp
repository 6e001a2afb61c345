/*
 * Leads the user from a choice sheet through the system picker to a squared picture passed to
 * updateImage. showImagePicker tags the sheet with the set of buttons it offers, and
 * didDismissWithButtonIndex reads that tag to choose the source. The picker's answers come back
 * through a delegate that holds this controller weakly.
 */
#include "iPhone/UI/Shared/HVImagePickerController.h"

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "iPhone/UI/Shared/FirstWindow.h"

namespace quenta {

namespace {
constexpr int32_t kAlbumButton = 0;
constexpr int32_t kCameraButton = 1;
}  // namespace

void HVImagePickerController::viewDidLoad() {
    // Replaces any title set before the view loads, so a screen with its own title must set it
    // after this call.
    pickerTitle_ = kDefaultPickerTitle;
    UIViewController::viewDidLoad();
}

void HVImagePickerController::viewDidUnload() {
    UIViewController::viewDidUnload();
    selectedImg_ = nullptr;
}

void HVImagePickerController::showImagePicker() {
    const bool hasCamera = UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::camera);
    // Shares ownership of the controller while pointing at its UIActionSheetDelegate base; a
    // separate shared_ptr made from this would delete the controller a second time.
    std::shared_ptr<UIActionSheetDelegate> delegate(shared_from_this(), this);
    auto sheet = std::make_shared<UIActionSheet>(
        pickerTitle_, delegate, "取消", std::nullopt,
        hasCamera ? std::vector<std::string>{"图片", "拍照"} : std::vector<std::string>{"图片"});
    sheet->setTag(hasCamera ? kSheetTagWithCamera : kSheetTagWithoutCamera);
    sheet->showInView(firstWindowOr(view()));
}

// The index has meaning only together with the tag: index 1 is the camera on a sheet offering it,
// and without a camera it matches no branch, so nothing is presented.
void HVImagePickerController::didDismissWithButtonIndex(UIActionSheet& sheet, int32_t index) {
    const bool withCamera = sheet.tag() == kSheetTagWithCamera;
    if (!withCamera && sheet.tag() != kSheetTagWithoutCamera) return;
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setPickerDelegate(pickerDelegate());
    picker->setAllowsEditing(true);
    if (withCamera && index == kCameraButton) {
        picker->setSourceType(UIImagePickerController::SourceType::camera);
        presentViewController(picker, false);
    } else if (index == kAlbumButton) {
        picker->setTitle(pickerTitle_);
        picker->setSourceType(UIImagePickerController::SourceType::photoLibrary);
        presentViewController(picker, true);
    }
}

std::optional<Bytes> HVImagePickerController::getImgData() const {
    if (!selectedImg_) return std::nullopt;
    return selectedImg_->pngData();
}

void HVImagePickerController::imagePickerControllerDidFinishPickingMedia(UIImagePickerController& picker,
                                                                         const PickedMedia& media) {
    // The picture is stored before updateImage runs because getImgData encodes selectedImg_. If no
    // square could be made, the earlier picture is dropped and the hook receives none.
    selectedImg_ = squaredImage(media.editedImage);
    picker.dismissViewControllerAnimated(true);
    updateImage(getImgData());
}

void HVImagePickerController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

// A 300 by 200 picture gives a side of 300 and is drawn at (0, 50), leaving black bands of 50
// above and below. The fill must come before the drawing or it would cover the picture.
std::shared_ptr<UIImage> HVImagePickerController::squaredImage(const std::shared_ptr<UIImage>& picture) {
    if (!picture) return nullptr;
    const Size size = picture->size();
    const double side = size.width < size.height ? size.height : size.width;
    GraphicsContext context(Size{side, side}, 1);
    if (!context.isValid()) return nullptr;
    const Rect square{0, 0, side, side};
    const UIColor black = UIColor::rgba(0, 0, 0);
    context.fillRect(square, black);
    context.strokeRoundedRect(square, 0, 1, black);
    context.drawImage(*picture, Rect{(side - size.width) * 0.5, (side - size.height) * 0.5, size.width, size.height},
                      BlendMode::normal);
    return context.makeImage();
}

std::shared_ptr<UIImagePickerControllerDelegate> HVImagePickerController::pickerDelegate() {
    // Built once and reused for later pickers. This controller owns the delegate, so its callbacks
    // capture a weak pointer to avoid a cycle, and they do nothing once the controller is gone.
    if (!pickerDelegate_) {
        pickerDelegate_ = std::make_shared<UIImagePickerControllerDelegate>();
        std::weak_ptr<UIViewController> weak = weak_from_this();
        pickerDelegate_->didFinishPickingMedia = [weak](UIImagePickerController& picker, const PickedMedia& media) {
            if (auto self = std::static_pointer_cast<HVImagePickerController>(weak.lock()))
                self->imagePickerControllerDidFinishPickingMedia(picker, media);
        };
        pickerDelegate_->didCancel = [weak](UIImagePickerController& picker) {
            if (auto self = std::static_pointer_cast<HVImagePickerController>(weak.lock()))
                self->imagePickerControllerDidCancel(picker);
        };
    }
    return pickerDelegate_;
}

}  // namespace quenta
