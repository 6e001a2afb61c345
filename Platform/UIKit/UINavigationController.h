#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class UINavigationController;

// Hears a navigation controller change its top controller. Both are optional.
struct UINavigationControllerDelegate {
    std::function<void(UINavigationController&, UIViewController& shown, bool animated)> willShowViewController;
    std::function<void(UINavigationController&, UIViewController& shown, bool animated)> didShowViewController;
};

// A stack of controllers under a navigation bar; the top one's view fills the area below the bar,
// or the whole view under a translucent bar.
// Only the controllers leaving and reaching the top hear appearance calls.
class UINavigationController : public UIViewController {
public:
    explicit UINavigationController(std::shared_ptr<UIViewController> root);
    ~UINavigationController() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<UIViewController> topViewController() const;
    // The controller presented over the top one, else the top one.
    std::shared_ptr<UIViewController> visibleViewController() const;

    // Refused (false) for none and for a controller already in a stack or presented.
    bool pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The controller taken off; none when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The controllers taken off above `controller`; none when it is not in the stack.
    std::vector<std::shared_ptr<UIViewController>> popToViewController(const UIViewController& controller,
                                                                       bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);

    const std::shared_ptr<UINavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return bar_->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated);

    void setDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<UIViewController>> shownChildren() const override;

private:
    // Moves the top from `from` to the stack's top; `leaving` are the controllers taken off.
    void showTop(const std::shared_ptr<UIViewController>& from, std::vector<std::shared_ptr<UIViewController>> leaving,
                 bool animated);
    Rect contentFrame();
    void placeTopView();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
};

}  // namespace quenta
