/*
 * Lists an organisation's settings and carries out two guarded operations, the management switch
 * and the removal of the organisation. Either one is first noted in operation_ and then handed to
 * verifyManager_; when the gate reports success, its callback looks at operation_ to decide what
 * to run. Three requests, for reading, changing and dismissing, share one pair of handlers, and
 * answered() and failed() tell them apart by address. While a change is under way the switch is
 * disabled and bPermissionSet_ holds the wanted state, from which the old one can be restored. The
 * title and organisation are refreshed when the kInfoUpdate notification arrives.
 */
#include "iPhone/UI/Organization/HVUIOrgSettingsController.h"

#include <nlohmann/json.hpp>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/TextFlag.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/HVUIOrgInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgModifyPassword.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

namespace {
// Measuring and drawing the footer share this width and the font below; if they differed, the
// reserved height would no longer fit the text.
constexpr double kFooterWidth = 298;
const UIFont kFooterFont = UIFont::systemFontOfSize(14);

// The id ties a row to its action, so selectRow() and indexPathOf() keep working when rows are
// reordered. The footer callbacks do not use it: they name section 1 directly and must change if
// the switch moves to another section.
struct SettingsRow {
    int id;
    const char* title;
};
// Sections of rows, in order.
const std::vector<std::vector<SettingsRow>>& settingsRows() {
    static const std::vector<std::vector<SettingsRow>> rows{
            {{HVUIOrgSettingsController::kInfoRow, "组织信息"}},
            {{HVUIOrgSettingsController::kSwitchRow, "组织管理权限"}},
            {{HVUIOrgSettingsController::kPasswordRow, "修改组织密码"}, {HVUIOrgSettingsController::kDismissRow, "删除组织"}}};
    return rows;
}
}  // namespace

HVUIOrgSettingsController::HVUIOrgSettingsController() {
    rows_->numberOfSectionsInTableView = [](UITableView&) { return static_cast<int>(settingsRows().size()); };
    rows_->numberOfRowsInSection = [](UITableView&, int section) {
        return static_cast<int>(settingsRows()[static_cast<size_t>(section)].size());
    };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return 44.0; };
    rowsDelegate_->heightForFooterInSection = [](UITableView& table, int section) {
        if (section != 1) return table.sectionFooterHeight();
        // Wrapped at 298 points and capped at a height of 100. viewForFooterInSection repeats the
        // same measurement so that view and reserved space agree.
        return sizeWithFont(kSwitchFooter, kFooterFont, {kFooterWidth, 100}).height;
    };
    rowsDelegate_->viewForFooterInSection = [](UITableView&, int section) -> std::shared_ptr<UIView> {
        if (section != 1) return nullptr;
        const double height = sizeWithFont(kSwitchFooter, kFooterFont, {kFooterWidth, 100}).height;
        auto footer = std::make_shared<UIView>(Rect{0, 0, 320, height});
        auto label = clearLabel({11, 0, kFooterWidth, height}, kFooterFont, Palette::rgb(76, 86, 108));
        label->setTextAlignment(UITextAlignment::center);
        label->setNumberOfLines(2);
        label->setText(kSwitchFooter);
        footer->addSubview(label);
        return footer;
    };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        // Deselects first, so that the row is no longer highlighted when the user comes back from
        // a pushed screen.
        table.deselectRowAtIndexPath(path, true);
        selectRow(settingsRows()[static_cast<size_t>(path.section)][static_cast<size_t>(path.row)].id);
    };
}

HVUIOrgSettingsController::~HVUIOrgSettingsController() {
    // The observer was registered with this as its key, so one call removes it. The gate and the
    // requests below are cut off as well, as they could outlive the screen; they are null if it
    // never loaded.
    HVNotificationCenter::removeObserver(this);
    if (verifyManager_) verifyManager_->setSource({}, {});
    for (const auto& request : {queryDataRequest_, modifyDataRequest_, dissmissOrgRequest_}) {
        if (request) request->setDelegate({});
    }
}

NSIndexPath HVUIOrgSettingsController::indexPathOf(int rowId) {
    const auto& sections = settingsRows();
    // Searches the table instead of relying on fixed positions: kDismissRow is the second row of
    // the third section and gives {2, 1}. An unknown id gives a default-made path.
    for (size_t section = 0; section < sections.size(); ++section) {
        for (size_t row = 0; row < sections[section].size(); ++row) {
            if (sections[section][row].id == rowId) return {static_cast<int>(section), static_cast<int>(row)};
        }
    }
    return {};
}

