/*
 * Shows one administrator record in a table that the controller feeds itself: rows_ and
 * rowsDelegate_ are callback objects made together with the controller, so they exist before there
 * is a table to hand them to. The table and the picture control start out null.
 */
#pragma once

#include <memory>

#include "Core/Model/HVModelOrgAdmin.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

// "管理员信息": an organisation administrator account (picture, name, login name) and the row
// "组织信息" that opens its organisation's base information. Main thread only.
class HVUIOrgAdminInfoController : public UIViewController {
public:
    static constexpr const char* kTitle = "管理员信息";

    HVUIOrgAdminInfoController();

    const std::shared_ptr<HVModelOrgAdmin>& org() const { return org_; }
    // The setter only stores the pointer and redraws nothing, so set the account before the table
    // is filled.
    void setOrg(std::shared_ptr<HVModelOrgAdmin> org) { org_ = std::move(org); }

    void viewDidLoad() override;
    void openOrganisation();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(int section);

    std::shared_ptr<HVModelOrgAdmin> org_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVUIImageControl> headerImgBtn_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
