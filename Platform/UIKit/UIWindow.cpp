/*
 * Keeps the shown windows and the key window in shared static state, both held weakly, so a window
 * lives only as long as something else owns it. Showing a window adds it to that list and closing
 * it takes it out; drawing, layout and hit testing then walk the pruned copy that windows() sorts
 * by level. Changed views widen their window's dirty area, and takeScreenDirtyRect() joins those
 * areas with the screen's own mark and clears them all.
 */
#include "Platform/UIKit/UIWindow.h"

#include <algorithm>
#include <utility>

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

namespace {
// Visible windows in the order they were shown; expired ones are dropped when read.
std::vector<std::weak_ptr<UIWindow>>& shownWindows() {
    static std::vector<std::weak_ptr<UIWindow>> windows;
    return windows;
}

// What changed on the screen outside the visible windows' trees since it was last drawn.
Rect& screenDirtyRect() {
    static Rect area;
    return area;
}

std::weak_ptr<UIWindow>& currentKeyWindow() {
    static std::weak_ptr<UIWindow> window;
    return window;
}

// Drops expired entries along with the given window, so passing null only prunes.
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
    // Taking out the old entry first keeps one per window and lets a window shown again move to
    // the front of its level.
    forget(this);
    // Needs a window already owned by a shared_ptr, so this cannot be called from a constructor.
    auto self = std::static_pointer_cast<UIWindow>(shared_from_this());
    shownWindows().push_back(self);
    currentKeyWindow() = self;
    setHidden(false);
    wholeWindowDirty_ = needsDisplay_ = true;  // in front of what covered it
    if (root_ && !root_->isAppearing()) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool UIWindow::isShown() const {
    if (isHidden()) return false;
    const auto& shown = shownWindows();
    return std::any_of(shown.begin(), shown.end(), [this](const auto& weak) { return weak.lock().get() == this; });
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (controller == root_) return;
    const auto previous = std::move(root_);
    root_ = std::move(controller);
    const bool shown = isShown();
    // Both transitions begin before the old view leaves and end after the new one is in, so the
    // controllers' appearance calls enclose the swap.
    if (previous && shown) previous->beginAppearanceTransition(false, false);
    if (root_) {
        const auto view = root_->view();
        Rect frame = UIApplication::sharedApplication().applicationFrame();  // screen points
        // The view's frame is relative to the window: with the application frame at y 20 and the
        // window at y 100, the view goes to y -80.
        frame.origin.x -= this->frame().origin.x;
        frame.origin.y -= this->frame().origin.y;
        view->setFrame(frame);
        addSubview(view);
        if (shown) root_->beginAppearanceTransition(true, false);
    }
    // The old view may have been moved to another parent meanwhile; it is then left there. Asking
    // isViewLoaded() first avoids loading a view just to remove it.
    if (previous && previous->isViewLoaded() && previous->view()->superview().get() == this)
        previous->view()->removeFromSuperview();
    if (previous && shown) previous->endAppearanceTransition();
    if (root_ && shown) root_->endAppearanceTransition();
}

bool UIWindow::isKeyWindow() const { return currentKeyWindow().lock().get() == this; }

void UIWindow::close() {
    // Marked on the screen, not the window, because a closed window is no longer among those whose
    // dirty areas are collected.
    if (isShown()) setScreenNeedsDisplay(frame());
    forget(this);
    if (isKeyWindow()) currentKeyWindow().reset();
    setHidden(true);
    if (root_ && root_->isAppearing()) {
        root_->beginAppearanceTransition(false, false);
        root_->endAppearanceTransition();
    }
}

Rect UIWindow::dirtyRect() const {
    if (!needsDisplay_) return {};
    return wholeWindowDirty_ ? displayedArea() : dirtyRect_;
}

bool UIWindow::takeNeedsDisplay() {
    wholeWindowDirty_ = false;
    dirtyRect_ = {};
    return std::exchange(needsDisplay_, false);
}

void UIWindow::subtreeNeedsDisplay(const UIView& changed) {
    needsDisplay_ = true;
    if (wholeWindowDirty_) return;
    dirtyRect_ = dirtyRect_.unionWith(changed.displayedArea());
    // Once the window is covered, later marks need no area worked out.
    wholeWindowDirty_ = dirtyRect_.intersection(frame()) == frame();
}

void UIWindow::setScreenNeedsDisplay(Rect area) { screenDirtyRect() = screenDirtyRect().unionWith(area); }

Rect UIWindow::takeScreenDirtyRect() {
    Rect area = std::exchange(screenDirtyRect(), Rect{});
    for (const auto& window : windows()) {
        // The area must be read before the mark is taken, since takeNeedsDisplay() empties it.
        area = area.unionWith(window->dirtyRect());
        window->takeNeedsDisplay();
    }
    return area;
}

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return currentKeyWindow().lock(); }

std::vector<std::shared_ptr<UIWindow>> UIWindow::windows() {
    forget(nullptr);
    std::vector<std::shared_ptr<UIWindow>> visible;
    for (const auto& weak : shownWindows()) visible.push_back(weak.lock());
    // Stability keeps the order of showing within a level: A, B and C shown at levels 0, 1000 and
    // 0 come out as A, C, B.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return visible;
}

void UIWindow::layoutScreenIfNeeded() {
    for (const auto& window : windows()) window->layoutIfNeeded();
    for (const auto& sheet : UIActionSheet::visibleSheets()) sheet->layoutIfNeeded();
    for (const auto& alert : UIAlertView::visibleAlerts()) alert->layoutIfNeeded();
}

std::shared_ptr<UIView> UIWindow::hitTestScreen(Point point) {
    const auto stack = windows();
    // Walks from front to back; a window in which nothing is hit lets the touch through to the one
    // behind.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto local = (*it)->fromSuperview(point);
        if (!local) continue;
        if (auto hit = (*it)->hitTest(*local)) return hit;
    }
    return nullptr;
}

}  // namespace quenta
