#pragma once

#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"

namespace quenta {

// What a file chip's owner gives it: the document viewer for the chip's document and the document
// chooser for a select chip, each pushed on the current tab's navigation stack (nothing without one).
HVUIFileControl::Actions documentScreenActions();

}  // namespace quenta