void HVUIOrgSettingsController::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgSettingsController>(weak.lock()); };
    navigationItem().setTitle(org_ ? org_->name.value_or("") : "");

    gateDelegate_->verifySuccessCallBack = [self] {
        const auto screen = self();
        if (!screen) return;
        // One callback serves both operations. permissionSwitch() and selectRow() therefore set
        // operation_ before they call the gate.
        if (screen->operation_ == Operation::changePermissionSwitch) screen->changePermissionSwitch();
        if (screen->operation_ == Operation::dismissOrganizition) screen->dismissOrganizition();
    };
    gateDelegate_->verifyFaildCallBack = [self](int32_t) {
        // The operation stays, so that a sign-in of the organisation account still runs it.
        const auto screen = self();
        if (screen && screen->operation_ == Operation::changePermissionSwitch) screen->putSwitchBack();
    };
    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest& request, const nlohmann::json& result) {
                if (const auto screen = self()) screen->answered(request, result);
            },
            [self](HVOrganizationRequest& request, const std::string& text) {
                if (const auto screen = self()) screen->failed(request, text);
            });
    // Separate objects, because their addresses are the only thing by which answered() and
    // failed() recognise what a reply belongs to.
    queryDataRequest_ = handlers_->makeRequest();
    modifyDataRequest_ = handlers_->makeRequest();
    dissmissOrgRequest_ = handlers_->makeRequest();

    // Made once and kept outside the cells, so its position and enabled state survive a reload of
    // the table.
    permissionSwitch_ = std::make_shared<UISwitch>(Rect{200, 9, 94, 27});
    permissionSwitch_->setTag(kSwitchTag);
    permissionSwitch_->addTarget(this, [self](UIControl&) {
        if (const auto screen = self()) screen->permissionSwitch();
    }, UIControl::valueChanged);

    tableView_ = addGroupedTable(*view(), Palette::rgb(190, 200, 212));
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    waitingView_ = addWaitingView(*view());
    // Has to follow the creation of the waiting view, which the gate is given here along with the
    // delegate filled above.
    verifyManager_ = permissionGate(weak, gateDelegate_, waitingView_);

    // Needs both the request and the waiting view. Of the items in the reply, answered() uses just
    // the one named kSwitchItem.
    readSwitch({kSwitchItem, "visibleFlag"});
    // Registered last, since refreshOrg() reloads tableView_ and so needs it to exist.
    HVNotificationCenter::addObserver(
            this, [self](const Notification&) {
                if (const auto screen = self()) screen->refreshOrg();
            },
            HVOrganizationRequest::kInfoUpdate);
}

std::shared_ptr<UITableViewCell> HVUIOrgSettingsController::cellFor(NSIndexPath path) {
    const SettingsRow& row = settingsRows()[static_cast<size_t>(path.section)][static_cast<size_t>(path.row)];
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
    cell->textLabel()->setText(row.title);
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->textLabel()->setTextColor(kMainText);
    if (row.id == kSwitchRow) {
        // The same switch is handed to each new cell for this row. Selection is turned off because
        // the switch, not the row, is what reacts.
        cell->setAccessoryView(permissionSwitch_);
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    } else {
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    }
    return cell;
}

void HVUIOrgSettingsController::selectRow(int rowId) {
    const auto navigation = navigationController();
    // Without an organisation or a navigation controller no row does anything, so the cases below
    // can use both freely.
    if (!org_ || !navigation) return;
    switch (rowId) {
        case kInfoRow: {
            auto info = std::make_shared<HVUIOrgInfoController>();
            info->setOrg(org_);
            info->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(info, true);
            break;
        }
        case kPasswordRow: {
            auto password = std::make_shared<HVUIOrgModifyPassword>();
            password->setOrg(org_);
            password->setHidesBottomBarWhenPushed(true);
            // The password screen is not pushed here but passed to the gate as the target, whereas
            // the other two uses pass null and rely on verifySuccessCallBack.
            verifyManager_->verifyWithOrgId(org_->orgID, HVUIOrgVerifyManager::kPasswordUpdate, password);
            break;
        }
        case kDismissRow:
            operation_ = Operation::dismissOrganizition;
            verifyManager_->verifyWithOrgId(org_->orgID, HVUIOrgVerifyManager::kDismiss, nullptr);
            break;
        // kSwitchRow ends here: tapping its row has no effect, only the switch itself does.
        default: break;
    }
}

void HVUIOrgSettingsController::permissionSwitch() {
    // Disabled until answered() or putSwitchBack() enables it again. A second flip in between
    // would make bPermissionSet_ differ from the value being sent.
    permissionSwitch_->setEnabled(false);
    bPermissionSet_ = permissionSwitch_->isOn();
    operation_ = Operation::changePermissionSwitch;
    verifyManager_->verifyWithOrgId(org_ ? org_->orgID : Number(), HVUIOrgVerifyManager::kManagementSwitch, nullptr);
}

