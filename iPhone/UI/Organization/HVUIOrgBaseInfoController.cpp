/*
 * Drives a four-row menu for one organisation. The table callbacks pass the section number to
 * cellFor for drawing and to selectRow for taps, so that number identifies the menu row
 * throughout. Homepage and help are pushed directly, while structure and settings are built here
 * and handed to the permission gate. A change notice reaches refreshOrg, which swaps org_ for the
 * directory's copy and redraws; viewWillAppear closes the screen when the directory has no such
 * organisation. viewDidLoad must run first, since it makes the table, the gate and the picture and
 * name views.
 */
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ServiceAddress.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Organization/HVUIIntroduceController.h"
#include "iPhone/UI/Organization/HVUIOrgManagementController.h"
#include "iPhone/UI/Organization/HVUIOrgSettingsController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

using namespace OrgScreenParts;
using namespace std::chrono_literals;

HVUIOrgBaseInfoController::HVUIOrgBaseInfoController() {
    // Four sections of one row each: path.section equals the RowId value, and path.row stays 0.
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 4; };
    rows_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.section); };
    // Section 0 has to hold the picture, which starts at 10 and is 48 high, so it ends at 58 of
    // the 65 points.
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath path) { return path.section == 0 ? 65.0 : 44.0; };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        selectRow(path.section);
        // The highlight stays for half a second after the tap. The table is held weakly, so the
        // pending task neither keeps it alive nor touches it once it is gone.
        RunLoop::main().postAfter(500ms, [weak = std::weak_ptr<UIView>(tableView_), path] {
            if (const auto shown = std::static_pointer_cast<UITableView>(weak.lock())) shown->deselectRowAtIndexPath(path, true);
        });
        (void)table;
    };
}

HVUIOrgBaseInfoController::~HVUIOrgBaseInfoController() {
    HVNotificationCenter::removeObserver(this);
    // The gate is null when the view was never loaded. Otherwise it is a shared object that can
    // outlive this screen, so its source is emptied.
    if (verifyManager_) verifyManager_->setSource({}, {});
}

std::optional<std::string> HVUIOrgBaseInfoController::homepageURL(const std::optional<std::string>& homepage) {
    if (!homepage || UnicodeText::utf16Length(*homepage) <= 2) return std::nullopt;
    if (homepage->starts_with("http://") || homepage->starts_with("https://")) return *homepage;
    return "http://" + *homepage;
}

std::string HVUIOrgBaseInfoController::helpURL() {
    return "http://" + HVSettings::webHost() + "/mobileclient/static/getFile.do?name=orgFunHelp";
}

void HVUIOrgBaseInfoController::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    // The callbacks below lock the screen at each call. A strong pointer kept in objects the
    // screen itself owns would form a cycle, and the screen would not be destroyed.
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgBaseInfoController>(weak.lock()); };
    navigationItem().setTitle(org_ ? org_->name.value_or("") : "");
    tableView_ = addGroupedTable(*view(), Palette::rgb(190, 200, 212));
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    waitingView_ = addWaitingView(*view());
    // Takes waitingView_, so that view has to be made first.
    verifyManager_ = permissionGate(weak, gateDelegate_, waitingView_);

    // The picture and the name label are made once and kept; cellFor moves them into each new
    // first cell.
    headerImgBtn_ = HVUIImageControl::initWithFrameAndImageType({18, 10, 48, 48}, 3);
    headerImgBtn_->setDelegate(imageDelegate_);
    headerImgBtn_->setResponseDelegateFirst(true);
    imageDelegate_->imageClick = [self](HVUIImageControl& control) {
        if (const auto screen = self()) screen->imageClick(control);
    };
    nameLabel_ = clearLabel({75, 20, 195, 23}, UIFont::boldSystemFontOfSize(16));

    HVNotificationCenter::addObserver(
            this, [self](const Notification&) {
                if (const auto screen = self()) screen->refreshOrg();
            },
            HVOrganizationRequest::kInfoUpdate);
}

