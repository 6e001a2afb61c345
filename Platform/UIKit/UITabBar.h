#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// The bar at the bottom of a tab bar controller: one item per controller, one of them selected.
// Each item takes an equal share of the width and shows its image over its title, with its badge
// at the image's top right; a tap on an item selects it.
class UITabBar : public UIView {
public:
    static constexpr double kHeight = 49;
    static constexpr double kImageSide = 30;
    static constexpr double kBadgeHeight = 18;

    using UIView::UIView;

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    std::shared_ptr<UITabBarItem> selectedItem() const {
        return selected_ && *selected_ < items_.size() ? items_[*selected_] : nullptr;
    }
    void setSelectedIndex(std::optional<size_t> index);
    // What a tap on an item does (the tab bar controller asks its delegate and selects).
    void setSelectAction(std::function<void(size_t index)> action) { selectAction_ = std::move(action); }
    void tapItem(size_t index) const {
        if (index < items_.size() && selectAction_) selectAction_(index);
    }

    // A picture drawn as the bar's background.
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) {
        backgroundImage_ = std::move(image);
        setNeedsDisplay();
    }

    // Where item `index` lies in the bar; empty for an index out of range.
    Rect itemFrame(size_t index) const;
    // Where the item's badge lies in the bar; empty when it has none.
    Rect badgeFrame(size_t index) const;
    void touchesEnded(const UITouch& touch) override;

protected:
    void drawContent(Canvas& canvas) const override;

private:
    std::shared_ptr<UIImage> backgroundImage_;
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::optional<size_t> selected_;
    std::function<void(size_t)> selectAction_;
};

}  // namespace quenta