void HVUIOrgSettingsController::changePermissionSwitch() {
    waitingView_->start();
    auto item = std::make_shared<HVPTModelDataItem>();
    item->name = kSwitchItem;
    // Taken from the noted wish, not from the switch. After a failed verification the switch has
    // already gone back, yet a later sign-in can still run this with the value the user asked for.
    item->value = bPermissionSet_ ? "1" : "0";
    if (!modifyDataRequest_->ModifyOrgData(org_ ? org_->orgID : Number(), {item})) {
        // Taking the ordinary failure path gives a request that did not start the same treatment
        // as one that failed: message, switch put back, value read again.
        failed(*modifyDataRequest_, Outcome::kNetworkErrorText);
    }
}

void HVUIOrgSettingsController::dismissOrganizition() {
    // The waiting view is stopped while the question is open and started again only after a yes.
    // Answering no sends nothing.
    waitingView_->stop();
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    // The question may outlast the screen, so the block holds it weakly and looks it up when the
    // answer comes.
    UIBlockAlertView::ask("确定要删除组织\"" + (org_ ? org_->name.value_or("") : "") + "\"?", [weak](bool yes) {
        const auto screen = std::static_pointer_cast<HVUIOrgSettingsController>(weak.lock());
        if (!yes || !screen) return;
        screen->waitingView_->start();
        if (!screen->dissmissOrgRequest_->DismissOrg(screen->org_ ? screen->org_->orgID : Number())) {
            screen->failed(*screen->dissmissOrgRequest_, Outcome::kNetworkErrorText);
        }
    });
}

void HVUIOrgSettingsController::refreshOrg() {
    if (!org_) return;
    const auto stored = HVOrganizaionManager::getInstance()->getOrganizaionByID(org_->orgID);
    // The manager may no longer know the organisation; the screen then keeps the one it has.
    if (!stored) return;
    // The pointer itself is replaced, so screens opened from here afterwards receive the stored
    // object.
    org_ = stored;
    navigationItem().setTitle(org_->name.value_or(""));
    tableView_->reloadData();
}

void HVUIOrgSettingsController::readSwitch(std::vector<std::string> names) {
    waitingView_->start();
    if (!queryDataRequest_->QueryOrgData(org_ ? org_->orgID : Number(), std::move(names))) waitingView_->stop();
}

void HVUIOrgSettingsController::putSwitchBack() {
    permissionSwitch_->setEnabled(true);
    // The switch had two states and the user chose bPermissionSet_, so the former state is its
    // opposite: after a flip to on, true is noted and the switch returns to off.
    permissionSwitch_->setOn(!bPermissionSet_);
}

void HVUIOrgSettingsController::answered(HVOrganizationRequest& request, const nlohmann::json& result) {
    waitingView_->stop();
    if (&request == queryDataRequest_.get()) {
        const auto list = result.find("dataItemList");
        // A reply without the list leaves the switch as it stands.
        if (list == result.end() || !list->is_array()) return;
        for (const auto& body : *list) {
            HVPTModelDataItem item;
            item.parseJsonData(body);
            if (item.name == kSwitchItem) permissionSwitch_->setOn(textIsTrue(item.value.value_or("")));
        }
    } else if (&request == modifyDataRequest_.get()) {
        if (operation_ == Operation::changePermissionSwitch) {
            permissionSwitch_->setEnabled(true);
            // Sets the switch explicitly, because a failed verification may have put it back
            // before the change went through after all.
            permissionSwitch_->setOn(bPermissionSet_);
            toast("修改权限成功", 0.5);
        }
        operation_ = Operation::none;
    } else if (&request == dissmissOrgRequest_.get()) {
        toast("解散组织成功", 0.5);
        if (const auto navigation = navigationController()) leaveOrganisation(*navigation);
    }
}

void HVUIOrgSettingsController::failed(HVOrganizationRequest& request, const std::string& text) {
    waitingView_->stop();
    ModalAlert::say(text);
    // Only a failed switch change needs undoing. When reading or dismissing fails, the message is
    // enough and the screen stays as it was.
    if (&request == modifyDataRequest_.get() && operation_ == Operation::changePermissionSwitch) {
        putSwitchBack();
        operation_ = Operation::none;
        // Putting the switch back restores what was shown before, which need not be what the
        // service holds. Reading the value again settles it and starts the waiting view once more.
        readSwitch({kSwitchItem});
    }
}

}  // namespace quenta
