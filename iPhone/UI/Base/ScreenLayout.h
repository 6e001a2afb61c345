#pragma once

#include <string>

namespace quenta {

// The screens' two layouts: the 4-inch one when the main screen is 640 × 1136 pixels, else the
// 3.5-inch one.
namespace ScreenLayout {

bool isTallScreen();
// The picture's name with "-568h" before its extension on the 4-inch screen.
std::string imageName(const std::string& base, const std::string& extension);

}  // namespace ScreenLayout
}  // namespace quenta
