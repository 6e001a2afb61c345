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
class UITabBar : public UIView {
public:
    static constexpr double kHeight = 49;

    using UIView::UIView;

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items) { items_ = std::move(items); }
    std::shared_ptr<UITabBarItem> selectedItem() const {
        return selected_ && *selected_ < items_.size() ? items_[*selected_] : nullptr;
    }
    void setSelectedIndex(std::optional<size_t> index) { selected_ = index; }
    // What a tap on an item does (the tab bar controller asks its delegate and selects).
    void setSelectAction(std::function<void(size_t index)> action) { selectAction_ = std::move(action); }
    void tapItem(size_t index) const {
        if (index < items_.size() && selectAction_) selectAction_(index);
    }

    // A picture drawn as the bar's background.
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }

private:
    std::shared_ptr<UIImage> backgroundImage_;
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::optional<size_t> selected_;
    std::function<void(size_t)> selectAction_;
};

}  // namespace quenta
