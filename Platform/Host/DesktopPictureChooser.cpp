/*
 * Connects picture pickers to a file dialog. install registers a chooser with
 * UIImagePickerController, and for a picker that is not on the camera it calls ask, which opens
 * the dialog and passes the answer back to the picker. The chooser shares ownership of the dialog
 * until shutdown clears it.
 */
#include "Platform/Host/DesktopPictureChooser.h"

#include <filesystem>
#include <system_error>

#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/UIKit/PhotoAlbum.h"
#include "Platform/UIKit/UIImagePickerController.h"

namespace quenta {

namespace {
constexpr const char* kPicturesFilterName = "图片";
constexpr const char* kPicturesAndFilmsFilterName = "图片和视频";

void ask(const std::shared_ptr<FileDialog>& dialog, const std::shared_ptr<UIImagePickerController>& picker) {
    FileDialog::Request request{picker->title(), PhotoAlbum::folder(),
                                picker->offersMovies() ? kPicturesAndFilmsFilterName : kPicturesFilterName,
                                picker->fileExtensions()};
    // The album always exists on a phone; a dialog asked to open a missing folder opens elsewhere.
    std::error_code ignored;
    std::filesystem::create_directories(request.folder, ignored);
    // The callback holds the picker weakly, so an open dialog does not keep it alive; the dialog
    // is held strongly because a refused file opens it again.
    std::weak_ptr<UIImagePickerController> weak = picker;
    dialog->open(request, [dialog, weak](const std::optional<std::filesystem::path>& chosen) {
        const auto shown = weak.lock();
        // A picker can still be owned elsewhere after it has left the screen, so being alive is
        // not enough.
        if (!shown || !shown->isAppearing()) return;
        if (!chosen) {
            shown->cancel();
        } else if (!shown->chooseFile(*chosen)) {
            ask(dialog, shown);
        }
    });
}
}  // namespace

void DesktopPictureChooser::install(std::shared_ptr<FileDialog> dialog) {
    // The dialog goes with the services, while the toolkit it belongs to still works.
    ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &kPicturesFilterName,
                         [] { UIImagePickerController::setHostChooser(nullptr); });
    UIImagePickerController::setHostChooser([dialog = std::move(dialog)](UIImagePickerController& picker) {
        if (picker.sourceType() == UIImagePickerController::SourceType::camera) return;
        // shared_from_this needs the picker to be owned by a shared_ptr already; it throws
        // otherwise.
        ask(dialog, std::static_pointer_cast<UIImagePickerController>(picker.shared_from_this()));
    });
}

}  // namespace quenta
