#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroupMember;
class HVModelSimpleSmsSendStatus;
class HVQuerySmsSendStatusRequest;
class HVUIRefreshButton;

// The SMS delivery state of a group message for each receiver who got it as SMS: the member's
// name (or the receiver's number when no member has it) and "发送中", "发送成功" or "发送失败", as
// the service reports it. The refresh button asks again; a tap while a query runs does nothing. A
// refused or failed query shows the service's text and keeps the rows. Main thread only.
class HVUIQuerySmsSendStateViewController : public UIViewController {
public:
    explicit HVUIQuerySmsSendStateViewController(UITableView::Style style = UITableView::Style::plain);
    ~HVUIQuerySmsSendStateViewController() override;

    void setMsgServerId(int64_t msgServerId) { msgServerId_ = msgServerId; }
    // The group's members by login name (those without one are left out).
    void makeAllMembersDictionary(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members);

    void viewDidLoad() override;
    // Asks the service, unless a query runs.
    void querySmsSendStatus();
    // The query's answer: its outcome and "statusList".
    void querySmsSendStatusRespond(const Dictionary& answer);

    // The text of a delivery state; empty for an unknown one.
    static std::string statusText(int64_t status);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVUIRefreshButton>& btnRefresh() const { return btnRefresh_; }
    bool isQuerying() const { return request_ != nullptr; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& table, NSIndexPath indexPath);

    UITableView::Style style_;
    std::shared_ptr<HVQuerySmsSendStatusRequest> request_;
    int64_t msgServerId_ = 0;
    std::vector<std::shared_ptr<HVModelSimpleSmsSendStatus>> statusList_;
    std::map<std::string, std::shared_ptr<HVModelMessageGroupMember>> allMembersDict_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVUIRefreshButton> btnRefresh_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
};

}  // namespace quenta