void HVUIOrgBaseInfoController::viewWillAppear(bool) {
    // With no org_ the lookup is skipped and the screen leaves as well, just as for an
    // organisation the directory lacks.
    const auto stored = org_ ? HVOrganizaionManager::getInstance()->getOrganizaionByID(org_->orgID) : nullptr;
    if (!stored) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    tableView_->reloadData();
}

// An organisation missing from the directory keeps its old data on show here; closing the screen
// is left to viewWillAppear. The title is set separately because reloading the table does not
// touch the navigation item.
void HVUIOrgBaseInfoController::refreshOrg() {
    if (!org_) return;
    const auto stored = HVOrganizaionManager::getInstance()->getOrganizaionByID(org_->orgID);
    if (!stored) return;
    org_ = stored;
    navigationItem().setTitle(org_->name.value_or(""));
    tableView_->reloadData();
}

std::shared_ptr<UITableViewCell> HVUIOrgBaseInfoController::cellFor(int rowId) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
    cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->textLabel()->setTextColor(kMainText);
    switch (rowId) {
        case kHomepageRow:
            headerImgBtn_->setResourceID(org_ ? org_->photoResId.value_or("") : "");
            // Cells are built anew at each reload, so the one picture view is first taken out of
            // the cell that held it before; the name label below is treated the same way.
            headerImgBtn_->removeFromSuperview();
            cell->contentView()->addSubview(headerImgBtn_);
            nameLabel_->setText(org_ ? org_->name.value_or("") : "");
            nameLabel_->removeFromSuperview();
            cell->contentView()->addSubview(nameLabel_);
            break;
        case kStructureRow: cell->textLabel()->setText("编辑部门分支和成员"); break;
        case kSettingsRow: cell->textLabel()->setText("设置"); break;
        default: cell->textLabel()->setText("帮助"); break;
    }
    return cell;
}

void HVUIOrgBaseInfoController::selectRow(int rowId) {
    const auto navigation = navigationController();
    // The check stands before the switch, so even the help row does nothing without an
    // organisation or a navigation controller.
    if (!org_ || !navigation) return;
    switch (rowId) {
        case kHomepageRow: {
            const std::string caption = org_->name.value_or("");
            const auto url = homepageURL(org_->homepage);
            auto viewer =
                url ? ScreenNavigation::current().webPage(caption, *url)
                    : ScreenNavigation::current().htmlPage(
                          caption, std::string(kHomepageHintStart) + ServiceAddress::kPhone + kHomepageHintEnd);
            if (!viewer) return;
            viewer->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(viewer, true);
            break;
        }
        case kStructureRow: {
            // This screen is not pushed here but handed to the gate, so it is fully set up
            // beforehand.
            auto management = std::make_shared<HVUIOrgManagementController>();
            management->setOrgId(org_->orgID);
            management->setHidesBottomBarWhenPushed(true);
            verifyManager_->verifyWithOrgId(org_->orgID, HVUIOrgVerifyManager::kStructManagement, management);
            break;
        }
        case kSettingsRow: {
            auto settings = std::make_shared<HVUIOrgSettingsController>();
            settings->setOrg(org_);
            settings->setHidesBottomBarWhenPushed(true);
            verifyManager_->verifyWithOrgId(org_->orgID, HVUIOrgVerifyManager::kSetting, settings);
            break;
        }
        case kHelpRow: {
            auto help = std::make_shared<HVUIIntroduceController>();
            help->setUrl(helpURL());
            help->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(help, true);
            break;
        }
        default: break;
    }
}

void HVUIOrgBaseInfoController::imageClick(HVUIImageControl& control) {
    // Without a resource id there is no picture to enlarge, and the tap does nothing.
    if (control.resourceID().empty()) return;
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(control.resourceID());
    auto navigation = std::make_shared<UINavigationController>(viewer);
    presentViewController(navigation, true);
}

}  // namespace quenta
