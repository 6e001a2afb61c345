#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "iPhone/UI/Organization/OrgBranchPicker.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// "编辑部门及成员": the structure administration of one organisation: its tree in edit mode under
// five actions (add, delete and edit a branch, add a member, import members from the contact
// chooser). The actions that need a branch ask for it with the sliding picker, which opens on the
// branch confirmed last; an import goes to that confirmed branch. The root branch is neither edited
// nor deleted here. Main thread only.
class HVUIOrgManagementController : public UIViewController, public ContacterChooseDelegate {
public:
    static constexpr const char* kTitle = "编辑部门及成员";
    // What runs once a branch is picked.
    enum Flag : int32_t { kDeleteStruct = 2, kAddMember = 3, kEditStruct = 4, kBatchAddMembers = 5 };

    ~HVUIOrgManagementController() override;

    const Number& orgId() const { return orgId_; }
    void setOrgId(const Number& orgId) { orgId_ = orgId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Button actions.
    void addSubStruct();
    void deleteStruct();
    void editStruct();
    void addMember();
    void batchAddMembers();
    // Actions with the picked branch.
    void deleteStruct(const HVModelOrganizationStruct& branch);
    void editStruct(const std::shared_ptr<HVModelOrganizationStruct>& branch);
    void addMember(const std::shared_ptr<HVModelOrganizationStruct>& branch);
    void batchAddMembers(const std::shared_ptr<HVModelOrganizationStruct>& branch);

    void getAvalibleParentStructList();

    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;

    const std::shared_ptr<HVUIOrganizationContacterTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<OrgBranchPicker>& pickerView() const { return pickerView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::optional<int64_t>& selectedParentId() const { return selectParentId_; }
    Flag flag() const { return flag_; }

private:
    void showSelectStruct(Flag flag, const char* title);
    void runFlag(int64_t branchId);
    void startShowWaitingAtParentView(UIView& parent);
    void stopShowWaiting();
    void answered(HVOrganizationRequest& request);

    Number orgId_;
    std::shared_ptr<HVUIOrganizationContacterTableView> tableView_;
    std::shared_ptr<OrgBranchPicker> pickerView_;
    // The branch confirmed last on this screen.
    std::optional<int64_t> selectParentId_;
    Flag flag_ = kDeleteStruct;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    std::shared_ptr<HVOrganizationRequest> batchAddRequest_;
};

}  // namespace quenta
