#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ChosenPeopleCreation.h"
#include "iPhone/UI/Shared/ChosenPersonCell.h"
#include "iPhone/UI/Shared/ConversationGroupCreateDelegate.h"
#include "iPhone/UI/Shared/GroupSizeTiers.h"
#include "iPhone/UI/Shared/ScreenKinds.h"

namespace quenta {

class HVCreateQunRequest;
class HVModelMessageGroupMember;
class HVRequest;
class HVWaitingView;
class UIAlertView;
class UIBarButtonItem;
class UIButton;
class UITextField;
struct HVRequestDelegate;

// "新建群": turns a list of people into a new group. The opener sets the first members
// (`setArrDefault`), the group's mode and, optionally, the delegate that takes the new group; more
// members come through the contact chooser. Members are kept one per phone number (the first one
// wins) and can be removed by swipe. "开始" sends the creation; a service that refuses because the
// group would be too large is offered three paid sizes, and the paid request is sent again with the
// size chosen. On success the new group's conversation opens, or the delegate takes the group.
// The group is paid by the user's own account (type 0, no pay account). Main thread only.
class HVUICreateConversationGroupViewController : public ChosenPeopleCreation, public UIAlertViewDelegate {
public:

    static constexpr double kFormWidth = 320;
    static constexpr double kFormRowHeight = 38;
    static constexpr double kMemberRowHeight = ChosenPersonCell::kHeight;
    static constexpr double kMemberTableExtra = 70;
    static constexpr int kTierAlertTag = 200;
    static constexpr int kPaidSuccessAlertTag = 201;
    static constexpr int kRefusalAlertTag = 202;
    // The service's refusals: a text to show, and a group too large for a free one.
    static constexpr int32_t kStateRefusedWithText = 9;
    static constexpr int32_t kStateOverCapacity = 901;
    static constexpr int32_t kStateOverCapacityPaid = 902;
    static constexpr const char* kTitle = "新建群";
    static constexpr const char* kWaitingText = "开始群聊...";
    static constexpr const char* kOfflineText = "您已经离线，请登陆后继续操作。";
    static constexpr const char* kNoMemberText = "请选择群成员！";
    static constexpr const char* kCreateFailedText = "创建群聊失败,请稍后再试!";
    static constexpr const char* kPaidSuccessText =
        "恭喜您成功创建群，请到您创建的群中进行成员管理。\n\n提示：该群一旦解散，将无法找回，请不要随意解散该群。";

    HVUICreateConversationGroupViewController();
    ~HVUICreateConversationGroupViewController() override;

    GroupMode groupMode() const { return groupMode_; }
    void setGroupMode(GroupMode mode) { groupMode_ = mode; }
    std::shared_ptr<ConversationGroupCreateDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ConversationGroupCreateDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The members to create the group with, in list order.
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> getAllSelectedContactMobiles();

    // "开始", "取消" and the add-members row.
    void createNewGroup();
    // A size button of the offer (its tag: 0, 1 or 2).
    void selectVIPType(int tag);
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;
    // Shows the group's conversation: back to it when it is open below, else a new one.
    void gotoDetailChatViewController(int64_t groupId);

    const std::shared_ptr<UITextField>& groupNameTextField() const { return groupNameTextField_; }
    const std::shared_ptr<UIView>& form() const { return bgView_; }
    const std::shared_ptr<UIButton>& addMemberRow() const { return addMemberRow_; }
    const std::shared_ptr<UITableView>& memberTableView() const { return memberTableView_; }
    const std::shared_ptr<UIBarButtonItem>& doneItem() const { return doneItem_; }
    const std::shared_ptr<UIBarButtonItem>& cancelItem() const { return cancelItem_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingImageView_; }
    const std::array<std::shared_ptr<UIButton>, 3>& tierButtons() const { return selectButtons_; }
    int membersCount() const { return membersCount_; }
    std::optional<int64_t> createGroupID() const { return createGroupID_; }

private:
    std::shared_ptr<HVUICreateConversationGroupViewController> self();
    void reInitBackView();
    void refreshData() override;
    void removeMember(size_t index);
    // Sends the creation: free, or paid with the size last chosen.
    void sendCreateRequest(bool paid);
    void setBusy(bool busy);
    void onCreated(HVCreateQunRequest& request);
    void onCreateFailed(HVRequest& request);
    void showTierAlert(const std::string& serviceText);

    GroupMode groupMode_ = GroupMode::ordinary;
    std::weak_ptr<ConversationGroupCreateDelegate> delegate_;
    std::optional<int64_t> createGroupID_;
    std::shared_ptr<HVCreateQunRequest> createQunRequest_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;

    int membersCount_ = GroupSizeTiers::kTiers[0].capacity;
    bool isVIP_ = false;

    std::shared_ptr<UITextField> groupNameTextField_;
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIButton> addMemberRow_;
    std::shared_ptr<UITableView> memberTableView_;
    std::shared_ptr<UITableViewDataSource> memberSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> memberLook_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<UIBarButtonItem> doneItem_;
    std::shared_ptr<UIBarButtonItem> cancelItem_;
    std::shared_ptr<HVWaitingView> waitingImageView_;
    std::shared_ptr<UIAlertView> alert_;
    std::array<std::shared_ptr<UIButton>, 3> selectButtons_;
};

}  // namespace quenta
