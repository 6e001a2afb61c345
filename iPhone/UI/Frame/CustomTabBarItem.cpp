/*
 * Hands the title, normal picture and tag to UITabBarItem and keeps the highlighted picture as its
 * selected image.
 */
#include "iPhone/UI/Frame/CustomTabBarItem.h"

namespace quenta {

CustomTabBarItem::CustomTabBarItem(std::string title, std::shared_ptr<UIImage> normalImage,
                                   std::shared_ptr<UIImage> highlightedImage, int tag)
    : UITabBarItem(std::move(title), std::move(normalImage), tag) {
    setSelectedImage(std::move(highlightedImage));
}

}  // namespace quenta
