#pragma once

#include <memory>

#include "Platform/Host/FileDialog.h"

namespace quenta {

// The picture chooser's answer on the desk: each picture picker that appears on the photo library
// or album asks the file dialog, titled as the picker, opened on the photo album folder and
// offering the files the picker takes (pictures, and films where it offers them). A chosen file
// goes to the picker (it counts as the edited picture where editing is allowed); a file the
// picker refuses is asked for again; a cancelled dialog cancels the picker. An answer that comes
// after the picker has gone is dropped. A camera picker asks nothing: the desk has no camera, and
// the picker's own page leads back. Main thread only.
namespace DesktopPictureChooser {

void install(std::shared_ptr<FileDialog> dialog);

}  // namespace DesktopPictureChooser

}  // namespace quenta
