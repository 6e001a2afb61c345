/*
 * Forwards each toast to the first of the application's windows; with no window yet, the toast is
 * dropped.
 */
#include "iPhone/UI/Frame/WindowToastPresenter.h"

#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

void WindowToastPresenter::makeToast(const std::string& text, double duration, const std::string& position) {
    const auto windows = UIWindow::windows();
    if (!windows.empty()) UIToastView::show(windows.front(), text, duration, position);
}

}  // namespace quenta
