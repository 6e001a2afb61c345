#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

class UIImagePickerController;

// What a person chose: the picture, and the edited (cropped) one when editing was allowed; or a
// film, by its file URL ("file://" and the percent-escaped absolute path), without a picture.
struct PickedMedia {
    std::shared_ptr<UIImage> originalImage;
    std::shared_ptr<UIImage> editedImage;
    std::string mediaURL{};
};

struct UIImagePickerControllerDelegate {
    std::function<void(UIImagePickerController&, const PickedMedia&)> didFinishPickingMedia;
    std::function<void(UIImagePickerController&)> didCancel;
};

// The phone's picture chooser, presented modally. Here a person chooses a picture file: once the
// picker has appeared the host's chooser (a file dialog of the window program) is asked, and
// answers with chooseFile() or cancel(); tests call those directly. Whatever the host does, the
// picker's own page, under the picker's title, leads back: its bar's "返回" and the Escape key
// (the page is the first responder while shown) cancel. Whether a source exists is a setting: the
// photo library and album do, a camera does not unless a host or test says so.
class UIImagePickerController : public UINavigationController {
public:
    enum class SourceType { photoLibrary, camera, savedPhotosAlbum };
    static constexpr const char* kBackTitle = "返回";

    UIImagePickerController();

    static bool isSourceTypeAvailable(SourceType type);
    static void setSourceTypeAvailable(SourceType type, bool available);
    // Asked each time a picker has appeared; none: nothing happens until chooseFile() or cancel().
    static void setHostChooser(std::function<void(UIImagePickerController&)> chooser);
    // Back to the default sources and no host chooser (tests).
    static void resetStandIn();

    SourceType sourceType() const { return sourceType_; }
    void setSourceType(SourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    // Whether films are offered besides pictures (pictures only until set).
    bool offersMovies() const { return offersMovies_; }
    void setOffersMovies(bool offers) { offersMovies_ = offers; }
    // The extensions (lower case, without the dot) of the files chooseFile() may take: pictures,
    // and films when they are offered.
    std::vector<std::string> fileExtensions() const;
    void setPickerDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& delegate) { delegate_ = delegate; }

    // A file chosen: the delegate hears the picture, or the film when films are offered and the
    // file's extension is a film's (mp4, mov, m4v, 3gp, avi, mkv, webm); any other file is refused
    // (false) and the picker stays.
    bool chooseFile(const std::filesystem::path& path);
    void choose(std::shared_ptr<UIImage> image);
    void cancel();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    SourceType sourceType_ = SourceType::photoLibrary;
    bool allowsEditing_ = false;
    bool offersMovies_ = false;
    std::weak_ptr<UIImagePickerControllerDelegate> delegate_;
};

}  // namespace quenta
