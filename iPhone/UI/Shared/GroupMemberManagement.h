#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"
#include "iPhone/UI/Shared/GroupLeaving.h"
#include "iPhone/UI/Shared/GroupMemberBars.h"

namespace quenta {

class HVAddQunMembersRequest;
class HVRequest;
class HVUIGroupMemberListDelegate;
class HVUIGroupMemberListTableView;
class Notification;
class UIAlertView;
class UIButton;
class UIView;
class UIViewController;
struct HVRequestDelegate;

// The management of a group's members that a screen offers under its member list: the bars'
// actions (the removal mode, adding people through the contact chooser with the waiting panel over
// it, a new group of chosen members, dismissing or leaving the group) and the answers to the group's
// dismiss, exit and remove events. Owned by its screen, it observes the events only while it lives,
// and answers them only while its screen stands on a navigation stack; of the screens managing one
// group on one stack, the topmost answers, so the person sees each outcome once. A dismissal or an
// exit the person asked for on any of them is theirs, never announced as someone else's.
// Main thread only.
class GroupMemberManagement : public ContacterChooseDelegate,
                              public UIAlertViewDelegate,
                              public std::enable_shared_from_this<GroupMemberManagement> {
public:
    static constexpr const char* kChooseMembersText = "请选择成员";
    static constexpr const char* kDismissedText = "该群被解散";
    static constexpr const char* kRemovedText = "您已经被踢出该群";

    // The screen that owns the management, as a screen and as the member list's owner (the group,
    // the waiting view), and how it leaves for the conversation list.
    struct Owner {
        std::weak_ptr<UIViewController> screen;
        std::weak_ptr<HVUIGroupMemberListDelegate> list;
        std::function<void()> backToConversations;
    };

    // The management of the owner's member list, with the member bar and the selection bar (hidden)
    // for the person's role in the group, which the owner places.
    static std::shared_ptr<GroupMemberManagement> make(Owner owner, std::shared_ptr<HVUIGroupMemberListTableView> table);
    ~GroupMemberManagement() override;
    GroupMemberManagement(const GroupMemberManagement&) = delete;
    GroupMemberManagement& operator=(const GroupMemberManagement&) = delete;

    const std::shared_ptr<UIView>& memberBar() const { return memberBar_; }
    const std::shared_ptr<UIView>& selectionBar() const { return selectionBar_; }
    // A holder of both bars at `frame`, keeping to the bottom of the screen and to its width.
    std::shared_ptr<UIView> makeBarsView(Rect frame) const;

    void editGroupMembers(UIButton& button);
    void addGroupMembers();
    void createGroupBtnTapped();
    void createGroupBtnOkTapped();
    void createGroupBtnCancelTapped();
    void dismissGroup();
    void exitGroup();
    // Members are being chosen for a new group; a check button was tapped.
    bool isMultipleSelectMode() const;
    void selectGroupMember(UIButton& button);

    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;
    // Any button of the group-event alert leaves for the conversation list.
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

private:
    GroupMemberManagement(Owner owner, std::shared_ptr<HVUIGroupMemberListTableView> table);
    void observeGroupEvents();
    std::shared_ptr<HVModelMessageGroup> group() const;
    bool mayChangeMembers() const;
    // Whether this management answers the event of its group: its screen on a stack, and no other
    // screen managing the group above it there.
    bool answers(const Notification& notification) const;
    // Whether the person asked to leave the group on any screen managing it.
    bool leftByPerson() const;
    void showGroupEventAlert(const char* text);
    void onAdded();
    void onAddFailed(HVRequest& request);
    void dismissGroupResp(const Notification& notification);
    void exitGroupResp(const Notification& notification);
    void removeMemberResponds(const Notification& notification);

    Owner owner_;
    std::shared_ptr<HVUIGroupMemberListTableView> table_;
    std::shared_ptr<UIView> memberBar_;
    std::shared_ptr<UIView> selectionBar_;
    std::shared_ptr<HVAddQunMembersRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<UIView> progressPanel_;
    std::shared_ptr<UIAlertView> alertView_;
    GroupLeaving leaving_;
};

}  // namespace quenta
