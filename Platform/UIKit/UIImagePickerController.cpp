#include "Platform/UIKit/UIImagePickerController.h"

#include "Platform/Foundation/ProcessState.h"

#include <map>

namespace quenta {

namespace {
struct StandIn {
    std::map<UIImagePickerController::SourceType, bool> available{
        {UIImagePickerController::SourceType::photoLibrary, true},
        {UIImagePickerController::SourceType::camera, false},
        {UIImagePickerController::SourceType::savedPhotosAlbum, true},
    };
    std::function<void(UIImagePickerController&)> hostChooser;
};

StandIn& standIn() {
    static StandIn state;
    return state;
}
const ProcessState::Registration registration{&standIn(), [] { UIImagePickerController::resetStandIn(); }};
}  // namespace

UIImagePickerController::UIImagePickerController() : UINavigationController(std::make_shared<UIViewController>()) {}

bool UIImagePickerController::isSourceTypeAvailable(SourceType type) { return standIn().available[type]; }

void UIImagePickerController::setSourceTypeAvailable(SourceType type, bool available) {
    standIn().available[type] = available;
}

void UIImagePickerController::setHostChooser(std::function<void(UIImagePickerController&)> chooser) {
    standIn().hostChooser = std::move(chooser);
}

void UIImagePickerController::resetStandIn() { standIn() = StandIn{}; }

void UIImagePickerController::viewDidAppear(bool animated) {
    UINavigationController::viewDidAppear(animated);
    if (const auto& chooser = standIn().hostChooser) chooser(*this);
}

bool UIImagePickerController::chooseFile(const std::filesystem::path& path) {
    auto image = UIImage::imageWithContentsOfFile(path);
    if (!image) return false;
    choose(std::move(image));
    return true;
}

void UIImagePickerController::choose(std::shared_ptr<UIImage> image) {
    if (!image) return;
    PickedMedia media{image, allowsEditing_ ? image : nullptr};
    if (const auto listener = delegate_.lock(); listener && listener->didFinishPickingMedia)
        listener->didFinishPickingMedia(*this, media);
}

void UIImagePickerController::cancel() {
    if (const auto listener = delegate_.lock(); listener && listener->didCancel) listener->didCancel(*this);
}

}  // namespace quenta
