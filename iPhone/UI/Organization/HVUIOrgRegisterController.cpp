/*
 * Shows an organisation's details in five editable fields and sends them back as one change. The
 * screen has two forms, chosen in viewDidLoad() by whether setOrg() was called before it: without
 * an organisation only a notice is built, and the request, handlers and fields stay null.
 * Otherwise "确定" runs submitEdit(), which checks the form, fills a separate model and raises
 * isRequesting_. The reply goes to answered(), which updates the shared organisation and shows an
 * alert, and closing that alert pops the screen. A failure shows its message and lowers the flag,
 * so the user can try again with the same entries.
 */
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"

#include <nlohmann/json.hpp>

#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ServiceAddress.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

namespace {
constexpr UIColor kRegisterBackground = Palette::rgb(205, 213, 221);
// Indexed by row, in the same order as the field list in cellFor(). A new row needs an entry in
// both, and the row count of 5 in the constructor has to follow.
constexpr const char* kRegisterLabels[] = {"组织名称", "联系人", "联系电话", "企业邮箱", "企业网址"};
}  // namespace

HVUIOrgRegisterController::HVUIOrgRegisterController() {
    rows_->numberOfRowsInSection = [](UITableView&, int) { return 5; };
    rows_->titleForHeaderInSection = [](UITableView&, int) { return std::optional<std::string>("组织基本信息"); };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.row); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 50.0; };
    rowsDelegate_->heightForHeaderInSection = [](UITableView&, int) { return 30.0; };
    rowsDelegate_->heightForFooterInSection = [](UITableView&, int) { return 40.0; };
    rowsDelegate_->viewForFooterInSection = [](UITableView&, int) -> std::shared_ptr<UIView> {
        auto footer = std::make_shared<UIView>(Rect{0, 0, 320, 40});
        auto label = clearLabel({0, 0, 290, 40}, UIFont::systemFontOfSize(14), Palette::rgb(97, 106, 126));
        label->setTextAlignment(UITextAlignment::center);
        label->setText(std::string("咨询电话：") + ServiceAddress::kPhone);
        footer->addSubview(label);
        return footer;
    };
    // The rows have no action of their own; a tap beside a field just ends editing and so puts the
    // keyboard away.
    rowsDelegate_->didSelectRowAtIndexPath = [](UITableView&, NSIndexPath) { endEditing(); };
}

HVUIOrgRegisterController::~HVUIOrgRegisterController() {
    // Both are null if the screen never loaded or stayed in its notice form, and the alert is null
    // until the first success.
    if (request_) request_->setDelegate({});
    if (alertView_) alertView_->setDelegate({});
}

void HVUIOrgRegisterController::viewDidLoad() {
    navigationItem().setTitle(kTitle);
    view()->setBackgroundColor(kRegisterBackground);
    if (!org_) {
        // Nothing to edit: an organisation is opened with the service, never from here.
        notice_ = clearLabel({20, 40, 280, 80}, UIFont::systemFontOfSize(15));
        // Zero lifts the line limit in UIKit, so the text with host and telephone number can wrap
        // inside the 280-point width.
        notice_->setNumberOfLines(0);
        notice_->setTextAlignment(UITextAlignment::center);
        notice_->setText(std::string(kRegisteredElsewhereStart) + HVSettings::webHost() + kRegisteredElsewhereEnd + " " +
                         ServiceAddress::kPhone);
        view()->addSubview(notice_);
        return;
    }
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    // The bar button and the handlers are reachable from the screen itself, so they capture it
    // weakly to avoid an ownership cycle. Each callback does nothing once the screen is gone.
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgRegisterController>(weak.lock()); };
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [self] {
        if (const auto screen = self()) screen->submitEdit();
    }));
    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest&, const nlohmann::json& result) {
                if (const auto screen = self()) screen->answered(result);
            },
            [self](HVOrganizationRequest&, const std::string& text) {
                const auto screen = self();
                if (!screen) return;
                ModalAlert::say(text);
                // Without this the guard in submitEdit() would turn down every later attempt.
                screen->isRequesting_ = false;
            });
    request_ = handlers_->makeRequest();

    // Each field starts with the organisation's present value, and an absent value becomes empty
    // text. The placeholder "必填" therefore shows just where a required value is missing; the
    // homepage has none because check() does not ask for it.
    const auto field = [](const Text& value, const char* placeholder) {
        auto made = inputField({95, 18, 200, 30}, 12, placeholder);
        made->setText(value.value_or(""));
        return made;
    };
    orgNameField_ = field(org_->name, "必填");
    orgContacterField_ = field(org_->contact, "必填");
    orgContactMobileField_ = field(org_->contactWay, "必填");
    orgContactMobileField_->keyboardType = UITextField::KeyboardType::phonePad;
    orgMailField_ = field(org_->email, "必填");
    orgWebsiteField_ = field(org_->homepage, "");

    tableView_ = addGroupedTable(*view(), kRegisterBackground);
    tableView_->setBackgroundColor(kRegisterBackground);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    keyboardFit_ = std::make_unique<KeyboardFittedTable>(tableView_);
}

