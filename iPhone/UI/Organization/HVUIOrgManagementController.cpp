/*
 * Manages an organisation's branches and members from a contact table with five buttons above it.
 * Adding a branch opens its form directly; the other four buttons store a flag and show the branch
 * picker, whose confirmation saves the branch id and leads through runFlag to the overload that
 * takes a branch. Deletion and import send requests whose answers meet in answered or in a shared
 * failure handler, both of which end the one waiting view. viewDidLoad must come before these
 * steps, because it makes the picker, the table and the requests.
 */
#include "iPhone/UI/Organization/HVUIOrgManagementController.h"

#include <any>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

using namespace OrgScreenParts;

HVUIOrgManagementController::~HVUIOrgManagementController() {
    // Both requests are null if the view never loaded.
    for (const auto& request : {request_, batchAddRequest_}) {
        if (request) request->setDelegate({});
    }
    // The waiting view may be sitting in the contact chooser's view, which this screen does not
    // own, so it is taken out here.
    stopShowWaiting();
}

void HVUIOrgManagementController::viewDidLoad() {
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgManagementController>(weak.lock()); };
    navigationItem().setTitle(kTitle);

    tableView_ = HVUIOrganizationContacterTableView::create(view()->bounds(), orgId_, HVUIOrganizationContacterTableView::kEditMode,
                                                          shared_from_this());
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setBackgroundColor(UIColor::white(1));
    tableView_->setSearchModeOffset(0);
    const double width = view()->bounds().size.width;
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, 155});
    header->setBackgroundColor(Palette::rgb(205, 213, 222));
    auto overflow = std::make_shared<UIImageView>(UIImage::imageNamed("overflow.png"));
    // With y at -200 and a height of 200 the image ends exactly where the header begins, filling
    // the area that shows when the table is pulled down.
    overflow->setFrame({0, -200, 320, 200});
    header->addSubview(overflow);
    // Two columns with margins and a gap of 10: for a width of 320 each button is 145 wide,
    // covering 10 to 155 and 165 to 310. The rows start at 5, 54 and 103, so the last one ends at
    // 147 of the header's 155.
    const double half = (width - 30) / 2;
    // The parameter type selects the overload without arguments. deleteStruct, editStruct,
    // addMember and batchAddMembers also exist in a form that takes a branch, and a bare member
    // pointer would be ambiguous.
    const auto act = [self](void (HVUIOrgManagementController::*action)()) {
        return [self, action] {
            if (const auto screen = self()) ((*screen).*action)();
        };
    };
    header->addSubview(actionButton({10, 5, half, 44}, "增加部门分支", act(&HVUIOrgManagementController::addSubStruct)));
    header->addSubview(actionButton({half + 20, 5, half, 44}, "删除部门分支", act(&HVUIOrgManagementController::deleteStruct)));
    header->addSubview(actionButton({10, 54, half, 44}, "编辑部门分支", act(&HVUIOrgManagementController::editStruct)));
    header->addSubview(actionButton({half + 20, 54, half, 44}, "增加成员", act(&HVUIOrgManagementController::addMember)));
    header->addSubview(actionButton({10, 103, width - 20, 44}, "从通讯录导入成员", act(&HVUIOrgManagementController::batchAddMembers)));
    tableView_->setTableHeaderView(header);
    view()->addSubview(tableView_);

    pickerView_ = std::make_shared<OrgBranchPicker>(view()->bounds(), 16);
    pickerView_->onConfirm = [self](int64_t id) {
        const auto screen = self();
        if (!screen) return;
        // Saved before the action runs: the import reads it much later in contacterSelectDone, and
        // the picker reopens at this branch next time.
        screen->selectParentId_ = id;
        // The action is given to hide as its callback instead of being run at once, and the screen
        // is locked again because it may be gone by then.
        screen->pickerView_->hide([self, id] {
            if (const auto shown = self()) shown->runFlag(id);
        });
    };
    view()->addSubview(pickerView_);

    const Size size = view()->bounds().size;
    // A 120 by 120 box centred in the view: for a width of 320 it starts at 100 and ends at 220.
    // It joins a parent view only when a wait starts.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    waitingView_->setProgressHidden(true);

    // Both requests share these handlers, so the success handler passes the request on and
    // answered tells them apart by address.
    handlers_ = std::make_shared<OrgRequestHandlers>(
            [self](HVOrganizationRequest& request, const nlohmann::json&) {
                if (const auto screen = self()) screen->answered(request);
            },
            [self](HVOrganizationRequest&, const std::string& text) {
                const auto screen = self();
                if (!screen) return;
                screen->stopShowWaiting();
                ModalAlert::say(text);
            });
    request_ = handlers_->makeRequest();
    batchAddRequest_ = handlers_->makeRequest();
}

