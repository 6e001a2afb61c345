/*
 * Passes a picture on to a navigation or tab bar, moving the caller's shared pointer so that no
 * extra reference is counted.
 */
#include "iPhone/UI/Frame/BarBackgrounds.h"

#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UITabBar.h"

namespace quenta {

void UINavigationBarCustom::setBackgroundImage(UINavigationBar& bar, std::shared_ptr<UIImage> image) {
    bar.setBackgroundImage(std::move(image));
}

void UITabBarCustom::setTabBarBackground(UITabBar& bar, std::shared_ptr<UIImage> image) {
    bar.setBackgroundImage(std::move(image));
}

}  // namespace quenta
