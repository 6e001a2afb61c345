#include "iPhone/UI/Contacts/HVUIContactListViewController.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "iPhone/UI/Chat/HVUITopQnMsgMenu.h"

namespace quenta {

HVUIContactListViewController::HVUIContactListViewController() { setTitle(kTitle); }

HVUIContactListViewController::~HVUIContactListViewController() {
    HVNotificationCenter::removeObserver(this, HVOrganizationStartup::kHomeBranchDownloaded);
    for (const auto& hosted : viewArray_) hosted.view->removeFromSuperview();
}

void HVUIContactListViewController::viewDidLoad() {
    navigationItem().setTitle(kTitle);
    // The "+" item comes first: the browser takes it over when it is made.
    addButton_ = std::make_shared<UIButton>(Rect{0, 0, 44, 44});
    addButton_->setImage(UIImage::imageNamed("btn_qnAdd"), UIControl::normal);
    addButton_->addTarget(this, [this](UIControl&) { showMenu(); }, UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(addButton_));
    topMenuView_ = std::make_shared<HVUITopQnMsgMenu>(shared_from_this(), addButton_);

    const Rect bounds = view()->bounds();
    auto shade = std::make_shared<UIView>(bounds);
    shade->setBackgroundColor(UIColor::white(0.5, 0.15));
    shade->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(shade);

    if (viewArray_.empty()) addDefaultView();
    std::vector<std::string> titles;
    for (const auto& hosted : viewArray_) titles.push_back(hosted.contacter->nameOfContacterView());

    toolbar_ = std::make_shared<UIView>(Rect{0, 0, 320, kBarHeight});
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kBarHeight});
    background->setImage(UIImage::imageNamed("top_tab_bg"));
    toolbar_->addSubview(background);
    contactSegment_ = std::make_shared<UISegmentedControl>(titles, Rect{7, 7, 306, 30});
    contactSegment_->setSelectedSegmentIndex(0);
    contactSegment_->addTarget(this, [this](UIControl&) { segmentedChange(); }, UIControl::valueChanged);
    toolbar_->addSubview(contactSegment_);
    view()->addSubview(toolbar_);

    const bool several = viewArray_.size() > 1;
    toolbar_->setHidden(!several);
    const double offset = several ? kBarHeight : 0;
    for (const auto& hosted : viewArray_) {
        hosted.view->setFrame({0, offset, bounds.size.width, bounds.size.height - offset});
        hosted.view->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
        view()->addSubview(hosted.view);
    }
    segmentedChange();
    view()->setBackgroundColor(UIColor::white(1));
}

void HVUIContactListViewController::addDefaultView() {
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    const Rect bounds = view()->bounds();
    auto browser = HVOrganizationSources::makeBrowser({0, 0, bounds.size.width, bounds.size.height},
                                                      home ? home->structID : Number(), shared_from_this());
    browser.setSearchModeOffset(0);
    if (!home) {
        // The browser moves to the home branch by itself once the first download has fetched it.
        HVNotificationCenter::addObserver(
            this, [homeBranchDownloaded = browser.homeBranchDownloaded](const Notification&) { homeBranchDownloaded(); },
            HVOrganizationStartup::kHomeBranchDownloaded);
    }
    viewArray_.push_back(std::move(browser));
}

void HVUIContactListViewController::segmentedChange() {
    for (size_t i = 0; i < viewArray_.size(); ++i)
        viewArray_[i].view->setHidden(static_cast<int>(i) != contactSegment_->selectedSegmentIndex());
}

void HVUIContactListViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    for (const auto& hosted : viewArray_) hosted.contacter->onViewWillAppear();
}

void HVUIContactListViewController::viewWillDisappear(bool animated) {
    if (topMenuView_ && topMenuView_->isSelfShow()) topMenuView_->toggleMenu();
    UIViewController::viewWillDisappear(animated);
}

void HVUIContactListViewController::onControllerShow(bool show) {
    for (const auto& hosted : viewArray_) hosted.contacter->onControllerShow(show);
}

void HVUIContactListViewController::updateViewTitle(const ContacterView& view) {
    for (size_t i = 0; i < viewArray_.size(); ++i) {
        if (viewArray_[i].contacter.get() != &view) continue;
        if (viewArray_.size() == 1) {
            navigationItem().setTitle(view.nameOfContacterView());
        } else if (contactSegment_) {
            contactSegment_->setTitleForSegmentAtIndex(view.nameOfContacterView(), static_cast<int>(i));
        }
        return;
    }
}

void HVUIContactListViewController::showMenu() { topMenuView_->toggleMenu(); }

}  // namespace quenta
