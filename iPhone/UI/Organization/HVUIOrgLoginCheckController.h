#pragma once

#include <memory>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

class FormReturnKey;
class HVUIOrgVerifyManager;

// "组织账户登录": the organisation account signs in (its login name shown, not editable; the password
// typed; Return in it presses "登录") so that the permission gate that opened the screen can go on.
// A refusal leaves the screen open; "返回" gives the check up. Main thread only.
class HVUIOrgLoginCheckController : public UIViewController {
public:
    static constexpr const char* kTitle = "组织账户登录";

    HVUIOrgLoginCheckController();
    ~HVUIOrgLoginCheckController() override;

    const std::shared_ptr<HVModelOrganizaion>& org() const { return org_; }
    void setOrg(std::shared_ptr<HVModelOrganizaion> org) { org_ = std::move(org); }
    void setManager(std::weak_ptr<HVUIOrgVerifyManager> manager) { manager_ = std::move(manager); }

    void viewDidLoad() override;

    void adminLogin();
    void popBack();

    const std::shared_ptr<UITextField>& loginName() const { return loginName_; }
    const std::shared_ptr<UITextField>& password() const { return password_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    std::shared_ptr<HVModelOrganizaion> org_;
    std::weak_ptr<HVUIOrgVerifyManager> manager_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    std::shared_ptr<UITextField> loginName_;
    std::shared_ptr<UITextField> password_;
    std::shared_ptr<FormReturnKey> returnKey_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
