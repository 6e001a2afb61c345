/*
 * Hosts several contact views in one screen and shows the one chosen in a segmented bar.
 * viewDidLoad() fills viewArray_ if nobody has, derives the segment titles from it and places the
 * views; from then on the segment's index is the index into viewArray_. The views share one
 * navigation item, so each change of selection passes through showItemsOfSelectedView(), which
 * swaps the bar items and remembers those of the view left behind.
 */
#include "iPhone/UI/Contacts/HVUIContactListViewController.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "iPhone/UI/Contacts/HVUIContactListWrapView.h"
#include "iPhone/UI/Shared/FirstWindow.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"

namespace quenta {

HVUIContactListViewController::HVUIContactListViewController()
    : sheetListener_(std::make_shared<ContactRootActions::RegisterSheetListener>([this] { orgRegister(); })) {
    setTitle(kTitle);
}

HVUIContactListViewController::~HVUIContactListViewController() {
    // The observer's handler captures a bare this. It is registered only when the home branch was
    // unknown at loading, but is removed here in either case.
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

    // The hosted views must be settled before the titles are collected, since segments and views
    // are matched by position.
    if (viewArray_.empty()) addDefaultViews();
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
    // With two views in a screen 460 high, each gets y = 44 and a height of 416; a single view
    // gets the full 460, as the bar is hidden.
    const double offset = several ? kBarHeight : 0;
    for (const auto& hosted : viewArray_) {
        hosted.view->setFrame({0, offset, bounds.size.width, bounds.size.height - offset});
        hosted.view->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
        view()->addSubview(hosted.view);
    }
    // The bar stays above the views: what a view draws above its top (a pull-down header) is not
    // seen over the segments.
    view()->bringSubviewToFront(toolbar_);
    // Called directly so that the first view alone is visible and the bar items fit it before any
    // tap on the segments.
    segmentedChange();
    view()->setBackgroundColor(UIColor::white(1));
}

void HVUIContactListViewController::addDefaultViews() {
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    // Without a known home branch the browser is made with an empty Number and waits for the
    // download notice below.
    const Rect bounds = view()->bounds();
    auto browser = HVOrganizationSources::current().makeBrowser({0, 0, bounds.size.width, bounds.size.height},
                                                                home ? home->structID : Number(), shared_from_this());
    browser.setSearchModeOffset(0);
    if (!home) {
        // The browser moves to the home branch by itself once the first download has fetched it.
        HVNotificationCenter::addObserver(
            this,
            [this, homeBranchDownloaded = browser.homeBranchDownloaded](const Notification&) {
                homeBranchDownloaded();
                // The browser may have set its own bar items on arriving at the home branch; if
                // the personal contacts are showing, these are saved and covered again.
                showItemsOfSelectedView();
            },
            HVOrganizationStartup::kHomeBranchDownloaded);
    }
    viewArray_.push_back(std::move(browser));

    auto personal = HVUIContactListWrapView::create({0, 0, bounds.size.width, bounds.size.height}, shared_from_this());
    personalView_ = personal;
    // The personal entry leaves both callbacks empty, so code that goes through viewArray_ must
    // test them before calling.
    viewArray_.push_back({personal, personal, {}, {}});
    auto add = std::make_shared<UIButton>(Rect{0, 0, 44, 44});
    add->setImage(UIImage::imageNamed("top_btn_plus"), UIControl::normal);
    add->setImage(UIImage::imageNamed("top_btn_plus_hold"), UIControl::highlighted);
    add->addTarget(this, [this](UIControl&) { createContact(); }, UIControl::touchUpInside);
    createContactItem_ = std::make_shared<UIBarButtonItem>(add);
}

// False before the segments exist, when nothing is selected (-1), and when the views were added
// from outside, as personalView_ is then never set.
bool HVUIContactListViewController::personalShown() const {
    const int selected = contactSegment_ ? contactSegment_->selectedSegmentIndex() : -1;
    return personalView_ && selected >= 0 && selected < static_cast<int>(viewArray_.size()) &&
           viewArray_[static_cast<size_t>(selected)].view == personalView_;
}

void HVUIContactListViewController::showItemsOfSelectedView() {
    auto& item = navigationItem();
    // The right item's identity tells whose items are in the bar; no separate flag is kept.
    const bool ownItemsShown = createContactItem_ && item.rightBarButtonItem() == createContactItem_;
    if (personalShown()) {
        // Saves the pair only while it is not the personal contacts' own. Otherwise a second call
        // in the same state would store createContactItem_ as the browser's item, and switching
        // back could not restore the "+".
        if (!ownItemsShown) browserItems_ = {item.leftBarButtonItem(), item.rightBarButtonItem()};
        item.setLeftBarButtonItem(nullptr);
        item.setRightBarButtonItem(createContactItem_);
    } else if (ownItemsShown) {
        item.setLeftBarButtonItem(browserItems_.left);
        item.setRightBarButtonItem(browserItems_.right);
    }
}

void HVUIContactListViewController::segmentedChange() {
    for (size_t i = 0; i < viewArray_.size(); ++i)
        viewArray_[i].view->setHidden(static_cast<int>(i) != contactSegment_->selectedSegmentIndex());
    showItemsOfSelectedView();
}

void HVUIContactListViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Hidden views are told as well, not just the selected one.
    for (const auto& hosted : viewArray_) hosted.contacter->onViewWillAppear();
}

void HVUIContactListViewController::viewWillDisappear(bool animated) {
    // toggleMenu() would open a closed menu, so it is called only while the menu shows.
    if (topMenuView_ && topMenuView_->isSelfShow()) topMenuView_->toggleMenu();
    UIViewController::viewWillDisappear(animated);
}

void HVUIContactListViewController::onControllerShow(bool show) {
    for (const auto& hosted : viewArray_) hosted.contacter->onControllerShow(show);
    // Runs after the views' own handlers, so that bar items they changed are sorted out for the
    // current selection.
    showItemsOfSelectedView();
}

void HVUIContactListViewController::updateViewTitle(const ContacterView& view) {
    for (size_t i = 0; i < viewArray_.size(); ++i) {
        // Views are matched by address, so a view that is not hosted here changes nothing.
        if (viewArray_[i].contacter.get() != &view) continue;
        if (viewArray_.size() == 1) {
            // A lone view names the screen, while one of several names its segment. Before the
            // screen has loaded there is no segment to rename; viewDidLoad() asks the views for
            // their names then.
            navigationItem().setTitle(view.nameOfContacterView());
        } else if (contactSegment_) {
            contactSegment_->setTitleForSegmentAtIndex(view.nameOfContacterView(), static_cast<int>(i));
        }
        return;
    }
}

void HVUIContactListViewController::showMenu() { topMenuView_->toggleMenu(); }

void HVUIContactListViewController::gotoSheetAction() {
    ContactRootActions::showRegisterSheet(firstWindowOr(view()), sheetListener_);
}

void HVUIContactListViewController::orgRegister() { ContactRootActions::pushOrgRegister(*this); }

void HVUIContactListViewController::createContact() { ContactRootActions::pushNewContact(*this); }

}  // namespace quenta
