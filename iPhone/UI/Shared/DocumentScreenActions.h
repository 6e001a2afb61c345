#pragma once

#include <memory>

#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/Shared/ScreenOpener.h"

namespace quenta {

// What a file chip's owner gives it: the document viewer for the chip's document and the document
// chooser for a select chip, each opened through the owner's `openScreen`.
HVUIFileControl::Actions documentScreenActions(ScreenOpener openScreen);

class UINavigationController;

// After a document was saved to my documents: the stack the person is on goes back to its root,
// the personal-centre tab of its tab bar is shown and a new my-documents screen is pushed on it.
void showMyDocumentsFrom(const std::shared_ptr<UINavigationController>& current);

}  // namespace quenta
