#pragma once

#include <memory>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// The branch screen of the administration: one branch's name and five actions (edit, delete, add a
// sub-branch, add a member, import members from the contact chooser). It follows the branch in the
// directory and goes back below itself once the branch is gone (deleted here or elsewhere). The
// organisation's root branch can be neither edited nor deleted here. Main thread only.
class HVUIOrgStructEditController : public UIViewController, public ContacterChooseDelegate {
public:
    static constexpr const char* kDeleteQuestionStart = "确定删除分支\"";
    static constexpr const char* kDeleteQuestionEnd = "\"？该分支下成员将转移到组织分支下。";

    explicit HVUIOrgStructEditController(std::shared_ptr<HVModelOrganizationStruct> branch = nullptr);
    ~HVUIOrgStructEditController() override;

    const std::shared_ptr<HVModelOrganizationStruct>& orgStruct() const { return orgStruct_; }
    void setOrgStruct(std::shared_ptr<HVModelOrganizationStruct> branch) { orgStruct_ = std::move(branch); }

    void viewDidLoad() override;

    void editStruct();
    void deleteStruct();
    void addSubStruct();
    void addMember();
    void batchAddMembers();
    void reloadStruct();
    // The waiting overlay over `parent` (the import waits over the contact chooser, the deletion
    // over this screen), and its end, which takes it out of that view.
    void startShowWaitingAtParentView(UIView& parent);
    void stopShowWaiting();

    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;

    const std::shared_ptr<UILabel>& structName() const { return structName_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    void answered(HVOrganizationRequest& request);

    std::shared_ptr<HVModelOrganizationStruct> orgStruct_;
    std::shared_ptr<UILabel> structName_;
    std::shared_ptr<UIButton> editButton_;
    std::shared_ptr<UIButton> deleteButton_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    std::shared_ptr<HVOrganizationRequest> batchAddRequest_;
};

}  // namespace quenta
