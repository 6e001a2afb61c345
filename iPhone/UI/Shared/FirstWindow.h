#pragma once

#include <memory>

#include "Platform/UIKit/UIWindow.h"

namespace quenta {

// The application's first window, where sheets rise; `fallback` while no window exists.
inline std::shared_ptr<UIView> firstWindowOr(const std::shared_ptr<UIView>& fallback) {
    const auto windows = UIWindow::windows();
    return windows.empty() ? fallback : windows.front();
}

}  // namespace quenta
