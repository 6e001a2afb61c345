#pragma once

#include <memory>

#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class UIButton;
class UIImageView;
class UIPageControl;
class UIScrollView;

// The newcomer guide: five full-screen pages side by side, paged by swiping; a button on the last
// page ends the guide with a page curl and leads to the main window when a stored sign-in exists,
// else to the phone-number screen. Shown as a start window. Main thread only.
class HVNewcomerGuide : public UIViewController, public UIScrollViewDelegate {
public:
    static constexpr int kPages = 5;
    static constexpr double kPageWidth = 320;

    HVNewcomerGuide();

    void loadView() override;
    void viewDidLoad() override;

    // Ends the guide.
    void showMainWindow();
    // Places the page right of those already in the scroll view.
    void loadScrollViewWithPage(const std::shared_ptr<UIImageView>& page);
    // Keeps the page control on the page shown.
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    const std::shared_ptr<UIScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<UIPageControl>& myPageControl() const { return myPageControl_; }
    // The last page's button that ends the guide.
    const std::shared_ptr<UIButton>& enterButton() const { return enterButton_; }

private:
    std::shared_ptr<HVNewcomerGuide> self() { return std::static_pointer_cast<HVNewcomerGuide>(shared_from_this()); }

    std::shared_ptr<UIView> blackView_;
    std::shared_ptr<UIScrollView> myScrollView_;
    std::shared_ptr<UIPageControl> myPageControl_;
    std::shared_ptr<UIButton> enterButton_;
};

}  // namespace quenta
