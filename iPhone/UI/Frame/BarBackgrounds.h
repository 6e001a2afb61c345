#pragma once

#include <memory>

namespace quenta {

class UIImage;
class UINavigationBar;
class UITabBar;

// Background pictures of the navigation and tab bars.
namespace UINavigationBarCustom {
void setBackgroundImage(UINavigationBar& bar, std::shared_ptr<UIImage> image);
}

namespace UITabBarCustom {
void setTabBarBackground(UITabBar& bar, std::shared_ptr<UIImage> image);
}

}  // namespace quenta
