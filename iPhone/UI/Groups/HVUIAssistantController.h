#pragma once

#include <memory>
#include <vector>

#include "Core/Business/Request/HVSetQunManagerRequest.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroup;
class HVUIImageControl;
class HVWaitingView;
struct HVUIImageControlDelegate;

// A member of the assistant list and whether the member is, or is to become, an assistant manager.
using HVUICheckGroupMember = HVSetQunManagerRequest::Row;

// The group and the members the assistant screen lists, in display order.
struct HVUIGroupCheckInfo {
    // The group's members in the stored order, leaving out the removed ones and the creator; those
    // whose role code holds the manager role start checked.
    static HVUIGroupCheckInfo candidatesOf(std::shared_ptr<HVModelMessageGroup> group);

    std::shared_ptr<HVModelMessageGroup> msgGroup;
    std::vector<HVUICheckGroupMember> arrMember;
};

// "设置助理群主": the group's members with a mark for each assistant manager. The creator changes the
// marks and confirms with "确定", which sends the whole new set (9110); others see the list
// read-only. The result is told in an alert whose closing leaves the screen. Main thread only.
class HVUIAssistantController : public UIViewController, public UIAlertViewDelegate {
public:
    static constexpr double kRowHeight = 62;
    static constexpr const char* kTitle = "设置助理群主";
    static constexpr const char* kSuccessText = "设置助理群主成功";

    HVUIAssistantController();
    ~HVUIAssistantController() override;

    const HVUIGroupCheckInfo& groupChoose() const { return groupChoose_; }
    void setGroupChoose(HVUIGroupCheckInfo info) { groupChoose_ = std::move(info); }
    bool isCreator() const { return isCreator_; }
    void setIsCreator(bool creator) { isCreator_ = creator; }

    void viewDidLoad() override;
    // "确定": the creator's marks go to the service.
    void commit();
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(int row);
    // Flips the row's mark when the user is the creator.
    void toggle(int row);
    void showResult(const std::string& text);

    HVUIGroupCheckInfo groupChoose_;
    bool isCreator_ = false;
    std::shared_ptr<HVSetQunManagerRequest> request_;
    std::shared_ptr<HVSetQunManagerDelegate> listener_;
    std::shared_ptr<UIAlertView> alertView_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVUIImageControlDelegate> headListener_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
