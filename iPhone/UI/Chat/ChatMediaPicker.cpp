/*
 * Lets the user choose a picture or film and hands it to the input bar. present() opens the
 * picker, whose answer reaches picked(). A picture goes on to the preview screen, and only that
 * screen's result is added to the bar; a film is imported and added directly. The owner and the
 * bar are held weakly, so each step locks them again and does nothing if they are gone.
 */
#include "iPhone/UI/Chat/ChatMediaPicker.h"

#include "Core/Model/HVModelDocument.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/HVImageProcessController.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

namespace quenta {

namespace {
constexpr std::string_view kFileScheme = "file://";
}  // namespace

ChatMediaPicker::ChatMediaPicker(std::weak_ptr<UIViewController> owner, std::weak_ptr<HVFaceRichTextEditView> bar)
    : owner_(std::move(owner)), bar_(std::move(bar)) {
    pickerAnswers_ = std::make_shared<UIImagePickerControllerDelegate>();
    pickerAnswers_->didFinishPickingMedia = [this](UIImagePickerController& picker, const PickedMedia& media) {
        picked(picker, media);
    };
    pickerAnswers_->didCancel = [](UIImagePickerController& picker) { picker.dismissViewControllerAnimated(true); };
    previewAnswers_ = std::make_shared<HVImageProcessControllerDelegate>();
    previewAnswers_->didWithImageResult = [this](const Bytes& jpeg) {
        if (const auto bar = bar_.lock()) {
            bar->addImageWithData(jpeg);
            bar->becomeResponder();
        }
    };
}

void ChatMediaPicker::present(bool fromLibrary) {
    const auto owner = owner_.lock();
    if (!owner) return;
    // Only the camera is checked; without one, the user gets an alert and no picker opens.
    if (!fromLibrary && !UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::camera)) {
        std::make_shared<UIAlertView>(kNoCameraTitle, kNoCameraText, std::weak_ptr<UIAlertViewDelegate>(),
                                      kNoCameraButton, std::vector<std::string>())
            ->show();
        return;
    }
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(fromLibrary ? UIImagePickerController::SourceType::photoLibrary
                                      : UIImagePickerController::SourceType::camera);
    // Films are offered from the library only, so the camera is left to pictures.
    picker->setOffersMovies(fromLibrary);
    picker->setPickerDelegate(pickerAnswers_);
    owner->presentModalViewController(picker, fromLibrary);
}

void ChatMediaPicker::picked(UIImagePickerController& picker, const PickedMedia& media) {
    if (media.originalImage) {
        // Dismissed without animation because the preview is pushed right after it, on the
        // navigation controller of the screen beneath.
        picker.dismissViewControllerAnimated(false);
        preview(media.originalImage);
        return;
    }
    // Without a picture the answer is treated as a film; attachFilm() ignores an empty or non-file
    // address.
    attachFilm(media.mediaURL);
    picker.dismissViewControllerAnimated(true);
}

void ChatMediaPicker::preview(const std::shared_ptr<UIImage>& picture) {
    const auto owner = owner_.lock();
    const auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    auto controller = std::make_shared<HVImageProcessController>();
    controller->setImage(picture);
    controller->setDelegate(previewAnswers_);
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, true);
}

void ChatMediaPicker::attachFilm(const std::string& mediaURL) {
    const auto bar = bar_.lock();
    if (!bar || !mediaURL.starts_with(kFileScheme)) return;
    const std::string url = PercentEscapes::replacePercentEscapes(mediaURL);
    const std::filesystem::path path = url.substr(kFileScheme.size());
    const std::string name = url.substr(url.rfind('/') + 1);
    const auto resourceId = CoreUtils::importDocToLocal(path, name);
    // A failed import adds nothing to the bar, since the document would have no resource to refer
    // to.
    if (!resourceId) return;
    HVModelDocument document;
    document.mimeType = CoreUtils::getMimeByFilename(name);
    document.documentName = name;
    document.resourceId = *resourceId;
    document.showSize = CoreUtils::getDocFileSizeStringWithFileName(path);
    bar->addFile(document);
    bar->becomeResponder();
}

}  // namespace quenta
