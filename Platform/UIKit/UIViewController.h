#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class UINavigationController;
class UITabBarController;

// Manages one screen's view: builds it on first use, hears when it appears and disappears, and
// presents other controllers over it. Controllers are held by std::shared_ptr; a container or a
// presenter keeps the controllers it shows, a child knows its container without keeping it.
// Main thread only.
//
// Appearance: a transition calls viewWillAppear/viewWillDisappear at its start and
// viewDidAppear/viewDidDisappear at its end, which comes on a later turn of the main run loop,
// after kTransitionDuration of (virtual) time when animated. A container passes them on to the
// children it shows; a controller that is not in a visible window hears none of them.
class UIViewController : public std::enable_shared_from_this<UIViewController> {
public:
    static constexpr double kTransitionDuration = 0.35;

    UIViewController() = default;
    virtual ~UIViewController() = default;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    // The view: built by loadView() and then viewDidLoad() on first use, as the main loop's work
    // (RunLoopWork) wherever it is asked for, as appearance and disappearance are.
    std::shared_ptr<UIView> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // For loadView() overrides.
    void setView(std::shared_ptr<UIView> view) { view_ = std::move(view); }

    // Builds a plain view as large as the application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewDidUnload() {}
    // Lets go of the view when it is in no view tree, then calls viewDidUnload().
    virtual void didReceiveMemoryWarning();

    const std::string& title() const { return title_; }
    // Also the title of the navigation item and of the tab bar item.
    void setTitle(std::string title);
    UINavigationItem& navigationItem() { return *navigationItem_; }
    const std::shared_ptr<UINavigationItem>& sharedNavigationItem() const { return navigationItem_; }
    // Made on first use, titled with the controller's title.
    const std::shared_ptr<UITabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // The container showing this controller, and the nearest navigation or tab bar controller
    // among the containers around it.
    std::shared_ptr<UIViewController> parentViewController() const;
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;
    std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
    std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }

    // Shows `controller` over the whole application frame, presented by the outermost container
    // of this one. Refused (false) for none, for this controller, for a controller already shown
    // elsewhere, and while that container already presents one.
    bool presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Takes away what this controller presents, or, when it presents nothing, the presented
    // controller it belongs to. `completion` runs when it is gone.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    bool presentModalViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
        return presentViewController(controller, animated);
    }
    void dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }

    // Appearance as containers and windows drive it (see above). Repeated calls are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // True from the start of an appearance until the start of a disappearance.
    bool isAppearing() const { return appearance_ == Appearance::appearing || appearance_ == Appearance::appeared; }
    // True from the end of an appearance until the start of a disappearance.
    bool hasAppeared() const { return appearance_ == Appearance::appeared; }

protected:
    // The children whose views a container shows now.
    virtual std::vector<std::shared_ptr<UIViewController>> shownChildren() const { return {}; }
    void adoptChild(UIViewController& child) { child.parent_ = this; }
    static void releaseChild(UIViewController& child) { child.parent_ = nullptr; }
    static bool isOwned(const UIViewController& controller);
    // Runs `step` once a transition has ended: after kTransitionDuration when animated, else on
    // the next turn of the main run loop.
    static void afterTransition(bool animated, std::function<void()> step);

private:
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    UIViewController* outermostContainer();
    void finishDismissal(bool animated, std::function<void()> completion);

    std::shared_ptr<UIView> view_;
    std::string title_;
    std::shared_ptr<UINavigationItem> navigationItem_ = std::make_shared<UINavigationItem>();
    std::shared_ptr<UITabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    UIViewController* parent_ = nullptr;  // the container, which keeps this controller and forgets
                                          // being its parent when it lets it go
    std::weak_ptr<UIViewController> presenting_;
    std::shared_ptr<UIViewController> presented_;
    bool dismissing_ = false;
    Appearance appearance_ = Appearance::disappeared;
    bool animatedTransition_ = false;
};

}  // namespace quenta
