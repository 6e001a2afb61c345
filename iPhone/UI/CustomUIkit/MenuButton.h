#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "iPhone/UI/CustomUIkit/MenuItem.h"

namespace quenta {

// The button of one pop-up menu entry, drawn for its place in the column: top, middle or bottom.
// Selected, it shows the entry's state title and state icon (no icon when the entry has none).
class MenuButton : public UIButton {
public:
    enum Position { top = 0, middle = 1, bottom = 2 };

    static std::shared_ptr<MenuButton> create(Rect frame, Position position, const MenuItem& item);
    MenuButton(Rect frame, Position position, const MenuItem& item);

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UIImage>& normalImage() const { return normalImage_; }
    const std::shared_ptr<UIImage>& selectImage() const { return selectImage_; }

    void setSelected(bool selected) override;

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UIImage> normalImage_;
    std::shared_ptr<UIImage> selectImage_;
};

}  // namespace quenta
