/*
 * Shows one branch and starts the work on it: three actions open a form, while deletion and
 * contact import go through two separate requests that share one set of handlers and one waiting
 * overlay. A good answer is told apart by the request it came from: a deletion leaves the screen,
 * an import returns to it. Directory notifications make the screen look its branch up again by ID,
 * so the name shown and the object handed to the forms stay current. viewDidLoad has to run before
 * a deletion or an import, because it creates the requests and the overlay they use.
 */
#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

using namespace OrgScreenParts;

HVUIOrgStructEditController::HVUIOrgStructEditController(std::shared_ptr<HVModelOrganizationStruct> branch)
    : orgStruct_(std::move(branch)) {}

// The observers are registered under this object's address, so they have to go before the object
// does, and the requests lose their delegate so that a late answer is not delivered here. Requests
// and overlay are still null if viewDidLoad never ran, hence the checks.
HVUIOrgStructEditController::~HVUIOrgStructEditController() {
    HVNotificationCenter::removeObserver(this);
    for (const auto& request : {request_, batchAddRequest_}) {
        if (request) request->setDelegate({});
    }
    if (waitingView_) waitingView_->stop();
}

void HVUIOrgStructEditController::viewDidLoad() {
    // The screen owns the handlers and, through its view, the buttons, so a strong pointer in
    // their callbacks would keep it alive for good. self() locks the weak pointer for the length
    // of one call and gives null once the screen is gone.
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HVUIOrgStructEditController>(weak.lock()); };
    view()->setBackgroundColor(Palette::rgb(205, 213, 222));
    auto caption = clearLabel({15, 21, 50, 20}, UIFont::systemFontOfSize(14), UIColor::white(0));
    caption->setText("名称：");
    view()->addSubview(caption);
    structName_ = clearLabel({60, 20, 200, 20}, UIFont::boldSystemFontOfSize(18), UIColor::white(0));
    structName_->setText(orgStruct_ ? orgStruct_->name.value_or("") : "");
    view()->addSubview(structName_);

    const double width = view()->bounds().size.width;
    // Margins of 10 left and right and a gap of 10 between the columns: a width of 320 gives half
    // = 145, so the right column starts at 165 and ends at 310.
    const double half = (width - 30) / 2;
    const auto act = [self](void (HVUIOrgStructEditController::*action)()) {
        return [self, action] {
            if (const auto screen = self()) ((*screen).*action)();
        };
    };
    editButton_ = actionButton({10, 70, half, 44}, "编辑分支", act(&HVUIOrgStructEditController::editStruct));
    deleteButton_ = actionButton({half + 20, 70, half, 44}, "删除分支", act(&HVUIOrgStructEditController::deleteStruct));
    view()->addSubview(editButton_);
    view()->addSubview(deleteButton_);
    view()->addSubview(actionButton({10, 129, half, 44}, "增加子分支", act(&HVUIOrgStructEditController::addSubStruct)));
    view()->addSubview(actionButton({half + 20, 129, half, 44}, "增加成员", act(&HVUIOrgStructEditController::addMember)));
    view()->addSubview(
            actionButton({10, 188, width - 20, 44}, "从通讯录导入成员", act(&HVUIOrgStructEditController::batchAddMembers)));
    // A missing parent ID counts like 0: both mark the root branch. The check runs once, while the
    // view loads, so the branch must be set before that.
    if (orgStruct_ && orgStruct_->parentID.value_or(0) == 0) {
        for (const auto& button : {editButton_, deleteButton_}) {
            button->setEnabled(false);
            button->setTitleColor(UIColor::white(0.75), UIControl::disabled);
        }
    }
    waitingView_ = addWaitingView(*view());

    // One pair of handlers serves both requests. A failure needs no distinction, as it just ends
    // the wait and shows the text; a success passes the request on so that answered() can tell
    // which one it was.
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

    // Both notifications lead to the same fresh lookup, so it does not matter which arrives first
    // or whether both do while the branch still exists.
    for (const char* name : {HVOrganizationRequest::kReload, HVOrganizaionManager::kDownloaded}) {
        HVNotificationCenter::addObserver(
                this, [self](const Notification&) {
                    if (const auto screen = self()) screen->reloadStruct();
                },
                name);
    }
}

