/*
 * Declares a screen that uses one shared organisation object for its table cells, its detail page
 * and its edit form. Set the organisation before the screen appears, since the setter does not
 * redraw. Table, gate and waiting view are null until viewDidLoad, while the callback objects come
 * with the controller.
 */
#pragma once

#include <memory>

#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"

namespace quenta {

// "组织基本信息": an organisation's name, contact, telephone, e-mail and homepage, its detail page,
// and "编辑", which opens the editing form once the service allows it. Main thread only.
class HVUIOrgInfoController : public UIViewController {
public:
    static constexpr const char* kTitle = "组织基本信息";

    HVUIOrgInfoController();
    ~HVUIOrgInfoController() override;

    const std::shared_ptr<HVModelOrganizaion>& org() const { return org_; }
    void setOrg(std::shared_ptr<HVModelOrganizaion> org) { org_ = std::move(org); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Call it only after viewDidLoad: once org_ is set, it uses verifyManager_ without a null
    // check.
    void orgEdit();
    void openDetail();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVUIOrgVerifyManager>& verifyManager() const { return verifyManager_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(NSIndexPath path) const;

    // Shared, not copied: the edit form receives this same pointer.
    std::shared_ptr<HVModelOrganizaion> org_;
    std::shared_ptr<HVUIOrgVerifyManager> verifyManager_;
    std::shared_ptr<HVUIOrgVerifyManagerDelegate> gateDelegate_ = std::make_shared<HVUIOrgVerifyManagerDelegate>();
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
