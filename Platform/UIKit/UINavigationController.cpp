/*
 * Keeps the controller stack, the bar's items and the container's subviews in step. Push and the
 * pops edit stack_ first and then hand over to showTop, which rebuilds the items, tells the
 * delegate, places the new top view and pairs the appearance calls around the transition. Taking
 * the old view out and releasing popped controllers waits for the callback given to
 * afterTransition. showTop calls shared_from_this, so a shared_ptr must own the controller before
 * anything is pushed or popped.
 */
#include "Platform/UIKit/UINavigationController.h"

#include <algorithm>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UITabBarController.h"

namespace quenta {

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> root)
    : bar_(std::make_shared<UINavigationBar>(
          makeRect(0, 0, UIApplication::sharedApplication().applicationFrame().size.width, UINavigationBar::kHeight))) {
    bar_->setAutoresizingMask(UIView::flexibleWidth);
    // A null or already owned root leaves the stack empty, which is why topViewController can
    // return null. The root is set up by hand because showTop's shared_from_this would throw
    // during construction.
    if (root && !isOwned(*root)) {
        adoptChild(*root);
        stack_.push_back(std::move(root));
        bar_->setItems({stack_.back()->sharedNavigationItem()});
    }
}

UINavigationController::~UINavigationController() {
    // Controllers can outlive the stack through other shared pointers, so their tie to this parent
    // is undone here.
    for (const auto& controller : stack_) releaseChild(*controller);
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    // The nearest ancestor that presents something wins, ahead of what this controller itself
    // presents.
    for (auto container = parentViewController(); container; container = container->parentViewController())
        if (auto presented = container->presentedViewController()) return presented;
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

void UINavigationController::loadView() {
    UIViewController::loadView();
    bar_->setFrame(makeRect(0, 0, view()->bounds().size.width, UINavigationBar::kHeight));
    view()->addSubview(bar_);
    // The bar belongs to this controller and keeps the action, so a strong capture would form a
    // cycle and neither would be freed.
    bar_->setBackAction([weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<UINavigationController>(weak.lock()))
            self->popViewControllerAnimated(true);
    });
    placeTopView();
}

Rect UINavigationController::contentFrame() {
    const Rect bounds = view()->bounds();
    // With bounds 460 high, an opaque visible bar gives a frame at y 44 and 416 high; a hidden or
    // translucent bar gives the full 460 from y 0.
    const double top = bar_->isHidden() || bar_->isTranslucent() ? 0 : UINavigationBar::kHeight;
    return makeRect(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top));
}

void UINavigationController::placeTopView() {
    const auto top = topViewController();
    if (!top || !isViewLoaded()) return;
    const auto container = view();
    const auto shown = top->view();
    shown->setFrame(contentFrame());
    shown->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    // The bar was added last in loadView, so the index before the last keeps it in front. During a
    // push, [old, bar] becomes [old, new, bar].
    if (shown->superview() != container) container->insertSubviewAtIndex(shown, container->subviews().size() - 1);
}

bool UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    if (!controller || controller.get() == this || isOwned(*controller) || controller->presentedViewController())
        return false;
    // Must be read before the push below, or it would name the new controller. It is null when the
    // stack was empty.
    const auto from = topViewController();
    adoptChild(*controller);
    stack_.push_back(controller);
    showTop(from, {}, animated);
    return true;
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    // The root stays, so showTop finds a top controller after a pop.
    if (stack_.size() < 2) return nullptr;
    const auto from = stack_.back();
    stack_.pop_back();
    showTop(from, {from}, animated);
    return from;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const UIViewController& controller, bool animated) {
    const auto found = std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == &controller; });
    // Popping to the controller already on top changes nothing, so no delegate or appearance calls
    // go out.
    if (found == stack_.end() || found + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<UIViewController>> leaving(found + 1, stack_.end());
    const auto from = stack_.back();
    stack_.erase(found + 1, stack_.end());
    showTop(from, leaving, animated);
    return leaving;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(*stack_.front(), animated);
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    bar_->setHidden(hidden);
    placeTopView();
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::shownChildren() const {
    if (const auto top = topViewController()) return {top};
    return {};
}

void UINavigationController::showTop(const std::shared_ptr<UIViewController>& from,
                                     std::vector<std::shared_ptr<UIViewController>> leaving, bool animated) {
    const auto to = topViewController();
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (const auto& controller : stack_) items.push_back(controller->sharedNavigationItem());
    bar_->setItems(std::move(items));
    const auto self = std::static_pointer_cast<UINavigationController>(shared_from_this());
    if (const auto listener = delegate(); listener && listener->willShowViewController)
        listener->willShowViewController(*self, *to, animated);
    placeTopView();
    if (const auto tabs = tabBarController()) tabs->layoutSelectedView();
    // Read once and captured, so the end calls below match the begin calls even if the appearing
    // state changes during the transition.
    const bool shown = isAppearing();
    if (shown) {
        if (from) from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    afterTransition(animated, [self, from, to, leaving = std::move(leaving), shown, animated] {
        // If the old controller is on top again by the time this runs, its view has to stay in the
        // container.
        if (from && from != self->topViewController() && from->isViewLoaded()) from->view()->removeFromSuperview();
        if (shown) {
            if (from) from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        for (const auto& controller : leaving) releaseChild(*controller);
        if (const auto listener = self->delegate(); listener && listener->didShowViewController)
            listener->didShowViewController(*self, *to, animated);
    });
}

}  // namespace quenta
