#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/ContacterView.h"
#include "iPhone/UI/Contacts/HVOrganizationSources.h"

namespace quenta {

class HVUITopQnMsgMenu;

// The department tab's root, "企业通讯录": hosts its contact views one above the other (by default
// the organisation browser at the user's home branch), behind a segmented bar when there are
// several; with one the bar is hidden and the view's title is the screen's. The "+" item drops down
// the menu that creates a work group or a telephone conference. Main thread only.
class HVUIContactListViewController : public UIViewController, public HVUIContactListController {
public:
    static constexpr const char* kTitle = "企业通讯录";
    static constexpr double kBarHeight = 44;

    HVUIContactListViewController();
    ~HVUIContactListViewController() override;

    // Hosts a view; the views are placed when the screen loads, the browser alone when none was
    // added by then.
    void addContacterView(HVOrganizationSources::HostedView view) { viewArray_.push_back(std::move(view)); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The department tab was selected.
    void onControllerShow(bool show);
    void updateViewTitle(const ContacterView& view) override;
    void segmentedChange();
    void showMenu();

    const std::vector<HVOrganizationSources::HostedView>& viewArray() const { return viewArray_; }
    const std::shared_ptr<UISegmentedControl>& contactSegment() const { return contactSegment_; }
    const std::shared_ptr<UIView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const std::shared_ptr<HVUITopQnMsgMenu>& topMenuView() const { return topMenuView_; }

private:
    void addDefaultView();

    std::vector<HVOrganizationSources::HostedView> viewArray_;
    std::shared_ptr<UISegmentedControl> contactSegment_;
    std::shared_ptr<UIView> toolbar_;
    std::shared_ptr<UIButton> addButton_;
    std::shared_ptr<HVUITopQnMsgMenu> topMenuView_;
};

}  // namespace quenta
