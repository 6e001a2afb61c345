#pragma once

#include <memory>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"
#include "iPhone/UI/Shared/GroupLeaving.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"

namespace quenta {

class HVAddQunMembersRequest;
class HVModelMessageGroup;
class HVRequest;
class HVUIGroupMemberListTableView;
class HVWaitingView;
class Notification;
class UIAlertView;
class UIButton;
class UIView;
struct HVRequestDelegate;

// "成员管理": the members of a group with a bar to remove members, add members through the contact
// chooser, make a new group of chosen members and dismiss the group (its creator) or leave it.
// The opener sets the group, which is the open group. When the group is dismissed or the user
// leaves or is removed, the screen returns to the conversation list. Main thread only.
class HVUIGroupMemberListController : public UIViewController,
                                      public HVUIGroupMemberListDelegate,
                                      public ContacterChooseDelegate,
                                      public UIAlertViewDelegate {
public:
    static constexpr const char* kTitle = "成员管理";
    static constexpr const char* kManagersOnlyText = "群主关闭了该权限，请联系群主！";
    static constexpr const char* kChooseMembersText = "请选择成员";
    static constexpr const char* kDismissedText = "该群被解散";
    static constexpr const char* kRemovedText = "您已经被踢出该群";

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

    // The bar's buttons.
    void editGroupMembers(UIButton& button);
    void addGroupMembers();
    void createGroupBtnTapped();
    void createGroupBtnOkTapped();
    void createGroupBtnCancelTapped();
    void dismissGroup();
    void exitGroup();
    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             HVUIContacterChooseViewController& chooser) override;
    // Any button of the screen's group-event alert returns to the conversation list.
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;
    void backToRootViewController();

    const std::shared_ptr<HVUIGroupMemberListTableView>& memberTableView() const { return memberTableView_; }
    const std::shared_ptr<UIView>& memberToolbarView() const { return memberToolbarView_; }
    const std::shared_ptr<UIView>& memberToolbar() const { return memberToolbar_; }
    const std::shared_ptr<UIView>& createGroupToolbar() const { return createGroupToolbar_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    std::shared_ptr<HVUIGroupMemberListController> self();
    void buildBars();
    void observeNotifications();
    bool isOwnGroup(const Notification& notification) const;
    void showGroupEventAlert(const char* text);
    void onAdded();
    void onAddFailed(HVRequest& request);
    void dismissGroupResp(const Notification& notification);
    void exitGroupResp(const Notification& notification);
    void removeMemberResponds(const Notification& notification);

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::shared_ptr<HVAddQunMembersRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<UIView> progressPanel_;
    std::shared_ptr<HVUIGroupMemberListTableView> memberTableView_;
    std::shared_ptr<UIView> memberToolbarView_;
    std::shared_ptr<UIView> memberToolbar_;
    std::shared_ptr<UIView> createGroupToolbar_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UIAlertView> alertView_;
    GroupLeaving leaving_;
};

}  // namespace quenta
