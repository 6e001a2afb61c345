#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"

namespace quenta {

// The head-picture button of a contact row, which knows the section and row of its cell.
class UIButtonHeader : public UIButton {
public:
    using UIButton::UIButton;

    int section = 0;
    int row = 0;
    bool isSearchResult = false;

    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    // Replaces the picture view shown in the button; null leaves none.
    void setHeaderImageView(std::shared_ptr<UIImageView> view);

private:
    std::shared_ptr<UIImageView> headerImageView_;
};

}  // namespace quenta
