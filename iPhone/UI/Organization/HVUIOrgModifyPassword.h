#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/KeyboardFittedTable.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

namespace quenta {

// "修改组织密码": the organisation account's old password and a new one typed twice (6 to 14
// characters; a field takes no 15th). Both travel as AES of their digest under the session key; the
// typed texts are cleared when the screen goes. Main thread only.
class HVUIOrgModifyPassword : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kTitle = "修改组织密码";
    static constexpr size_t kMinLength = 6;
    static constexpr size_t kMaxLength = 14;

    HVUIOrgModifyPassword();
    ~HVUIOrgModifyPassword() override;

    const std::shared_ptr<HVModelOrganizaion>& org() const { return org_; }
    void setOrg(std::shared_ptr<HVModelOrganizaion> org) { org_ = std::move(org); }

    void viewDidLoad() override;
    void modifyPass();
    void closeKeyboard();
    // The first local check that fails, as its message; none when the entries may be sent.
    std::optional<std::string> check() const;

    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override;
    void textFieldDidBeginEditing(UITextField& field) override;

    const std::shared_ptr<UITextField>& loginName() const { return loginName_; }
    const std::shared_ptr<UITextField>& password() const { return password_; }
    const std::shared_ptr<UITextField>& passwordInput() const { return passwordInput_; }
    const std::shared_ptr<UITextField>& passwordVerification() const { return passwordVerification_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<AutoHideKeyboardTableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<UITableViewCell> cellFor(NSIndexPath path);

    std::shared_ptr<HVModelOrganizaion> org_;
    std::shared_ptr<OrgRequestHandlers> handlers_;
    std::shared_ptr<HVOrganizationRequest> request_;
    std::shared_ptr<UITextField> loginName_;
    std::shared_ptr<UITextField> password_;
    std::shared_ptr<UITextField> passwordInput_;
    std::shared_ptr<UITextField> passwordVerification_;
    UITextField* current_ = nullptr;
    std::shared_ptr<AutoHideKeyboardTableView> tableView_;
    std::unique_ptr<KeyboardFittedTable> keyboardFit_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> rowsDelegate_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
};

}  // namespace quenta