std::shared_ptr<UITableViewCell> HVUIOrgRegisterController::cellFor(int row) {
    auto cell = plainCell(UITableViewCell::Style::value2);
    cell->textLabel()->setText(kRegisterLabels[row]);
    // Pointers to the members avoid copying five shared pointers for each cell. The row has to be
    // 0 to 4, which the data source's row count ensures.
    const std::shared_ptr<UITextField>* fields[] = {&orgNameField_, &orgContacterField_, &orgContactMobileField_,
                                                    &orgMailField_, &orgWebsiteField_};
    const auto& input = *fields[row];
    // The field outlives its cells. Taking it out of the earlier one first lets a rebuilt row show
    // the same field with whatever has been typed.
    input->removeFromSuperview();
    cell->contentView()->addSubview(input);
    return cell;
}

std::optional<std::string> HVUIOrgRegisterController::check() const {
    const std::pair<const UITextField*, const char*> required[] = {{orgNameField_.get(), "组织名称不能为空！"},
                                                                   {orgContacterField_.get(), "联系人不能为空！"},
                                                                   {orgContactMobileField_.get(), "联系电话不能为空！"},
                                                                   {orgMailField_.get(), "邮件地址不能为空！"}};
    // The order of the list decides which message appears when several fields are blank: with name
    // and e-mail both missing, only the one for the name is shown.
    for (const auto& [field, message] : required) {
        // Trimming serves the test alone: a name of three spaces counts as blank, while
        // submitEdit() sends the text of an accepted field as typed.
        if (UnicodeText::trimmed(field->text()).empty()) return std::string(message);
    }
    return std::nullopt;
}

void HVUIOrgRegisterController::submitEdit() {
    // The first test also protects the notice form, in which the fields and request_ used below
    // were never made.
    if (!org_ || isRequesting_) return;
    if (const auto problem = check()) {
        ModalAlert::say(*problem);
        return;
    }
    // The entries go into a fresh model, so org_, which other screens may share, keeps its old
    // values until the service has accepted the change. The copied orgID tells the service which
    // organisation is meant.
    auto changed = std::make_shared<HVModelOrganizaion>();
    changed->orgID = org_->orgID;
    changed->name = orgNameField_->text();
    changed->contact = orgContacterField_->text();
    changed->contactWay = orgContactMobileField_->text();
    changed->email = orgMailField_->text();
    changed->homepage = orgWebsiteField_->text();
    // Raised before the call and lowered on each way out: here when the call returns false,
    // otherwise in answered() or the failure handler.
    isRequesting_ = true;
    if (!request_->ModifyorgEntity(changed)) {
        isRequesting_ = false;
        ModalAlert::say(Outcome::kNetworkErrorText);
    }
}

void HVUIOrgRegisterController::answered(const nlohmann::json& result) {
    // A reply without an "orgEntity" object still counts as success: the alert appears, but org_
    // keeps its former values.
    if (const auto entity = result.find("orgEntity"); entity != result.end() && entity->is_object()) {
        HVModelOrganizaion served;
        served.parseJsonData(*entity);
        // The five values are written into the existing object instead of replacing org_, so
        // whoever holds the same pointer sees the change and its other fields stay untouched.
        org_->name = served.name;
        org_->contact = served.contact;
        org_->contactWay = served.contactWay;
        org_->email = served.email;
        org_->homepage = served.homepage;
    }
    // An earlier alert may still be on screen. Cutting it off first means that closing it no
    // longer pops through this screen.
    if (alertView_) alertView_->setDelegate({});
    alertView_ = std::make_shared<UIAlertView>("", "操作成功", std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this()),
                                               "知道了", std::vector<std::string>{});
    alertView_->show();
    isRequesting_ = false;
}

// The button index does not matter, since the alert offers just "知道了"; leaving waits until the
// user has read the message.
void HVUIOrgRegisterController::alertView(UIAlertView&, int32_t) {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
