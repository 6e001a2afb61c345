#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ChosenPeopleCreation.h"
#include "iPhone/UI/Shared/ChosenPersonCell.h"
#include "iPhone/UI/Shared/HVUISelectableAccount.h"

namespace quenta {

class AutoHideKeyboardTableView;
class HVAudioConferenceRequest;
class HVWaitingView;
class UIBarButtonItem;
class UISwitch;
class UITableView;
class UITextField;
struct AutoHideKeyboardTableViewDelegate;
struct HVRequestDelegate;

// "新建电话会议": a title, whether the members are told by SMS, and the members, one per phone
// number (the first comer wins; the user is always among them and cannot be removed). "开始" asks
// the service to start the conference at once, paid by the user's chosen pay account. On success
// the conference's group conversation shows with the control panel on top (the panel alone when
// the group is not known here). A conference too large for the account is explained with the
// sizes on offer and the service's telephone line; nothing is ordered from the client. Main thread
// only.
class HVUICreateAudioConferenceViewController : public ChosenPeopleCreation {
public:

    static constexpr double kSettingRowHeight = 40;
    static constexpr double kMemberRowHeight = ChosenPersonCell::kHeight;
    static constexpr int32_t kStateRefusedWithText = 9;
    static constexpr int32_t kStateOverCapacity = 901;
    static constexpr int32_t kStateOverCapacityPaid = 902;
    static constexpr const char* kOfflineText = "您已经离线，请登陆后继续操作。";
    static constexpr const char* kNoMemberText = "请增加会议成员！";
    static constexpr const char* kCreateFailedText = "创建会议失败,请稍后再试!";
    // Notify codes: members told by SMS, or not.
    static constexpr int64_t kNotifyBySms = 2;
    static constexpr int64_t kNotifyNone = 0;

    HVUICreateAudioConferenceViewController();
    ~HVUICreateAudioConferenceViewController() override;

    const Number& qunId() const { return qunId_; }
    void setQunId(Number qunId) { qunId_ = qunId; }

    void viewDidLoad() override;

    void refreshData() override;
    double heightOfMemberListTableView();
    // The members as conference members, the user the moderator.
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> getAllSelectedContactMobiles() const;
    // The stored pay accounts, or the user's own number stored as the only one.
    void initPayAccount();
    std::shared_ptr<HVUISelectableAccount> getSelectedPayAccount() const;

    void createNewAudioConference();
    void closeKeyboard();

    const HVUISelectableAccount::List& payAccount() const { return payAccount_; }
    const std::shared_ptr<UITextField>& confNameTextField() const { return confNameTextField_; }
    const std::shared_ptr<UISwitch>& smsNoticeSwitch() const { return smsNoticeSwitch_; }
    const std::shared_ptr<UITableView>& memberTableView() const { return memberTableView_; }
    const std::shared_ptr<AutoHideKeyboardTableView>& settingTableView() const { return settingTableView_; }
    const std::shared_ptr<UIBarButtonItem>& doneBtn() const { return doneBtn_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<HVAudioConferenceRequest>& createConRequest() const { return createConRequest_; }

private:
    std::shared_ptr<HVUICreateAudioConferenceViewController> self();
    std::shared_ptr<UITableViewCell> settingCell(int row);
    void removeMember(size_t index);
    void setBusy(bool busy);
    void enableDone(bool enabled);
    void onRequestResponse(HVAudioConferenceRequest& request);
    void onRequestError(HVAudioConferenceRequest& request);
    void showSizeOffer(const std::string& serviceText);

    Number qunId_;
    HVUISelectableAccount::List payAccount_;

    std::shared_ptr<UITextField> confNameTextField_;
    std::shared_ptr<UISwitch> smsNoticeSwitch_;
    std::shared_ptr<UITableView> memberTableView_;
    std::shared_ptr<AutoHideKeyboardTableView> settingTableView_;
    std::map<int, std::shared_ptr<UITableViewCell>> settingCells_;
    std::shared_ptr<UIBarButtonItem> doneBtn_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVAudioConferenceRequest> createConRequest_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<UITableViewDataSource> settingSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> settingLook_;
    std::shared_ptr<UITableViewDataSource> memberSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> memberLook_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
