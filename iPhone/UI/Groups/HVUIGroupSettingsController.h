#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Shared/HVImagePickerController.h"

namespace quenta {

class HVModelMessageGroup;
class HVModelMessageGroupMember;
class HVQueryNoClientMembersRequest;
class HVRequest;
class HVUIImageControl;
class HVWaitingView;
class Notification;
class UIButton;
class UILabel;
class UISwitch;
struct HVQueryNoClientMembersDelegate;
struct HVRequestDelegate;
struct HVUIImageControlDelegate;

// "群设置": the settings of one group in a grouped table. Which sections show depends on the group's
// mode and on whether the user manages the group, and is fixed when the view loads. Every change of
// a group field goes out as a changed copy of the record through the group update (9105, with an
// upload first for a new head picture); the screen redraws from the group cache when the update is
// announced, and leaves when the group is gone. A switch the user may not turn, or turns while
// offline, sends nothing and returns to the stored value. Main thread only.
class HVUIGroupSettingsController : public HVImagePickerController, public UIAlertViewDelegate {
public:
    enum class Section {
        groupData,
        welcomeMessages,
        smsSign,
        mute,
        freeMode,
        managerMode,
        privacy,
        payAccount,
        qunManager,
        noClientUser,
        usageDetail,
    };
    static constexpr int kFreeModeAlertTag = 120;
    static constexpr int kGroupHeadImageType = 5;
    static constexpr const char* kTitle = "群设置";
    static constexpr const char* kOfflineText = "您已离线,请登录后再做操作！";
    static constexpr const char* kFreeModeRefusal = "此功能将会产生短信费用，请联系管理员申请权限";
    static constexpr const char* kManagerModeRefusal = "对不起，仅群主可以设置群管理权限开关，请联系群主进行设置。";
    static constexpr const char* kPrivacyRefusal =
        "对不起，仅群主，助理群主可以设置隐藏成员号码功能，请联系群主，助理群主进行设置。";
    static constexpr const char* kSavedText = "修改成功！";
    static constexpr const char* kAllHaveClientText = "成员都已安装客户端";
    static constexpr const char* kShowFreeModeAlertKey = "show_free_mode_switch_alert";

    // The sections shown, in order: the short layout for mass-send groups (mode 1 or 2), else the
    // member's or the manager's. Rows that change the group for everyone are a manager's only.
    static std::vector<Section> layout(const HVModelMessageGroup& group, bool isManager);
    // The pay-account label's text for the group.
    static std::string payAccountText(const HVModelMessageGroup& group);

    HVUIGroupSettingsController();
    ~HVUIGroupSettingsController() override;

    // Set before the view loads.
    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }
    bool isManager() const;
    bool isCreator() const;

    void viewDidLoad() override;

    // The switches' actions.
    void EnableSwitchPressed(UISwitch& sender);
    void EnableFreeModePressed(UISwitch& sender);
    void EnableAdminModePressed(UISwitch& sender);
    void EnablePrivatyModePressed(UISwitch& sender);
    void updateImage(const std::optional<Bytes>& data) override;
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    const std::vector<Section>& sections() const { return sections_; }
    // The section's index in the table, -1 when it is not shown.
    int indexOf(Section section) const;
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UILabel>& payAccountLabel() const { return payAccountLabel_; }
    const std::shared_ptr<HVUIImageControl>& headImage() const { return headImage_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    bool muteFlag() const { return muteFlag_; }
    // "smsDownCount", "totalSpendHVB", "remainHVB" of the last answer for this group.
    const std::array<int64_t, 3>& counters() const { return counters_; }
    // The switch the cell of the section holds (none for other sections).
    std::shared_ptr<UISwitch> switchOf(Section section);

private:
    std::shared_ptr<HVUIGroupSettingsController> self();
    std::shared_ptr<UITableViewCell> cellFor(NSIndexPath path);
    std::shared_ptr<UIView> footerFor(int section);
    void didSelect(NSIndexPath path);
    bool isSignedIn() const;
    bool groupEditable() const;
    // Sends the changed copy; the running update, if any, no longer reports here.
    void updateMsgGroup(std::shared_ptr<HVModelMessageGroup> copy);
    std::shared_ptr<HVModelMessageGroup> groupCopy() const;
    void sendFreeMode();
    void alertMessage(const std::string& text);
    void msgGroupUpdateResp(const Notification& notification);
    void queryDataResp(const Notification& notification);
    void openTextEditor(int type);
    void openWelcomeMessages();
    void openAssistantManagers();
    void queryNoClientMembers();

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::vector<Section> sections_;
    bool muteFlag_ = false;
    std::array<int64_t, 3> counters_{};
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<HVUIImageControl> headImage_;
    std::shared_ptr<HVUIImageControlDelegate> headImageListener_;
    std::shared_ptr<UILabel> payAccountLabel_;
    std::shared_ptr<UISwitch> freeModeSwitch_;
    std::shared_ptr<UIButton> noShowBox_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVRequest> updateGroupRequest_;
    std::shared_ptr<HVRequestDelegate> updateListener_;
    std::shared_ptr<HVQueryNoClientMembersRequest> request_;
    std::shared_ptr<HVQueryNoClientMembersDelegate> noClientListener_;
    std::shared_ptr<UIAlertView> freeModeAlert_;
};

}  // namespace quenta
