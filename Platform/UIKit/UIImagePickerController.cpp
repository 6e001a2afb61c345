/*
 * Presents a blank page with ways to leave and passes what the host chose to a delegate. Loading
 * builds the page, appearing gives it the keys and then asks the host's chooser, and the answer
 * comes back through chooseFile(), choose() or cancel(). Those only tell the delegate; nothing
 * here dismisses the picker. The available sources and the chooser are shared by all pickers in
 * the process, while the delegate is held weakly by each one.
 */
#include "Platform/UIKit/UIImagePickerController.h"

#include "Platform/Foundation/ProcessState.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIKeyCommand.h"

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

// A function-local static is built on first use, so the registration below can take its address
// during static initialisation.
StandIn& standIn() {
    static StandIn state;
    return state;
}
const ProcessState::Registration registration{&standIn(), [] { UIImagePickerController::resetStandIn(); }};

// What UIImage reads (GIF through the window's toolkit), and the films a picker may offer.
const std::vector<std::string> kPictureExtensions = {"png", "jpg", "jpeg", "gif"};
const std::vector<std::string> kMovieExtensions = {"mp4", "mov", "m4v", "3gp", "avi", "mkv", "webm"};

// Compares the extension without regard to case: "Clip.MP4" gives ".mp4", then "mp4". The length
// test keeps substr(1) from being asked of an empty extension, and the error_code overload makes
// an unreadable path count as no film instead of throwing.
bool isMovieFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code error;
    return extension.size() > 1 &&
           std::find(kMovieExtensions.begin(), kMovieExtensions.end(), extension.substr(1)) != kMovieExtensions.end() &&
           std::filesystem::is_regular_file(path, error);
}

// The picker's own page: a blank view that takes the Escape key as "leave".
class PickerPage final : public UIView {
public:
    PickerPage(Rect frame, std::function<void()> leave) : UIView(frame), leave_(std::move(leave)) {}
    std::vector<UIKeyCommand> keyCommands() const override {
        return {UIKeyCommand{std::string(UIKeyCommand::inputEscape), UIKeyCommand::none, leave_}};
    }

private:
    std::function<void()> leave_;
};
}  // namespace

UIImagePickerController::UIImagePickerController() : UINavigationController(std::make_shared<UIViewController>()) {}

std::vector<std::string> UIImagePickerController::fileExtensions() const {
    auto extensions = kPictureExtensions;
    if (offersMovies_) extensions.insert(extensions.end(), kMovieExtensions.begin(), kMovieExtensions.end());
    return extensions;
}

void UIImagePickerController::loadView() {
    const auto page = viewControllers().front();
    // The page and the bar button both keep this closure and belong to the picker, so a strong
    // pointer would form a cycle and the picker would never be freed. weak_from_this() also needs
    // the picker to be owned by a shared_ptr already, which is not yet so in the constructor.
    const auto leave = [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<UIImagePickerController>(weak.lock())) self->cancel();
    };
    auto pageView = std::make_shared<PickerPage>(UIApplication::sharedApplication().applicationFrame(), leave);
    pageView->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    pageView->setBackgroundColor(UIColor::rgba(1, 1, 1));
    page->setView(pageView);
    page->navigationItem().setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>(kBackTitle, UIBarButtonItem::Style::bordered, leave));
    UINavigationController::loadView();
}

void UIImagePickerController::viewWillAppear(bool animated) {
    UINavigationController::viewWillAppear(animated);
    // Copied at each appearance, so a title set after the page was loaded still reaches the bar.
    viewControllers().front()->setTitle(title());
}

bool UIImagePickerController::isSourceTypeAvailable(SourceType type) { return standIn().available[type]; }

void UIImagePickerController::setSourceTypeAvailable(SourceType type, bool available) {
    standIn().available[type] = available;
}

void UIImagePickerController::setHostChooser(std::function<void(UIImagePickerController&)> chooser) {
    standIn().hostChooser = std::move(chooser);
}

// Replaces the whole state, which restores the default sources and drops the chooser together.
void UIImagePickerController::resetStandIn() { standIn() = StandIn{}; }

void UIImagePickerController::viewDidAppear(bool animated) {
    UINavigationController::viewDidAppear(animated);
    // Keys go to the page from now on, not to what lies beneath the picker.
    viewControllers().front()->view()->becomeFirstResponder();
    // Asked last, because the chooser may answer at once, and the page should already have the
    // keys by then.
    if (const auto& chooser = standIn().hostChooser) chooser(*this);
}

void UIImagePickerController::viewWillDisappear(bool animated) {
    viewControllers().front()->view()->resignFirstResponder();
    UINavigationController::viewWillDisappear(animated);
}

bool UIImagePickerController::chooseFile(const std::filesystem::path& path) {
    // Pictures are recognised by decoding their contents, so one with an unusual extension is
    // still taken. Only films are judged by extension, and their contents are not read.
    if (auto image = UIImage::imageWithContentsOfFile(path)) {
        choose(std::move(image));
        return true;
    }
    if (!offersMovies_ || !isMovieFile(path)) return false;
    PickedMedia media;
    media.mediaURL = "file://" + PercentEscapes::escapeURL(std::filesystem::absolute(path).string());
    // The locked pointer keeps the delegate alive while its callback runs. With no delegate the
    // file still counts as accepted.
    if (const auto listener = delegate_.lock(); listener && listener->didFinishPickingMedia)
        listener->didFinishPickingMedia(*this, media);
    return true;
}

void UIImagePickerController::choose(std::shared_ptr<UIImage> image) {
    if (!image) return;
    // No cropping takes place: with editing allowed, the edited picture is the same object as the
    // original.
    PickedMedia media{image, allowsEditing_ ? image : nullptr};
    if (const auto listener = delegate_.lock(); listener && listener->didFinishPickingMedia)
        listener->didFinishPickingMedia(*this, media);
}

void UIImagePickerController::cancel() {
    if (const auto listener = delegate_.lock(); listener && listener->didCancel) listener->didCancel(*this);
}

}  // namespace quenta
