#pragma once

#include <memory>

#include "Core/Model/HVModelURLContentItem.h"
#include "Platform/UIKit/UIButton.h"

namespace quenta {

// The button over one article of a link card: the article it opens.
class HVChatExtendURLViewButton : public UIButton {
public:
    using UIButton::UIButton;

    std::shared_ptr<const HVModelURLContentItem> content;
};

}  // namespace quenta
