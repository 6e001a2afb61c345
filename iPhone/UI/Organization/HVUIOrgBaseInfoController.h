#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"

namespace quenta {

// The entry to an organisation's administration: its picture and name (opening its homepage),
// "编辑部门分支和成员" and "设置" behind the permission gate, and "帮助". It follows changes of the
// organisation and leaves when the organisation is no longer in the directory. Main thread only.
class HVUIOrgBaseInfoController : public UIViewController {
public:
    enum RowId { kHomepageRow = 0, kStructureRow = 1, kSettingsRow = 2, kHelpRow = 3 };
    static constexpr const char* kHomepageHintStart =
            "<HTML><font size='12px'>请在企业网址信息中输入您的网站信息，这里将显示您的企业网址</font><BR/><BR/><font "
            "size='12px'>或者电话 ";
    static constexpr const char* kHomepageHintEnd = " 联系客服，定制您的企业门户名片</font> </HTML>";

    HVUIOrgBaseInfoController();
    ~HVUIOrgBaseInfoController() override;

    const std::shared_ptr<HVModelOrganizaion>& org() const { return org_; }
    void setOrg(std::shared_ptr<HVModelOrganizaion> org) { org_ = std::move(org); }

    // The address the homepage row opens: the homepage as it stands with an http or https scheme,
    // else behind "http://"; none for a homepage of 2 characters or less (the hint is shown).
    static std::optional<std::string> homepageURL(const std::optional<std::string>& homepage);
    static std::string helpURL();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void selectRow(int rowId);
    void refreshOrg();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVUIOrgVerifyManager>& verifyManager() const { return verifyManager_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(int rowId);
    void imageClick(HVUIImageControl& control);

    std::shared_ptr<HVModelOrganizaion> org_;
    std::shared_ptr<HVUIOrgVerifyManager> verifyManager_;
    std::shared_ptr<HVUIOrgVerifyManagerDelegate> gateDelegate_ = std::make_shared<HVUIOrgVerifyManagerDelegate>();
    std::shared_ptr<HVUIImageControl> headerImgBtn_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
