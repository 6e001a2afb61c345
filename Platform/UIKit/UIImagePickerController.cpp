#include "Platform/UIKit/UIImagePickerController.h"

#include "Platform/Foundation/ProcessState.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "Platform/Foundation/PercentEscapes.h"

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

bool isMovieFile(const std::filesystem::path& path) {
    static const std::set<std::string> kMovieExtensions = {".mp4", ".mov", ".m4v", ".3gp", ".avi", ".mkv", ".webm"};
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code error;
    return kMovieExtensions.contains(extension) && std::filesystem::is_regular_file(path, error);
}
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
    if (auto image = UIImage::imageWithContentsOfFile(path)) {
        choose(std::move(image));
        return true;
    }
    if (!offersMovies_ || !isMovieFile(path)) return false;
    PickedMedia media;
    media.mediaURL = "file://" + PercentEscapes::escapeURL(std::filesystem::absolute(path).string());
    if (const auto listener = delegate_.lock(); listener && listener->didFinishPickingMedia)
        listener->didFinishPickingMedia(*this, media);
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
