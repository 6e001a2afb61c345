#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/KeyboardFittedTable.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// "编辑组织": an administrator changes the organisation's name, contact, telephone, e-mail and
// homepage (the first four required). One change at a time; on success the shown organisation takes
// the service's values and "操作成功" leads back. Organisations are registered with the service,
// not here: made without an organisation, the screen says so and sends nothing. Main thread only.
class HVUIOrgRegisterController : public UIViewController, public UIAlertViewDelegate {
public:
    static constexpr const char* kTitle = "编辑组织";
    static constexpr const char* kRegisteredElsewhereStart = "组织由服务方开通，请登录 ";
    static constexpr const char* kRegisteredElsewhereEnd = " 或致电咨询";

    HVUIOrgRegisterController();
    ~HVUIOrgRegisterController() override;

    const std::shared_ptr<HVModelOrganizaion>& org() const { return org_; }
    void setOrg(std::shared_ptr<HVModelOrganizaion> org) { org_ = std::move(org); }

    void viewDidLoad() override;
    void submitEdit();
    // The first required field left blank, as its message; none when the form may be sent.
    std::optional<std::string> check() const;

    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    const std::shared_ptr<UITextField>& orgNameField() const { return orgNameField_; }
    const std::shared_ptr<UITextField>& orgContacterField() const { return orgContacterField_; }
    const std::shared_ptr<UITextField>& orgContactMobileField() const { return orgContactMobileField_; }
    const std::shared_ptr<UITextField>& orgMailField() const { return orgMailField_; }
    const std::shared_ptr<UITextField>& orgWebsiteField() const { return orgWebsiteField_; }
    const std::shared_ptr<UILabel>& notice() const { return notice_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    bool isRequesting() const { return isRequesting_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(int row);
    void answered(const nlohmann::json& result);

    std::shared_ptr<HVModelOrganizaion> org_;
    std::shared_ptr<UITextField> orgNameField_;
    std::shared_ptr<UITextField> orgContacterField_;
    std::shared_ptr<UITextField> orgContactMobileField_;
    std::shared_ptr<UITextField> orgMailField_;
    std::shared_ptr<UITextField> orgWebsiteField_;
    std::shared_ptr<UILabel> notice_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    bool isRequesting_ = false;
    std::shared_ptr<UIAlertView> alertView_;
    std::shared_ptr<UITableView> tableView_;
    std::unique_ptr<KeyboardFittedTable> keyboardFit_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
