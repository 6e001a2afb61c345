/*
 * Declares the form and the state that ties its steps together. The member and the branch are
 * given before the view loads, viewDidLoad turns them into action_, the fields and the set of
 * branch ids, and saving reads the same fields back. One request object serves both saving and
 * deleting, guarded by isRequesting_. The controls are created in viewDidLoad, so their accessors
 * return null until then.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/KeyboardFittedTable.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Organization/OrgBranchPicker.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// The member form of the administration: adds a member to a branch (no member given) or changes or
// deletes one, with its name, company, position, mobile, member number (below 10000), e-mail,
// telephone, fax, address and the branches it belongs to (kept as they are unless one is chosen).
// One request at a time: a second "保存" while one is out is ignored. After a good answer it goes
// back to the structure administration when that is in the stack. Main thread only.
class HVUIModifyOrgMemberController : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr int32_t kAdd = 0;
    static constexpr int32_t kEdit = 1;
    static constexpr const char* kSortFooter = "成员按序号从小到大排在分支前端\n序号为空或0在列表后面自然排序";

    // A null member makes viewDidLoad choose kAdd. A given one is shared with the caller, and the
    // form sets its new values on a copy instead.
    explicit HVUIModifyOrgMemberController(std::shared_ptr<HVModelOrganizationMember> member = nullptr);
    ~HVUIModifyOrgMemberController() override;

    const std::shared_ptr<HVModelOrganizationMember>& member() const { return member_; }
    const std::shared_ptr<HVModelOrganizationStruct>& orgStruct() const { return orgStruct_; }
    // Call it before the view loads: viewDidLoad takes the starting branch of an added member and
    // the picker's organisation from it. Saving reads its orgID too.
    void setOrgStruct(std::shared_ptr<HVModelOrganizationStruct> entry) { orgStruct_ = std::move(entry); }
    // Reads kAdd until viewDidLoad has run, even when a member was given.
    int32_t action() const { return action_; }

    void viewDidLoad() override;

    void saveToServer();
    void deleteMember();
    void backToPrevious();
    void chooseBranch();
    void closeKeyboard();

    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override;
    void textFieldDidBeginEditing(UITextField& field) override;

    const std::vector<int64_t>& selectParentIdSet() const { return selectParentIdSet_; }
    const std::shared_ptr<UITextField>& textFieldName() const { return textFieldName_; }
    const std::shared_ptr<UITextField>& textFieldCompany() const { return textFieldCompany_; }
    const std::shared_ptr<UITextField>& textFieldPosition() const { return textFieldPosition_; }
    const std::shared_ptr<UITextField>& textFieldMobile() const { return textFieldMobile_; }
    const std::shared_ptr<UITextField>& textFieldSeq() const { return textFieldSeq_; }
    const std::shared_ptr<UITextField>& textFieldEmail() const { return textFieldEmail_; }
    const std::shared_ptr<UITextField>& textFieldPhone() const { return textFieldPhone_; }
    const std::shared_ptr<UITextField>& textFieldFax() const { return textFieldFax_; }
    const std::shared_ptr<UITextField>& textFieldAddress() const { return textFieldAddress_; }
    const std::shared_ptr<UILabel>& parentNameLabel() const { return parentNameLabel_; }
    const std::shared_ptr<OrgBranchPicker>& pickerView() const { return pickerView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<AutoHideKeyboardTableView>& tableView() const { return tableView_; }
    bool isRequesting() const { return isRequesting_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(NSIndexPath path);
    std::shared_ptr<UIView> headerView();
    void showParentName();
    void answered();
    // Gets the result of the request call, true when the request went out.
    void send(bool sent);

    std::shared_ptr<HVModelOrganizationMember> member_;
    std::shared_ptr<HVModelOrganizationStruct> orgStruct_;
    int32_t action_ = kAdd;
    // Used as an ordered set: viewDidLoad leaves out repeats, and the front id is the one named in
    // the form and handed to the picker when it opens.
    std::vector<int64_t> selectParentIdSet_;
    std::shared_ptr<AutoHideKeyboardTableView> tableView_;
    // Made from tableView_ and declared after it, so it is destroyed first.
    std::unique_ptr<KeyboardFittedTable> keyboardFit_;
    std::shared_ptr<UITextField> textFieldName_, textFieldCompany_, textFieldPosition_, textFieldMobile_, textFieldSeq_,
            textFieldEmail_, textFieldPhone_, textFieldFax_, textFieldAddress_;
    std::shared_ptr<UILabel> parentNameLabel_;
    // Shown from the member's photo id; saveToServer does not write a picture back.
    std::shared_ptr<HVUIImageControl> headerImage_;
    std::shared_ptr<OrgBranchPicker> pickerView_;
    UITextField* focusTextField_ = nullptr;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    // Raised by send, lowered by both answer handlers; while it is true, saveToServer and
    // deleteMember return without sending.
    bool isRequesting_ = false;
    // Made with the object, as the constructor already sets callbacks on it.
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> rowsDelegate_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
};

}  // namespace quenta
