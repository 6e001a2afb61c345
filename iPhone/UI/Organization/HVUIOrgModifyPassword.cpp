/*
 * Builds a grouped table of four text fields, checks what was typed and sends a password change
 * for the organisation. The fields are made once in viewDidLoad() and belong to the screen; cells
 * are made on demand and only borrow them. The "确定" button runs modifyPass(), which goes through
 * check() and protectedForm() before the request. The two handlers made in viewDidLoad() take the
 * outcome: success pops the screen, failure shows the message and leaves the form up. setOrg() has
 * to come before viewDidLoad(), because the login name is read there.
 */
#include "iPhone/UI/Organization/HVUIOrgModifyPassword.h"

#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

namespace {
// The typed password as the service wants it: AES of its digest under the session key.
std::optional<std::string> protectedForm(const std::string& typed) {
    // No digest means no protected form. The empty optional is handed on to the request as it is,
    // so the typed text itself is never put in its place.
    const auto digest = EncryptUtils::getPasswordMD5(typed);
    if (!digest) return std::nullopt;
    return EncryptUtils::getPasswordAESForModify(*digest, HVSettings::getInstance()->sessionKey());
}
}  // namespace

HVUIOrgModifyPassword::HVUIOrgModifyPassword() {
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 3; };
    // Sections 0 and 1 hold one field each, section 2 holds the new password and its repetition.
    // cellFor() and kHeaders rely on this same layout, so the three change together.
    rows_->numberOfRowsInSection = [](UITableView&, int section) { return section == 2 ? 2 : 1; };
    rows_->titleForHeaderInSection = [](UITableView&, int section) {
        static const char* const kHeaders[] = {"组织账户", "原密码", "新密码（密码长度为6－14位字符）"};
        return std::optional<std::string>(kHeaders[section]);
    };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 44.0; };
    rowsDelegate_->closeKeyboard = [this] { closeKeyboard(); };
}

HVUIOrgModifyPassword::~HVUIOrgModifyPassword() {
    // Everything here may still be null when viewDidLoad() never ran, hence the checks.
    if (request_) request_->setDelegate({});
    for (const auto& field : {password_, passwordInput_, passwordVerification_}) {
        if (!field) continue;
        field->setDelegate({});
        field->setText("");
    }
}

void HVUIOrgModifyPassword::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    // The handlers are owned by the screen, so they hold it weakly; a strong pointer would form a
    // cycle and the destructor, which clears the passwords, would not run.
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgModifyPassword>(weak.lock()); };
    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest&, const nlohmann::json&) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                if (const auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(true);
            },
            [self](HVOrganizationRequest&, const std::string& text) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                ModalAlert::say(text);
            });
    request_ = handlers_->makeRequest();

    navigationItem().setTitle(kTitle);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [self] {
        if (const auto screen = self()) screen->modifyPass();
    }));
    view()->setBackgroundColor(Palette::rgb(205, 213, 222));

    const auto delegate = std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this());
    loginName_ = inputField({20, 12, 190, 21}, 14);
    loginName_->setText(org_ ? org_->loginName.value_or("") : "");
    // Shown for information only; modifyPass() still sends this text as the login name.
    loginName_->setEnabled(false);
    password_ = inputField({20, 12, 190, 21}, 14, "请输入原密码");
    passwordInput_ = inputField({20, 12, 190, 21}, 14, "请输入新密码");
    passwordVerification_ = inputField({20, 12, 190, 21}, 14, "请再次输入新密码");
    for (const auto& field : {password_, passwordInput_, passwordVerification_}) {
        field->secureTextEntry = true;
        field->setDelegate(delegate);
    }

    tableView_ = std::make_shared<AutoHideKeyboardTableView>(view()->bounds(), UITableView::Style::grouped);
    addGroupedTable(*view(), kClear, tableView_);
    tableView_->allowsSelection = false;
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    keyboardFit_ = std::make_unique<KeyboardFittedTable>(tableView_);
    waitingView_ = addWaitingView(*view());
}

std::shared_ptr<UITableViewCell> HVUIOrgModifyPassword::cellFor(NSIndexPath path) {
    auto cell = plainCell();
    cell->setBackgroundColor(kClear);
    const auto& field = path.section == 0 ? loginName_ : path.section == 1 ? password_ : path.row == 0 ? passwordInput_ : passwordVerification_;
    // The field may still sit in a cell made earlier for the same row. It is moved, not copied, so
    // its text survives a reload of the table.
    field->removeFromSuperview();
    cell->contentView()->addSubview(field);
    return cell;
}

bool HVUIOrgModifyPassword::shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) {
    const size_t length = UnicodeText::utf16Length(field.text());
    // Length after the edit, in UTF-16 units: with 12 present, 3 selected and 5 pasted, 12 - 3 + 5
    // = 14 is accepted, while 6 pasted gives 15 and is refused. The min() keeps the unsigned
    // subtraction from wrapping when the range is longer than the text.
    return length - std::min(range.length, length) + UnicodeText::utf16Length(replacement) <= kMaxLength;
}

void HVUIOrgModifyPassword::textFieldDidBeginEditing(UITextField& field) { current_ = &field; }

void HVUIOrgModifyPassword::closeKeyboard() {
    if (current_) current_->resignFirstResponder();
    current_ = nullptr;
}

std::optional<std::string> HVUIOrgModifyPassword::check() const {
    if (password_->text().empty()) return "原密码不能为空";
    // Same unit as in shouldChangeCharactersInRange(), so a character outside the basic plane
    // counts as two. The upper limit is tested again here because text set by code need not pass
    // through that callback.
    const size_t length = UnicodeText::utf16Length(passwordInput_->text());
    if (length < kMinLength || length > kMaxLength) return "新密码长度不符合要求";
    if (passwordVerification_->text() != passwordInput_->text()) return "两次输入的新密码不一致";
    return std::nullopt;
}

void HVUIOrgModifyPassword::modifyPass() {
    if (const auto problem = check()) {
        ModalAlert::say(*problem);
        return;
    }
    endEditing();
    waitingView_->start();
    const Number orgId = org_ ? org_->orgID : Number();
    // check() has already found both new entries equal, so sending the repeated one sends the new
    // password. A false return is handled on the spot: the waiting view is stopped here, or it
    // would keep covering the form.
    if (!request_->ModifyOrgPassword(orgId, loginName_->text(), protectedForm(password_->text()),
                                     protectedForm(passwordVerification_->text()))) {
        waitingView_->stop();
        ModalAlert::say(Outcome::kNetworkErrorText);
    }
}

}  // namespace quenta
