/*
 * Declares a form whose mode and branch are set from outside before its view loads, and which
 * keeps the user's choices in its own members until they are saved. The action decides how the
 * same branch object is read: as the thing to change or as the place to add below. The accessors
 * expose the views and the request state, and those views are null until viewDidLoad has run.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/KeyboardFittedTable.h"
#include "iPhone/UI/Organization/OrgBranchPicker.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// The branch form: makes a sub-branch (add) or changes a branch (edit): its name, its parent (from
// the picker, which in edit mode leaves out the branch and everything below it) and its sort number
// (below 10000). One request at a time; a good answer goes back below the form. Main thread only.
class HVUIOrgStructEditDetailController : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr int32_t kEdit = 0;
    static constexpr int32_t kAdd = 1;
    static constexpr const char* kSortFooter = "分支按序号从小到大排列\n序号为空或0在列表后面自然排序";

    ~HVUIOrgStructEditDetailController() override;

    const std::shared_ptr<HVModelOrganizationStruct>& orgStruct() const { return orgStruct_; }
    // Set this and the action before the view loads: viewDidLoad fills the fields, the parent and
    // the picker's list once and does not follow later changes.
    void setOrgStruct(std::shared_ptr<HVModelOrganizationStruct> branch) { orgStruct_ = std::move(branch); }
    int32_t action() const { return action_; }
    void setAction(int32_t action) { action_ = action; }
    // Anything other than kEdit counts as adding, so kAdd is not compared: an action of 2 would
    // also create a branch.
    bool isAdding() const { return action_ != kEdit; }

    void viewDidLoad() override;

    void saveChange();
    void chooseParent();
    void closeKeyboard();

    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override;
    void textFieldDidBeginEditing(UITextField& field) override;

    const std::shared_ptr<HVModelOrganizationStruct>& selectParent() const { return selectParent_; }
    const std::shared_ptr<UITextField>& structNameField() const { return structNameField_; }
    const std::shared_ptr<UITextField>& structSeqField() const { return structSeqField_; }
    const std::shared_ptr<OrgBranchPicker>& pickerView() const { return pickerView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<AutoHideKeyboardTableView>& tableView() const { return tableView_; }
    bool isRequesting() const { return isRequesting_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(int section);

    // The branch being edited or, when adding, the one the form was opened on. When adding, its
    // organisation ID goes into the request even if the user picks another parent.
    std::shared_ptr<HVModelOrganizationStruct> orgStruct_;
    int32_t action_ = kEdit;
    // The parent that will be saved. Null is allowed and shows as an empty name.
    std::shared_ptr<HVModelOrganizationStruct> selectParent_;
    std::shared_ptr<AutoHideKeyboardTableView> tableView_;
    std::unique_ptr<KeyboardFittedTable> keyboardFit_;
    // Both fields are held here, not just by their cells, because cellFor moves them into new
    // cells on a reload.
    std::shared_ptr<UITextField> structNameField_;
    std::shared_ptr<UITextField> structSeqField_;
    std::shared_ptr<OrgBranchPicker> pickerView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    // True from the moment a save is sent until it is answered or found unsent; saveChange does
    // nothing more in between.
    bool isRequesting_ = false;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> rowsDelegate_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
};

}  // namespace quenta
