#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class UITabBarController;

// Hears the user choose a tab. Both are optional; without shouldSelectViewController every tab
// may be chosen.
struct UITabBarControllerDelegate {
    std::function<bool(UITabBarController&, UIViewController& chosen)> shouldSelectViewController;
    std::function<void(UITabBarController&, UIViewController& chosen)> didSelectViewController;
};

// Controllers side by side, one shown at a time above a tab bar. The bar hides while the selected
// navigation controller shows a controller pushed with hidesBottomBarWhenPushed (or one pushed
// above it), and the shown controller then takes the whole height.
class UITabBarController : public UIViewController {
public:
    UITabBarController();
    ~UITabBarController() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
    // Controllers shown elsewhere already are left out. The selection stays where it was when
    // that tab still exists, else the first tab is selected.
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers);
    std::optional<size_t> selectedIndex() const { return selected_; }
    // Selecting in code does not ask the delegate. Out of range: ignored.
    void setSelectedIndex(size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    // As a tap on the tab bar: the delegate may refuse; then didSelectViewController.
    void userSelected(size_t index);

    const std::shared_ptr<UITabBar>& tabBar() const { return bar_; }
    void setDelegate(const std::shared_ptr<UITabBarControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }

    void loadView() override;
    // Places the selected controller's view and shows or hides the bar for it.
    void layoutSelectedView();

protected:
    std::vector<std::shared_ptr<UIViewController>> shownChildren() const override;

private:
    bool selectedHidesBar() const;

    std::vector<std::shared_ptr<UIViewController>> tabs_;
    std::optional<size_t> selected_;
    std::shared_ptr<UITabBar> bar_;
    std::weak_ptr<UITabBarControllerDelegate> delegate_;
};

}  // namespace quenta
