#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/BarDisplayLink.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A button of a navigation bar or toolbar: a title, an image or a view of its own, and the action
// its tap runs.
class UIBarButtonItem {
public:
    enum class Style { plain, bordered, done };

    UIBarButtonItem() = default;
    UIBarButtonItem(std::string title, Style style, std::function<void()> action)
        : title_(std::move(title)), style_(style), action_(std::move(action)) {}
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}
    virtual ~UIBarButtonItem() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        title_ = std::move(title);
        display_.itemChanged();
    }
    Style style() const { return style_; }
    void setStyle(Style style) {
        style_ = style;
        display_.itemChanged();
    }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) {
        image_ = std::move(image);
        display_.itemChanged();
    }
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view) {
        customView_ = std::move(view);
        display_.itemChanged();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        display_.itemChanged();
    }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // The bar showing the item, drawn again when the item changes.
    void setShownIn(std::weak_ptr<UIView> bar) { display_.setBar(std::move(bar)); }

    // What a tap does: the action, unless the item is disabled.
    void tap() const {
        if (enabled_ && action_) action_();
    }

private:
    std::string title_;
    Style style_ = Style::plain;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIView> customView_;
    bool enabled_ = true;
    std::function<void()> action_;
    BarDisplayLink display_;
};

}  // namespace quenta