void HVUIOrgManagementController::viewWillAppear(bool) {
    getAvalibleParentStructList();
    const std::any current = HVOrganizaionManager::getInstance()->currentDisplayView();
    // The pointer form of any_cast gives null unless the stored type is exactly const void*, which
    // is why the same cast is used when storing. The table is reloaded only if another view, or
    // none, was registered as current; returning to a table that is still current skips the
    // reload.
    const auto* shown = std::any_cast<const void*>(&current);
    if (!shown || *shown != static_cast<const void*>(tableView_.get())) {
        HVOrganizaionManager::getInstance()->setCurrentDisplayView(static_cast<const void*>(tableView_.get()));
        tableView_->reloadDataAndRefreshTableView();
    }
}

void HVUIOrgManagementController::getAvalibleParentStructList() {
    // The list is replaced at each appearance and after a deletion, so the picker does not keep
    // offering branches from an earlier list.
    pickerView_->setBranchIds(HVOrganizaionManager::getInstance()->getAllStructs(orgId_));
}

void HVUIOrgManagementController::addSubStruct() {
    const auto& ids = pickerView_->branchIds();
    const auto navigation = navigationController();
    if (ids.empty() || !navigation) return;
    // The first listed id supplies the branch the new-branch form starts from; no picker is shown
    // for this action.
    const auto root = HVOrganizaionManager::getInstance()->getOrganizationStructByID(ids.front());
    if (!root) return;
    auto form = std::make_shared<HVUIOrgStructEditDetailController>();
    form->setOrgStruct(root);
    form->setAction(HVUIOrgStructEditDetailController::kAdd);
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

// These overloads only ask for a branch. The work is done later by the overload of the same name
// that runFlag calls.
void HVUIOrgManagementController::deleteStruct() { showSelectStruct(kDeleteStruct, "选择分支"); }
void HVUIOrgManagementController::addMember() { showSelectStruct(kAddMember, "选择隶属分支"); }
void HVUIOrgManagementController::editStruct() { showSelectStruct(kEditStruct, "选择分支"); }
void HVUIOrgManagementController::batchAddMembers() { showSelectStruct(kBatchAddMembers, "选择隶属分支"); }

void HVUIOrgManagementController::showSelectStruct(Flag flag, const char* title) {
    // Set before the picker shows, since runFlag reads it after the confirmation.
    flag_ = flag;
    pickerView_->setTitle(title);
    pickerView_->show(selectParentId_);
}

void HVUIOrgManagementController::runFlag(int64_t branchId) {
    // Only the id was kept while the picker was open, so the branch is looked up afresh; one that
    // no longer exists ends the action silently.
    const auto branch = HVOrganizaionManager::getInstance()->getOrganizationStructByID(branchId);
    if (!branch) return;
    switch (flag_) {
        case kDeleteStruct: deleteStruct(*branch); break;
        case kAddMember: addMember(branch); break;
        case kEditStruct: editStruct(branch); break;
        case kBatchAddMembers: batchAddMembers(branch); break;
    }
}

void HVUIOrgManagementController::editStruct(const std::shared_ptr<HVModelOrganizationStruct>& branch) {
    // A missing level counts as 0, so such a branch is treated like the top one and cannot be
    // edited here.
    if (branch->level.value_or(0) == 0) {
        ModalAlert::say("请到组织设置中修改");
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    auto form = std::make_shared<HVUIOrgStructEditDetailController>();
    form->setOrgStruct(branch);
    form->setAction(HVUIOrgStructEditDetailController::kEdit);
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

void HVUIOrgManagementController::deleteStruct(const HVModelOrganizationStruct& branch) {
    // A parent id that is missing or 0 marks the branch as the organisation itself, which this
    // screen refuses to delete.
    if (branch.parentID.value_or(0) == 0) {
        ModalAlert::say("请在设置中删除组织。");
        return;
    }
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    // The ids are copied because the answer can arrive after the branch reference has ended.
    const Number orgId = branch.orgID;
    const int64_t structId = branch.structID.value_or(0);
    UIBlockAlertView::confirm(HVUIOrgStructEditController::kDeleteQuestionStart + branch.name.value_or("") +
                                      HVUIOrgStructEditController::kDeleteQuestionEnd,
                              [weak, orgId, structId](bool yes) {
                                  const auto screen = std::static_pointer_cast<HVUIOrgManagementController>(weak.lock());
                                  if (!yes || !screen) return;
                                  screen->startShowWaitingAtParentView(*screen->view());
                                  // A false result means the request did not start, so the wait is
                                  // ended here; otherwise the answer handlers end it.
                                  if (!screen->request_->DeleteStruct(orgId, HVOrganizationRequest::Ids{structId})) {
                                      screen->stopShowWaiting();
                                      ModalAlert::say(Outcome::kNetworkErrorText);
                                  }
                              });
}

void HVUIOrgManagementController::addMember(const std::shared_ptr<HVModelOrganizationStruct>& branch) {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto form = std::make_shared<HVUIModifyOrgMemberController>();
    form->setOrgStruct(branch);
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

// The branch is not needed as an argument: runFlag has already checked that it exists, and its id
// waits in selectParentId_ until the chooser calls contacterSelectDone.
void HVUIOrgManagementController::batchAddMembers(const std::shared_ptr<HVModelOrganizationStruct>&) {
    const auto navigation = navigationController();
    if (!navigation) return;
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::dynamic_pointer_cast<ContacterChooseDelegate>(shared_from_this()));
}

void HVUIOrgManagementController::contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                                                      UIViewController& chooser, RequestType) {
    // The members go to the branch the user confirmed, not to wherever the wheel was left.
    if (!selectParentId_) return;
    // The chooser is the screen in front at this point, so the waiting view goes into its view and
    // not into this one's.
    startShowWaitingAtParentView(*chooser.view());
    if (!batchAddRequest_->BatchCreateOrgMember(membersFromContacts(contacts, orgId_), HVOrganizationRequest::Ids{*selectParentId_})) {
        stopShowWaiting();
        ModalAlert::say(Outcome::kNetworkErrorText);
    }
}

// There is one waiting view for both requests, so it is detached from its former parent before it
// joins the new one.
void HVUIOrgManagementController::startShowWaitingAtParentView(UIView& parent) {
    waitingView_->removeFromSuperview();
    parent.addSubview(waitingView_);
    waitingView_->start();
}

void HVUIOrgManagementController::stopShowWaiting() {
    // The destructor calls this too, possibly before viewDidLoad has made the view.
    if (!waitingView_) return;
    waitingView_->stop();
    waitingView_->removeFromSuperview();
}

void HVUIOrgManagementController::answered(HVOrganizationRequest& request) {
    stopShowWaiting();
    // This is the deletion request: the branch tree has changed, so both the table and the
    // picker's list are rebuilt.
    if (&request == request_.get()) {
        tableView_->reloadDataAndRefreshTableView();
        getAvalibleParentStructList();
    } else if (const auto navigation = navigationController()) {
        // This is the import request: everything above this screen, the chooser included, is
        // popped.
        navigation->popToViewController(*this, true);
    }
}

}  // namespace quenta
