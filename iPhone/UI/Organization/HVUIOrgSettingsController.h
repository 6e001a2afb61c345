#pragma once

#include <memory>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// The settings of an organisation: its information, the switch "组织管理权限" (the service's data
// item "orgMgrSwitch"), the password change and the dismissal, each guarded step behind the
// permission gate. The switch never keeps a value the service did not confirm: a refusal puts it
// back, a failed change puts it back and reads the service's value again. Main thread only.
class HVUIOrgSettingsController : public UIViewController {
public:
    enum RowId { kInfoRow = 1, kPasswordRow = 2, kDismissRow = 3, kSwitchRow = 5 };
    enum class Operation { none, changePermissionSwitch, dismissOrganizition };
    static constexpr const char* kSwitchItem = "orgMgrSwitch";
    static constexpr const char* kSwitchFooter = "关闭后，仅管理员能够添加和移除成员及编辑和修改组织信息（需组织账号验证）";
    static constexpr int kSwitchTag = 100;

    HVUIOrgSettingsController();
    ~HVUIOrgSettingsController() override;

    const std::shared_ptr<HVModelOrganizaion>& org() const { return org_; }
    void setOrg(std::shared_ptr<HVModelOrganizaion> org) { org_ = std::move(org); }

    void viewDidLoad() override;

    void selectRow(int rowId);
    // The switch was changed by the user.
    void permissionSwitch();
    void changePermissionSwitch();
    void dismissOrganizition();
    void refreshOrg();

    const std::shared_ptr<UISwitch>& permissionSwitchView() const { return permissionSwitch_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<HVUIOrgVerifyManager>& verifyManager() const { return verifyManager_; }
    Operation operation() const { return operation_; }
    // Where a row ID sits: section and row.
    static NSIndexPath indexPathOf(int rowId);

private:
    void answered(HVOrganizationRequest& request, const nlohmann::json& result);
    void failed(HVOrganizationRequest& request, const std::string& text);
    void readSwitch(std::vector<std::string> names);
    void putSwitchBack();
    std::shared_ptr<UITableViewCell> cellFor(NSIndexPath path);

    std::shared_ptr<HVModelOrganizaion> org_;
    std::shared_ptr<HVUIOrgVerifyManager> verifyManager_;
    std::shared_ptr<HVUIOrgVerifyManagerDelegate> gateDelegate_ = std::make_shared<HVUIOrgVerifyManagerDelegate>();
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> queryDataRequest_;
    std::shared_ptr<HVOrganizationRequest> modifyDataRequest_;
    std::shared_ptr<HVOrganizationRequest> dissmissOrgRequest_;
    std::shared_ptr<UISwitch> permissionSwitch_;
    bool bPermissionSet_ = false;
    Operation operation_ = Operation::none;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
