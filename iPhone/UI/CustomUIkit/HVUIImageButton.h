#pragma once

#include "Platform/UIKit/UIButton.h"

namespace quenta {

// The transparent tap button over an image control's picture: besides the usual handling it tells
// the control it lies on when it is pressed and released, so the picture shows its pressed look.
class HVUIImageButton : public UIButton {
public:
    using UIButton::UIButton;

    void setHighlighted(bool highlighted) override;
};

}  // namespace quenta
