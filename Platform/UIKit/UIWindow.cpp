#include "Platform/UIKit/UIWindow.h"

#include <algorithm>

#include "Platform/UIKit/UIScreen.h"

namespace quenta {

namespace {
// Visible windows in the order they were shown; expired ones are dropped when read.
std::vector<std::weak_ptr<UIWindow>>& shownWindows() {
    static std::vector<std::weak_ptr<UIWindow>> windows;
    return windows;
}

std::weak_ptr<UIWindow>& currentKeyWindow() {
    static std::weak_ptr<UIWindow> window;
    return window;
}

void forget(const UIWindow* window) {
    auto& shown = shownWindows();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [window](const auto& weak) {
                                   const auto held = weak.lock();
                                   return !held || held.get() == window;
                               }),
                shown.end());
}
}  // namespace

UIWindow::UIWindow(Rect frame) : UIView(frame) {}

UIWindow::UIWindow() : UIView(UIScreen::mainScreen().bounds()) {}

void UIWindow::makeKeyAndVisible() {
    forget(this);
    auto self = std::static_pointer_cast<UIWindow>(shared_from_this());
    shownWindows().push_back(self);
    currentKeyWindow() = self;
    setHidden(false);
}

bool UIWindow::isKeyWindow() const { return currentKeyWindow().lock().get() == this; }

void UIWindow::close() {
    forget(this);
    if (isKeyWindow()) currentKeyWindow().reset();
    setHidden(true);
}

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return currentKeyWindow().lock(); }

std::vector<std::shared_ptr<UIWindow>> UIWindow::windows() {
    forget(nullptr);
    std::vector<std::shared_ptr<UIWindow>> visible;
    for (const auto& weak : shownWindows()) visible.push_back(weak.lock());
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return visible;
}

std::shared_ptr<UIView> UIWindow::hitTestScreen(Point point) {
    const auto stack = windows();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto local = (*it)->fromSuperview(point);
        if (!local) continue;
        if (auto hit = (*it)->hitTest(*local)) return hit;
    }
    return nullptr;
}

}  // namespace quenta
