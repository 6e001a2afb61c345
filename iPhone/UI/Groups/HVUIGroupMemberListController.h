#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"

namespace quenta {

class HVModelMessageGroup;
class HVUIGroupMemberListTableView;
class HVWaitingView;
class UIButton;
class UIView;

// "成员管理": the members of a group with a bar to remove members, add members through the contact
// chooser, make a new group of chosen members and dismiss the group (its creator) or leave it.
// The opener sets the group, which is the open group. When the group is dismissed or the user
// leaves or is removed, the screen returns to the conversation list. Main thread only.
class HVUIGroupMemberListController : public UIViewController, public HVUIGroupMemberListDelegate {
public:
    static constexpr const char* kTitle = "成员管理";

    HVUIGroupMemberListController();
    ~HVUIGroupMemberListController() override;

    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }

    void viewDidLoad() override;

    // The member table's owner.
    std::shared_ptr<HVModelMessageGroup> msgGroup() const override { return msgGroup_; }
    void startWaiting() override;
    void stopWaiting() override;
    bool isMultipleSelectMode() const override;
    void selectGroupMember(UIButton& button) override;
    void enterSearchMode() override;
    void exitSearchMode() override;

    // The bar's buttons and the group's events.
    const std::shared_ptr<GroupMemberManagement>& memberManagement() const { return memberManagement_; }
    void backToRootViewController();

    const std::shared_ptr<HVUIGroupMemberListTableView>& memberTableView() const { return memberTableView_; }
    const std::shared_ptr<UIView>& memberToolbarView() const { return memberToolbarView_; }
    const std::shared_ptr<UIView>& memberToolbar() const { return memberManagement_->memberBar(); }
    const std::shared_ptr<UIView>& createGroupToolbar() const { return memberManagement_->selectionBar(); }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    std::shared_ptr<HVUIGroupMemberListController> self();
    void buildBars();

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::shared_ptr<GroupMemberManagement> memberManagement_;
    std::shared_ptr<HVUIGroupMemberListTableView> memberTableView_;
    std::shared_ptr<UIView> memberToolbarView_;
    std::shared_ptr<HVWaitingView> waitingView_;
};

}  // namespace quenta
