#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/BarDisplayLink.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

// A controller's entry in a tab bar: title, image, the image shown while selected, and a badge.
class UITabBarItem {
public:
    UITabBarItem() = default;
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image, int tag)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}
    virtual ~UITabBarItem() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        title_ = std::move(title);
        display_.itemChanged();
    }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) {
        image_ = std::move(image);
        display_.itemChanged();
    }
    // None: the image, tinted as selected.
    const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) {
        selectedImage_ = std::move(image);
        display_.itemChanged();
    }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // No value: no badge (an empty text still shows an empty badge).
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value) {
        badgeValue_ = std::move(value);
        display_.itemChanged();
    }

    // The bar showing the item, drawn again when the item changes.
    void setShownIn(std::weak_ptr<UIView> bar) { display_.setBar(std::move(bar)); }

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> selectedImage_;
    int tag_ = 0;
    std::optional<std::string> badgeValue_;
    BarDisplayLink display_;
};

}  // namespace quenta
