/*
 * Passes its pressed state on to the HVUIImageControl it lies in; under any other parent it acts
 * as a plain UIButton.
 */
#include "iPhone/UI/CustomUIkit/HVUIImageButton.h"

#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

void HVUIImageButton::setHighlighted(bool highlighted) {
    UIButton::setHighlighted(highlighted);
    auto control = std::dynamic_pointer_cast<HVUIImageControl>(superview());
    if (!control) return;
    if (highlighted) {
        control->setImageHighlight();
    } else {
        control->deHighlightImage();
    }
}

}  // namespace quenta
