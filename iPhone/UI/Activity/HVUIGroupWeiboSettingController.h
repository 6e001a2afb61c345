#pragma once

#include <memory>
#include <optional>

#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Shared/HVImagePickerController.h"

namespace quenta {

class HVModelMessageGroup;
class HVRequest;
class HVUIImageControl;
class HVWaitingView;
class UISwitch;
struct HVRequestDelegate;
struct HVUIImageControlDelegate;

// The settings of a microblog group: its picture and name, the management switch, the members and,
// for the creator, the assistant managers. While the group's maintainType is 1 only managers change
// the picture and the name; only the creator turns the switch. A refused or offline switch goes
// back to the stored state. Only the newest change's result is shown. Main thread only.
class HVUIGroupWeiboSettingController : public HVImagePickerController {
public:
    static constexpr int kSwitchTag = 110;

    HVUIGroupWeiboSettingController();
    ~HVUIGroupWeiboSettingController() override;

    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }
    const std::shared_ptr<HVRequest>& request() const { return request_; }

    void viewDidLoad() override;
    void updateImage(const std::optional<Bytes>& data) override;
    void EnableAdminModePressed(UISwitch& control);
    void updateMsgGroup(const std::shared_ptr<HVModelMessageGroup>& group);
    void msgGroupUpdateResp(const Notification& notification);

    bool isManager() const;
    bool isCreator() const;
    // Whether the user may change the picture and the name now.
    bool mayEdit() const;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVUIImageControl>& headerImgBtn() const { return headerImgBtn_; }
    const std::shared_ptr<UISwitch>& adminSwitch() const { return adminSwitch_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return hvWaiting_; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(NSIndexPath indexPath);
    void alertMessage(const std::string& text);
    bool online() const;

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::shared_ptr<HVRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVUIImageControl> headerImgBtn_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_;
    std::shared_ptr<UISwitch> adminSwitch_;
    std::shared_ptr<HVWaitingView> hvWaiting_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
