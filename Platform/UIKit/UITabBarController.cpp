/*
 * Holds several controllers as children and shows the view of the selected one above a tab bar.
 * Taps travel from the bar's select action to userSelected, which asks the delegate, and on to
 * setSelectedIndex, which code may also call directly. tabs_, selected_ and the bar's items and
 * index describe the same state and are changed together. When set, selected_ is a valid index
 * into tabs_, which selectedViewController relies on.
 */
#include "Platform/UIKit/UITabBarController.h"

#include <algorithm>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

UITabBarController::UITabBarController() {
    const Rect frame = UIApplication::sharedApplication().applicationFrame();
    bar_ = std::make_shared<UITabBar>(
        makeRect(0, frame.size.height - UITabBar::kHeight, frame.size.width, UITabBar::kHeight));
    bar_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
}

UITabBarController::~UITabBarController() {
    // Frees the children for another parent, since they may outlive this controller.
    for (const auto& tab : tabs_) releaseChild(*tab);
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    return selected_ ? tabs_[*selected_] : nullptr;
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
    const auto isOurs = [this](const UIViewController& c) { return c.parentViewController().get() == this; };
    std::vector<std::shared_ptr<UIViewController>> accepted;
    for (auto& controller : controllers) {
        if (!controller || controller.get() == this) continue;
        // A controller owned by another parent is skipped, but one that is already a tab here must
        // pass, or setting a changed list would drop the tabs that stay.
        if (isOwned(*controller) && !isOurs(*controller)) continue;
        if (std::find(accepted.begin(), accepted.end(), controller) != accepted.end()) continue;
        accepted.push_back(std::move(controller));
    }
    const auto previous = selectedViewController();
    std::vector<std::shared_ptr<UIViewController>> leaving;
    for (const auto& tab : tabs_)
        if (std::find(accepted.begin(), accepted.end(), tab) == accepted.end()) leaving.push_back(tab);

    tabs_ = std::move(accepted);
    for (const auto& tab : tabs_) adoptChild(*tab);
    // The selection is kept by position, not by controller: with index 2 selected, a list of four
    // keeps 2, whichever controller is now there, and a list of two falls back to 0.
    if (!selected_ || *selected_ >= tabs_.size()) selected_ = tabs_.empty() ? std::nullopt : std::optional<size_t>(0);
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const auto& tab : tabs_) items.push_back(tab->tabBarItem());
    bar_->setItems(std::move(items));
    bar_->setSelectedIndex(selected_);

    const auto current = selectedViewController();
    const bool switching = previous != current && isAppearing();
    layoutSelectedView();
    if (switching) {
        if (previous) previous->beginAppearanceTransition(false, false);
        if (current) current->beginAppearanceTransition(true, false);
    }
    if (switching) {
        if (previous) previous->endAppearanceTransition();
        if (current) current->endAppearanceTransition();
    }
    for (const auto& tab : leaving) {
        // layoutSelectedView looks only through the new tabs_, so the view of a controller that
        // leaves has to be taken out here.
        if (tab->isViewLoaded() && tab->view()->superview() == (isViewLoaded() ? view() : nullptr))
            tab->view()->removeFromSuperview();
        releaseChild(*tab);
    }
}

void UITabBarController::setSelectedIndex(size_t index) {
    if (index >= tabs_.size() || selected_ == index) return;
    const auto previous = selectedViewController();
    const auto current = tabs_[index];
    selected_ = index;
    bar_->setSelectedIndex(selected_);
    const bool shown = isAppearing();
    layoutSelectedView();
    if (shown) {
        if (previous) previous->beginAppearanceTransition(false, false);
        current->beginAppearanceTransition(true, false);
    }
    if (shown) {
        if (previous) previous->endAppearanceTransition();
        current->endAppearanceTransition();
    }
}

void UITabBarController::userSelected(size_t index) {
    if (index >= tabs_.size()) return;
    const auto chosen = tabs_[index];
    const auto listener = delegate();
    // A refusal ends the tap with nothing changed. Choosing the tab already selected still asks
    // and tells the delegate, though setSelectedIndex then does nothing.
    if (listener && listener->shouldSelectViewController && !listener->shouldSelectViewController(*this, *chosen))
        return;
    setSelectedIndex(index);
    if (listener && listener->didSelectViewController) listener->didSelectViewController(*this, *chosen);
}

void UITabBarController::loadView() {
    UIViewController::loadView();
    const Rect bounds = view()->bounds();
    bar_->setFrame(makeRect(0, bounds.size.height - UITabBar::kHeight, bounds.size.width, UITabBar::kHeight));
    view()->addSubview(bar_);
    // The weak pointer avoids a cycle, as this controller owns the bar and the bar owns the
    // action. It is taken here and not in the constructor, where no shared pointer owns the object
    // yet and weak_from_this() would be empty.
    bar_->setSelectAction([weak = weak_from_this()](size_t index) {
        if (const auto self = std::static_pointer_cast<UITabBarController>(weak.lock())) self->userSelected(index);
    });
    layoutSelectedView();
}

bool UITabBarController::selectedHidesBar() const {
    const auto navigation = std::dynamic_pointer_cast<UINavigationController>(selectedViewController());
    if (!navigation) return false;
    const auto& stack = navigation->viewControllers();
    // The root at index 0 is skipped because it was not pushed, and the size check keeps begin() +
    // 1 within the stack. One hiding controller anywhere above the root is enough: root, A that
    // hides, B that does not still hides the bar.
    return stack.size() > 1 &&
           std::any_of(stack.begin() + 1, stack.end(), [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
}

void UITabBarController::layoutSelectedView() {
    if (!isViewLoaded()) return;
    const auto container = view();
    const auto current = selectedViewController();
    for (const auto& tab : tabs_)
        if (tab != current && tab->isViewLoaded() && tab->view()->superview() == container)
            tab->view()->removeFromSuperview();
    const bool hidesBar = selectedHidesBar();
    bar_->setHidden(hidesBar);
    if (!current) return;
    const Rect bounds = container->bounds();
    // In a container 480 points high the view gets 431 above the 49-point bar, or all 480 when the
    // bar is hidden.
    const double height = bounds.size.height - (hidesBar ? 0 : UITabBar::kHeight);
    const auto shown = current->view();
    shown->setFrame(makeRect(0, 0, bounds.size.width, std::max(0.0, height)));
    shown->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    // Index 0 puts the view behind the bar, which is a subview of the same container.
    if (shown->superview() != container) container->insertSubviewAtIndex(shown, 0);
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::shownChildren() const {
    if (const auto current = selectedViewController()) return {current};
    return {};
}

}  // namespace quenta
