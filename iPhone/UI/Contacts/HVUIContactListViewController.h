#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/ContactRootActions.h"
#include "iPhone/UI/Shared/ContacterView.h"
#include "iPhone/UI/Shared/HVOrganizationSources.h"

namespace quenta {

class HVUITopQnMsgMenu;

// The department tab's root, "企业通讯录": hosts its contact views one above the other (by default
// the organisation browser at the user's home branch and the personal contacts, "个人通讯录"),
// behind a segmented bar when there are several; with one the bar is hidden and the view's title is
// the screen's. The browser keeps the bar items while it shows: at the home branch the "+" item
// drops down the menu that creates a work group or a telephone conference. While the personal
// contacts show, the right item opens the form for a new contact. Main thread only.
class HVUIContactListViewController : public UIViewController, public HVUIContactListController {
public:
    static constexpr const char* kTitle = "企业通讯录";
    static constexpr double kBarHeight = 44;

    HVUIContactListViewController();
    ~HVUIContactListViewController() override;

    // Hosts a view; the views are placed when the screen loads, the browser and the personal
    // contacts when none was added by then.
    void addContacterView(HVOrganizationSources::HostedView view) { viewArray_.push_back(std::move(view)); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The department tab was selected.
    void onControllerShow(bool show);
    void updateViewTitle(const ContacterView& view) override;
    void segmentedChange();
    void showMenu();
    // The sheet that leads to the registration of a new organisation (nothing here opens it).
    void gotoSheetAction();
    void orgRegister();
    // The form for a new personal contact.
    void createContact();

    const std::vector<HVOrganizationSources::HostedView>& viewArray() const { return viewArray_; }
    const std::shared_ptr<UISegmentedControl>& contactSegment() const { return contactSegment_; }
    const std::shared_ptr<UIView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const std::shared_ptr<HVUITopQnMsgMenu>& topMenuView() const { return topMenuView_; }
    // The personal contacts' right bar item, shown while they are the selected view.
    const std::shared_ptr<UIBarButtonItem>& createContactItem() const { return createContactItem_; }

private:
    struct BarItems {
        std::shared_ptr<UIBarButtonItem> left;
        std::shared_ptr<UIBarButtonItem> right;
    };

    void addDefaultViews();
    bool personalShown() const;
    // The selected view's bar items: the personal contacts' own, or the browser's, which the
    // browser may have changed meanwhile (on a return home or the first download).
    void showItemsOfSelectedView();

    std::vector<HVOrganizationSources::HostedView> viewArray_;
    std::shared_ptr<UISegmentedControl> contactSegment_;
    std::shared_ptr<UIView> toolbar_;
    std::shared_ptr<UIButton> addButton_;
    std::shared_ptr<HVUITopQnMsgMenu> topMenuView_;
    std::shared_ptr<UIView> personalView_;
    std::shared_ptr<UIBarButtonItem> createContactItem_;
    BarItems browserItems_;
    std::shared_ptr<ContactRootActions::RegisterSheetListener> sheetListener_;
};

}  // namespace quenta