void HVUIOrgStructEditController::editStruct() {
    const auto navigation = navigationController();
    if (!navigation || !orgStruct_) return;
    auto form = std::make_shared<HVUIOrgStructEditDetailController>();
    form->setOrgStruct(orgStruct_);
    form->setAction(HVUIOrgStructEditDetailController::kEdit);
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

// Opens the same form as editStruct, but under kAdd the branch is the suggested parent and the
// source of the organisation ID, not the object being changed.
void HVUIOrgStructEditController::addSubStruct() {
    const auto navigation = navigationController();
    if (!navigation || !orgStruct_) return;
    auto form = std::make_shared<HVUIOrgStructEditDetailController>();
    form->setOrgStruct(orgStruct_);
    form->setAction(HVUIOrgStructEditDetailController::kAdd);
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

void HVUIOrgStructEditController::addMember() {
    const auto navigation = navigationController();
    if (!navigation || !orgStruct_) return;
    auto form = std::make_shared<HVUIModifyOrgMemberController>();
    form->setOrgStruct(orgStruct_);
    form->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(form, true);
}

// Nothing is sent until the user says yes. The question names the branch as it is now, while the
// request takes its IDs from orgStruct_ at the time of the answer, which reloadStruct may have
// replaced in between.
void HVUIOrgStructEditController::deleteStruct() {
    if (!orgStruct_) return;
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    UIBlockAlertView::confirm(kDeleteQuestionStart + orgStruct_->name.value_or("") + kDeleteQuestionEnd, [weak](bool yes) {
        const auto screen = std::static_pointer_cast<HVUIOrgStructEditController>(weak.lock());
        if (!yes || !screen) return;
        screen->startShowWaitingAtParentView(*screen->view());
        const auto& branch = *screen->orgStruct_;
        // If the call returns false, no handler is going to end the wait, so the overlay is taken
        // down here.
        if (!screen->request_->DeleteStruct(branch.orgID, HVOrganizationRequest::Ids{branch.structID.value_or(0)})) {
            screen->stopShowWaiting();
            ModalAlert::say(Outcome::kNetworkErrorText);
        }
    });
}

void HVUIOrgStructEditController::batchAddMembers() {
    const auto navigation = navigationController();
    if (!navigation) return;
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::dynamic_pointer_cast<ContacterChooseDelegate>(shared_from_this()));
}

// Called with the chosen contacts while the chooser is still in front, so the overlay goes over
// its view. The chooser is left on a good answer, in answered(); on a failure it stays where it
// is. The new members get this branch's organisation ID and are filed under this one branch.
void HVUIOrgStructEditController::contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                                                      UIViewController& chooser, RequestType) {
    if (!orgStruct_) return;
    startShowWaitingAtParentView(*chooser.view());
    if (!batchAddRequest_->BatchCreateOrgMember(membersFromContacts(contacts, orgStruct_->orgID),
                                                HVOrganizationRequest::Ids{orgStruct_->structID.value_or(0)})) {
        stopShowWaiting();
        ModalAlert::say(Outcome::kNetworkErrorText);
    }
}

// Deletion and import share the one overlay, so it is first taken out of whatever view it was in
// and then put into the new parent, above the views already there.
void HVUIOrgStructEditController::startShowWaitingAtParentView(UIView& parent) {
    waitingView_->removeFromSuperview();
    parent.addSubview(waitingView_);
    waitingView_->start();
}

void HVUIOrgStructEditController::stopShowWaiting() {
    if (!waitingView_) return;
    waitingView_->stop();
    waitingView_->removeFromSuperview();
}

// Requests are compared by address. The deletion's answer goes back below this screen, since its
// branch no longer exists; otherwise it is the import's, and popping to this screen removes the
// chooser above it.
void HVUIOrgStructEditController::answered(HVOrganizationRequest& request) {
    stopShowWaiting();
    if (&request == request_.get()) {
        returnBelow(*this);
    } else if (const auto navigation = navigationController()) {
        navigation->popToViewController(*this, true);
    }
}

// Replaces the held branch with the directory's current object of the same ID. If there is none,
// the branch was removed and the screen is left; otherwise the label and later actions use the new
// object.
void HVUIOrgStructEditController::reloadStruct() {
    if (!orgStruct_) return;
    const auto stored = HVOrganizaionManager::getInstance()->getOrganizationStructByID(orgStruct_->structID);
    if (!stored) {
        returnBelow(*this);
        return;
    }
    orgStruct_ = stored;
    structName_->setText(stored->name.value_or(""));
}

}  // namespace quenta
