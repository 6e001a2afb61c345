/*
 * Signs an organisation account in on behalf of a permission gate. The login button or the Return
 * key leads to adminLogin, which starts the waiting view and the request; the answer comes back
 * through handlers_. Success stops the wait and tells the gate, while a refusal stops it and shows
 * the text. popBack reports failure to the gate and drops the link, whereas destroying the screen
 * with the link still in place resets the gate. The gate is held weakly, so each use locks it
 * first.
 */
#include "iPhone/UI/Organization/HVUIOrgLoginCheckController.h"

#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

HVUIOrgLoginCheckController::HVUIOrgLoginCheckController() {
    rows_->numberOfRowsInSection = [](UITableView&, int) { return 2; };
    rows_->titleForHeaderInSection = [](UITableView&, int) { return std::optional<std::string>("请输入组织账户信息"); };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        auto cell = plainCell();
        cell->setBackgroundColor(kClear);
        cell->textLabel()->setText(path.row == 0 ? "用户名" : "密码");
        cell->textLabel()->setFont(UIFont::systemFontOfSize(14));
        const auto& field = path.row == 0 ? loginName_ : password_;
        // The two fields belong to the screen and move into each new cell, so a reload keeps the
        // typed text.
        field->removeFromSuperview();
        cell->contentView()->addSubview(field);
        return cell;
    };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 44.0; };
}

HVUIOrgLoginCheckController::~HVUIOrgLoginCheckController() {
    // The request may still be running; it loses its delegate before the screen goes.
    if (request_) request_->setDelegate({});
    if (const auto manager = manager_.lock()) manager->reset();
    // Nothing typed here outlives the screen.
    if (password_) password_->setText("");
}

void HVUIOrgLoginCheckController::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgLoginCheckController>(weak.lock()); };
    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest&, const nlohmann::json&) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                if (const auto manager = screen->manager_.lock()) manager->verifySuccessCallBack();
            },
            [self](HVOrganizationRequest&, const std::string& text) {
                const auto screen = self();
                if (!screen) return;
                screen->waitingView_->stop();
                ModalAlert::say(text);
            });
    request_ = handlers_->makeRequest();

    navigationItem().setTitle(kTitle);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItem::Style::plain, [self] {
        if (const auto screen = self()) screen->popBack();
    }));
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("登录", UIBarButtonItem::Style::plain, [self] {
        if (const auto screen = self()) screen->adminLogin();
    }));
    view()->setBackgroundColor(Palette::rgb(205, 213, 222));

    loginName_ = inputField({100, 12, 190, 21}, 14);
    loginName_->setText(org_ ? org_->loginName.value_or("") : "");
    loginName_->setEnabled(false);
    password_ = inputField({100, 12, 190, 21}, 14);
    password_->secureTextEntry = true;
    // Takes the right bar button, so it has to come after that button is set.
    returnKey_ = FormReturnKey::pressing(*this, navigationItem().rightBarButtonItem());
    returnKey_->serve({password_});

    tableView_ = addGroupedTable(*view(), kClear);
    tableView_->allowsSelection = false;
    // Connected only after both fields exist, since the cell callback uses them without a null
    // check.
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    waitingView_ = addWaitingView(*view());
}

void HVUIOrgLoginCheckController::adminLogin() {
    endEditing();
    waitingView_->start();
    // Nothing is checked here: the service judges the password, an empty one too.
    if (!org_ || !request_->AuthByOrgAccount(org_->orgID, org_->loginName, password_->text())) {
        // Reached when there is no organisation or AuthByOrgAccount returns false. The handlers
        // that normally end the wait are not relied on then, so it is ended here.
        waitingView_->stop();
        ModalAlert::say(Outcome::kNetworkErrorText);
    }
}

void HVUIOrgLoginCheckController::popBack() {
    if (const auto manager = manager_.lock()) manager->verifyFaildCallBack();
    // Dropped so that the destructor does not also reset the gate that has just been told of the
    // failure.
    manager_.reset();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
