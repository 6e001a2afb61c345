/*
 * Shows five fields of one organisation in a first section and a single row for its detail page in
 * a second. The table gets its cells from cellFor, which reads org_ at that moment, and each
 * appearance reloads the table. A tap in the second section goes to openDetail; the edit button
 * goes to orgEdit, which prepares a form on the same object and passes it to the permission gate
 * made in viewDidLoad.
 */
#include "iPhone/UI/Organization/HVUIOrgInfoController.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

using namespace OrgScreenParts;

namespace {
constexpr UIColor kOrgInfoBackground = Palette::rgb(205, 213, 221);
// The order matters: path.row indexes both this list and the values in cellFor, so row 3 pairs the
// fourth label with org_->email. The row count of 5 for section 0 has to match as well.
constexpr const char* kLabels[] = {"组织名称", "联系人", "联系电话", "企业邮箱", "企业网址"};
}  // namespace

HVUIOrgInfoController::HVUIOrgInfoController() {
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    rows_->numberOfRowsInSection = [](UITableView&, int section) { return section == 0 ? 5 : 1; };
    rows_->titleForHeaderInSection = [](UITableView&, int section) {
        return std::optional<std::string>(section == 0 ? "组织基本信息" : "");
    };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 50.0; };
    rowsDelegate_->heightForHeaderInSection = [](UITableView&, int) { return 30.0; };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        // The highlight is cleared in both sections; a row of section 0 then does nothing more.
        table.deselectRowAtIndexPath(path, true);
        if (path.section == 1) openDetail();
    };
}

HVUIOrgInfoController::~HVUIOrgInfoController() {
    // The gate is null if the view never loaded.
    if (verifyManager_) verifyManager_->setSource({}, {});
}

void HVUIOrgInfoController::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgInfoController>(weak.lock()); };
    navigationItem().setTitle(kTitle);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::bordered, [self] {
        if (const auto screen = self()) screen->orgEdit();
    }));
    tableView_ = addGroupedTable(*view(), kOrgInfoBackground);
    tableView_->setBackgroundColor(kOrgInfoBackground);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    waitingView_ = addWaitingView(*view());
    verifyManager_ = permissionGate(weak, gateDelegate_, waitingView_);
}

// The edit form is given the same organisation object, so a value changed in that object shows
// when this screen returns.
void HVUIOrgInfoController::viewWillAppear(bool) { tableView_->reloadData(); }

std::shared_ptr<UITableViewCell> HVUIOrgInfoController::cellFor(NSIndexPath path) const {
    if (path.section == 1) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
        cell->textLabel()->setText("组织详情");
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
        return cell;
    }
    auto cell = plainCell(UITableViewCell::Style::value2);
    cell->textLabel()->setText(kLabels[path.row]);
    if (org_) {
        // Pointers spare copying five optional strings to use one. A missing value shows as empty
        // text, and without org_ only the labels appear.
        const Text* values[] = {&org_->name, &org_->contact, &org_->contactWay, &org_->email, &org_->homepage};
        cell->detailTextLabel()->setText(values[path.row]->value_or(""));
    }
    return cell;
}

void HVUIOrgInfoController::openDetail() {
    const auto navigation = navigationController();
    if (!org_ || !navigation) return;
    auto viewer = ScreenNavigation::current().webPage(org_->name.value_or(""), org_->orgInfoResId.value_or(""));
    // No screen was supplied for the detail page, so there is nothing to push.
    if (!viewer) return;
    viewer->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(viewer, true);
}

void HVUIOrgInfoController::orgEdit() {
    if (!org_) return;
    auto form = std::make_shared<HVUIOrgRegisterController>();
    form->setOrg(org_);
    form->setHidesBottomBarWhenPushed(true);
    verifyManager_->verifyWithOrgId(org_->orgID, HVUIOrgVerifyManager::kInfoUpdate, form);
}

}  // namespace quenta
