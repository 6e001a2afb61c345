/*
 * Drives a controller through loading its view, appearing, presenting another controller and
 * dismissing it. Presenting and dismissing each begin the appearance changes at once and leave the
 * ends, and the caller's completion, to a step posted to the run loop. One appearance state per
 * controller filters repeated calls, so a begin must come before its end. Containers pass both on
 * to their shown children after handling them themselves.
 */
#include "Platform/UIKit/UIViewController.h"

#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
// Climbs to the topmost view and gives null when that is not a window, or when there is no view to
// start from.
std::shared_ptr<UIWindow> windowOf(const std::shared_ptr<UIView>& view) {
    std::shared_ptr<UIView> top = view;
    while (top && top->superview()) top = top->superview();
    return std::dynamic_pointer_cast<UIWindow>(top);
}
}  // namespace

std::shared_ptr<UIView> UIViewController::view() {
    if (!view_) {
        RunLoopWork::runAsEvent([this] {
            loadView();
            // An override of loadView() may leave view_ empty; the plain view makes sure
            // viewDidLoad() and the caller still find one.
            if (!view_) view_ = std::make_shared<UIView>(UIApplication::sharedApplication().applicationFrame());
            viewDidLoad();
        });
    }
    return view_;
}

void UIViewController::loadView() {
    auto view = std::make_shared<UIView>(UIApplication::sharedApplication().applicationFrame());
    view->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view_ = std::move(view);
}

void UIViewController::didReceiveMemoryWarning() {
    // A view that has a superview is in use and stays. One let go is built again by the next
    // view() call, with viewDidLoad() running again.
    if (!view_ || view_->superview()) return;
    view_.reset();
    viewDidUnload();
}

void UIViewController::setTitle(std::string title) {
    navigationItem_->setTitle(title);
    if (tabBarItem_) tabBarItem_->setTitle(title);
    title_ = std::move(title);
}

const std::shared_ptr<UITabBarItem>& UIViewController::tabBarItem() {
    // Starting from title_ means a title set before the item existed is not lost.
    if (!tabBarItem_) tabBarItem_ = std::make_shared<UITabBarItem>(title_, nullptr, 0);
    return tabBarItem_;
}

std::shared_ptr<UIViewController> UIViewController::parentViewController() const {
    return parent_ ? parent_->shared_from_this() : nullptr;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller asking for its own gets an
    // enclosing one or null, not itself.
    for (UIViewController* up = parent_; up; up = up->parent_)
        if (auto found = std::dynamic_pointer_cast<UINavigationController>(up->shared_from_this())) return found;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
    for (UIViewController* up = parent_; up; up = up->parent_)
        if (auto found = std::dynamic_pointer_cast<UITabBarController>(up->shared_from_this())) return found;
    return nullptr;
}

bool UIViewController::isOwned(const UIViewController& controller) {
    return controller.parent_ || controller.presenting_.lock();
}

UIViewController* UIViewController::outermostContainer() {
    UIViewController* top = this;
    while (top->parent_) top = top->parent_;
    return top;
}

void UIViewController::afterTransition(bool animated, std::function<void()> step) {
    // The override flag keeps a surrounding animation block from changing the length of the
    // transition. No animations are passed, as only the delayed completion is wanted.
    UIView::animateWithDuration(animated ? kTransitionDuration : 0, 0, UIView::overrideInheritedDuration, nullptr,
                                [step = std::move(step)](bool) { step(); });
}

bool UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    if (!controller || controller.get() == this || isOwned(*controller) || controller->presented_) return false;
    const auto presenter = outermostContainer()->shared_from_this();
    // The second test matters when a child asks to present its own outermost container: that
    // container has no parent and passes isOwned(), yet it would end up presenting itself.
    if (presenter->presented_ || presenter.get() == controller.get()) return false;
    presenter->presented_ = controller;
    controller->presenting_ = presenter;

    const auto shownView = controller->view();
    shownView->setFrame(UIApplication::sharedApplication().applicationFrame());
    // Checking first avoids building the presenter's view just to look for a window. Without a
    // window the new view is attached nowhere.
    if (presenter->isViewLoaded()) {
        if (const auto window = windowOf(presenter->view_)) window->addSubview(shownView);
    }
    // Kept for the later step, so that the end calls are made exactly when the begin calls were,
    // whatever the state is by then.
    const bool shown = presenter->isAppearing();
    if (shown) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // The captured pointers keep both controllers alive until the transition ends.
    afterTransition(animated, [presenter, controller, shown, completion = std::move(completion)] {
        if (shown) {
            presenter->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (completion) completion();
    });
    return true;
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    if (presented_) {
        finishDismissal(animated, std::move(completion));
        return;
    }
    // A presented controller, or a child of one, asks the controller that presented it.
    for (UIViewController* up = this; up; up = up->parent_) {
        if (const auto presenter = up->presenting_.lock()) {
            presenter->finishDismissal(animated, std::move(completion));
            return;
        }
    }
}

// Needs presented_ to be set. It is when reached through presenting_, because presenting sets both
// links together and the last step below clears both.
void UIViewController::finishDismissal(bool animated, std::function<void()> completion) {
    const auto victim = presented_;
    // presented_ stays set until the transition ends, so a second dismissal in the meantime stops
    // here.
    if (victim->dismissing_) return;
    // What the presented controller presents in turn goes with it.
    if (victim->presented_) victim->finishDismissal(false, {});
    victim->dismissing_ = true;
    const auto self = shared_from_this();
    // Must be read after the nested dismissal, which makes the victim appear again. If A presents
    // B and B presents C, B is covered until C starts to go; read earlier, B would count as not
    // shown and A would hear no appearance.
    const bool shown = victim->isAppearing();
    if (shown) {
        victim->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    afterTransition(animated, [self, victim, shown, completion = std::move(completion)] {
        if (victim->isViewLoaded()) victim->view_->removeFromSuperview();
        if (shown) {
            victim->endAppearanceTransition();
            self->endAppearanceTransition();
        }
        // Both links are cleared before the completion runs, so it can present another controller
        // straight away.
        self->presented_.reset();
        victim->presenting_.reset();
        victim->dismissing_ = false;
        if (completion) completion();
    });
}

void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing == isAppearing()) return;
    // The state changes before the callbacks, so isAppearing() already gives the new answer inside
    // them.
    appearance_ = appearing ? Appearance::appearing : Appearance::disappearing;
    animatedTransition_ = animated;
    RunLoopWork::runAsEvent([&] {
        if (appearing) {
            // Loads the view if needed, so viewDidLoad() comes before viewWillAppear().
            view();
            viewWillAppear(animated);
        } else {
            viewWillDisappear(animated);
        }
    });
    for (const auto& child : shownChildren())
        if (child) child->beginAppearanceTransition(appearing, animated);
}

void UIViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        RunLoopWork::runAsEvent([this] { viewDidAppear(animatedTransition_); });
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        RunLoopWork::runAsEvent([this] { viewDidDisappear(animatedTransition_); });
    } else {
        // Nothing was begun, or it has already ended. An appearance reversed before its end leaves
        // two end calls: the first reports the disappearance, the second stops here.
        return;
    }
    for (const auto& child : shownChildren())
        if (child) child->endAppearanceTransition();
}

}  // namespace quenta
