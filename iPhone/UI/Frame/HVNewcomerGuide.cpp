#include "iPhone/UI/Frame/HVNewcomerGuide.h"

#include <cmath>
#include <string>

#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Base/ScreenLayout.h"

namespace quenta {

HVNewcomerGuide::HVNewcomerGuide() { setTitle("新手导航"); }

void HVNewcomerGuide::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    root->setBackgroundColor(UIColor::rgba(0, 0, 0));
    setView(root);
}

void HVNewcomerGuide::viewDidLoad() {
    UIApplication::sharedApplication().setStatusBarHidden(true);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);

    const auto root = view();
    // The pattern behind the pages.
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("qnQun_bg.png"));
    background->setFrame(root->bounds());
    background->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    background->setUserInteractionEnabled(true);
    blackView_ = background;
    root->addSubview(blackView_);

    const double height = blackView_->frame().size.height;
    myScrollView_ = std::make_shared<UIScrollView>(Rect{{0, 0}, {kPageWidth, height}});
    myScrollView_->setPagingEnabled(true);
    myScrollView_->setContentSize({kPages * kPageWidth, 1});
    myScrollView_->setShowsHorizontalScrollIndicator(false);
    myScrollView_->setShowsVerticalScrollIndicator(false);
    myScrollView_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(self()));
    blackView_->addSubview(myScrollView_);

    // Tracks the page; never shown.
    myPageControl_ = std::make_shared<UIPageControl>(Rect{{0, 0}, {kPageWidth, 18}});
    myPageControl_->setBackgroundColor(UIColor::rgba(0, 0, 0));
    myPageControl_->setNumberOfPages(kPages);
    myPageControl_->setCurrentPage(0);

    for (int page = 1; page <= kPages; ++page) {
        auto pageView = std::make_shared<UIImageView>(
            UIImage::imageNamed(ScreenLayout::imageName("greenhand_" + std::to_string(page), ".png")));
        pageView->setFrame(myScrollView_->frame());
        if (page == kPages) {
            pageView->setUserInteractionEnabled(true);
            enterButton_ = std::make_shared<UIButton>(Rect{{95, height * 380 / 480}, {130, height * 30 / 480}});
            std::weak_ptr<HVNewcomerGuide> weakSelf = self();
            enterButton_->addTarget(
                this, [weakSelf](UIControl&) { if (auto self = weakSelf.lock()) self->showMainWindow(); },
                UIControl::touchUpInside);
            pageView->addSubview(enterButton_);
        }
        loadScrollViewWithPage(pageView);
    }
}

void HVNewcomerGuide::loadScrollViewWithPage(const std::shared_ptr<UIImageView>& page) {
    Rect frame = page->frame();
    frame.origin = {myScrollView_->frame().size.width * static_cast<double>(myScrollView_->subviews().size()), 0};
    page->setFrame(frame);
    myScrollView_->addSubview(page);
}

void HVNewcomerGuide::scrollViewDidScroll(UIScrollView& scrollView) {
    const double width = scrollView.frame().size.width;
    const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
    if (page != myPageControl_->currentPage()) myPageControl_->setCurrentPage(page);
}

void HVNewcomerGuide::showMainWindow() {
    const auto delegate = HalvoAppDelegate_iPhone::sharedAppDelegate();
    if (!delegate) return;
    delegate->window->layer().transitions.push_back({"pageCurl", "fromRight", 0.75});
    UIApplication::sharedApplication().setStatusBarHidden(false);
    if (HVSettings::getInstance()->canAutoLogin()) {
        delegate->showMainWindow();
    } else {
        delegate->showGetCheckCodeWidow();
    }
}

}  // namespace quenta
