#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITabBarItem.h"

namespace quenta {

// A tab bar item with two pictures of its own: the bar shows the normal one while the tab is not
// selected and the highlighted one while it is.
class CustomTabBarItem : public UITabBarItem {
public:
    CustomTabBarItem(std::string title, std::shared_ptr<UIImage> normalImage, std::shared_ptr<UIImage> highlightedImage,
                     int tag);

    const std::shared_ptr<UIImage>& customNormalImage() const { return image(); }
    const std::shared_ptr<UIImage>& customHighlightedImage() const { return selectedImage(); }
};

}  // namespace quenta
