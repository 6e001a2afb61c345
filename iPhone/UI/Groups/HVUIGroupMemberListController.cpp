#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVAddQunMembersRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/GroupMemberBars.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Shared/NotificationFields.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr double kSearchShift = 44;
constexpr double kWaitingSide = 120;
using GroupMemberBars::kBarHeight;
}  // namespace

HVUIGroupMemberListController::HVUIGroupMemberListController() = default;

HVUIGroupMemberListController::~HVUIGroupMemberListController() {
    HVNotificationCenter::removeObserver(this);
    if (memberTableView_) HVNotificationCenter::removeObserver(memberTableView_.get());
    if (waitingView_) waitingView_->removeFromSuperview();
    if (request_) request_->setDelegate(nullptr);
}

std::shared_ptr<HVUIGroupMemberListController> HVUIGroupMemberListController::self() {
    return std::static_pointer_cast<HVUIGroupMemberListController>(shared_from_this());
}

void HVUIGroupMemberListController::viewDidLoad() {
    setTitle(kTitle);
    const Size size = view()->bounds().size;
    memberTableView_ = std::make_shared<HVUIGroupMemberListTableView>(
        Rect{0, 0, size.width, size.height - kBarHeight}, std::static_pointer_cast<HVUIGroupMemberListDelegate>(self()));
    memberTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    memberTableView_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    memberTableView_->setBackgroundColor(UIColor::white(1));
    view()->addSubview(memberTableView_);
    std::weak_ptr<HVUIGroupMemberListTableView> list = memberTableView_;
    HVNotificationCenter::addObserver(
        memberTableView_.get(),
        [list](const Notification& notification) {
            if (const auto members = list.lock()) members->refreshMember(notification);
        },
        HVMessageGroupBuzManager::kMsgGroupMember);

    buildBars();

    waitingView_ = std::make_shared<HVWaitingView>(
        Rect{(size.width - kWaitingSide) / 2, (size.height - kWaitingSide) / 2, kWaitingSide, kWaitingSide});
    waitingView_->setProgressHidden(true);
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    observeNotifications();
    memberTableView_->reloadData();
}

void HVUIGroupMemberListController::buildBars() {
    std::weak_ptr<HVUIGroupMemberListController> weak = self();
    auto bars = GroupMemberBars::makeBars(msgGroup_.get(), GroupMemberBars::actionsOf(weak), this);
    memberToolbar_ = bars.memberBar;
    createGroupToolbar_ = bars.selectionBar;
    const Size size = view()->bounds().size;
    memberToolbarView_ = std::make_shared<UIView>(Rect{0, size.height - kBarHeight, size.width, kBarHeight});
    memberToolbarView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    memberToolbarView_->addSubview(memberToolbar_);
    memberToolbarView_->addSubview(createGroupToolbar_);
    view()->addSubview(memberToolbarView_);

    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    requestDelegate_->onRequestResponse = [weak](HVRequest&) {
        if (const auto screen = weak.lock()) screen->onAdded();
    };
    requestDelegate_->onRequestError = [weak](HVRequest& request) {
        if (const auto screen = weak.lock()) screen->onAddFailed(request);
    };
}

void HVUIGroupMemberListController::observeNotifications() {
    using Handler = void (HVUIGroupMemberListController::*)(const Notification&);
    // The work runs on the main thread, and only while the screen is still there.
    const auto on = [this](const char* name, Handler handler) {
        HVNotificationCenter::addObserver(
            this,
            [this, handler](const Notification& notification) {
                std::weak_ptr<UIViewController> weak = weak_from_this();
                const auto copy = notification.clone();
                HVNotificationCenter::performBlockOnMainThead([weak, handler, copy] {
                    if (const auto screen = std::static_pointer_cast<HVUIGroupMemberListController>(weak.lock()))
                        ((*screen).*handler)(*copy);
                });
            },
            name);
    };
    on(HVMessageGroupBuzManager::kMsgGroupDismiss, &HVUIGroupMemberListController::dismissGroupResp);
    on(HVMessageGroupBuzManager::kMsgGroupExit, &HVUIGroupMemberListController::exitGroupResp);
    on(QunManager::kRemoveMember, &HVUIGroupMemberListController::removeMemberResponds);
}

// The member table's owner ----------------------------------------------------------------------

void HVUIGroupMemberListController::startWaiting() {
    if (!waitingView_->superview()) view()->addSubview(waitingView_);
    waitingView_->start();
}

void HVUIGroupMemberListController::stopWaiting() { waitingView_->stop(); }

bool HVUIGroupMemberListController::isMultipleSelectMode() const {
    return createGroupToolbar_ && !createGroupToolbar_->isHidden();
}

void HVUIGroupMemberListController::selectGroupMember(UIButton& button) { memberTableView_->toggleChoice(button); }

void HVUIGroupMemberListController::enterSearchMode() {
    memberToolbarView_->setTransform(AffineTransform::translation(0, kSearchShift));
}

void HVUIGroupMemberListController::exitSearchMode() { memberToolbarView_->setTransform(AffineTransform::identity()); }

// The bar ---------------------------------------------------------------------------------------

void HVUIGroupMemberListController::editGroupMembers(UIButton& button) {
    if (!msgGroup_ || !GroupMemberRules::mayChangeMembers(*msgGroup_)) {
        ModalAlert::say(kManagersOnlyText);
        return;
    }
    memberTableView_->setMembersEdit(!memberTableView_->membersEditing());
    button.setSelected(memberTableView_->membersEditing());
}

void HVUIGroupMemberListController::addGroupMembers() {
    if (!msgGroup_ || !GroupMemberRules::mayChangeMembers(*msgGroup_)) {
        ModalAlert::say(kManagersOnlyText);
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    ScreenNavigation::pushContactChooser(*navigation, std::static_pointer_cast<ContacterChooseDelegate>(self()));
}

void HVUIGroupMemberListController::contacterSelectDone(
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts, HVUIContacterChooseViewController& chooser) {
    const auto members = GroupMemberRules::membersToAdd(contacts, memberTableView_->arrOrgMember(),
                                                        HVSettings::getInstance()->loginMobileNumber());
    // Nobody new: nothing to ask the service.
    if (members.empty()) {
        onAdded();
        return;
    }
    if (request_) request_->setDelegate(nullptr);
    const auto open = HVMessageGroupBuzManager().getCurrentMsgGroup();
    request_ =
        std::make_shared<HVAddQunMembersRequest>(members, open ? open->msgGroupID.value_or(0) : 0, requestDelegate_);
    if (progressPanel_) progressPanel_->removeFromSuperview();
    progressPanel_ = GroupMemberBars::addingPanel();
    ScreenNavigation::contactChooserScreen(chooser).view()->addSubview(progressPanel_);
    request_->startAsyn();
}

// The list refreshes itself with the member notification that follows the stored members.
void HVUIGroupMemberListController::onAdded() {
    if (progressPanel_) progressPanel_->removeFromSuperview();
    progressPanel_.reset();
    if (const auto navigation = navigationController();
        navigation && navigation->topViewController().get() != this) {
        navigation->popViewControllerAnimated(true);
    }
}

void HVUIGroupMemberListController::onAddFailed(HVRequest& request) {
    if (progressPanel_) progressPanel_->removeFromSuperview();
    progressPanel_.reset();
    ModalAlert::say(request.stateDesc());
}

void HVUIGroupMemberListController::createGroupBtnTapped() {
    createGroupToolbar_->setHidden(false);
    memberToolbar_->setHidden(true);
    memberTableView_->refreshData();
}

void HVUIGroupMemberListController::createGroupBtnOkTapped() {
    const auto& chosen = memberTableView_->selectedMemberSet();
    if (chosen.empty()) {
        ModalAlert::say(kChooseMembersText);
        return;
    }
    auto creation = std::make_shared<HVUICreateConversationGroupViewController>();
    creation->setArrDefault(memberTableView_->chosenForNewGroup());
    creation->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(creation, true);
}

void HVUIGroupMemberListController::createGroupBtnCancelTapped() {
    createGroupToolbar_->setHidden(true);
    memberToolbar_->setHidden(false);
    memberTableView_->selectedMemberSet().clear();
    memberTableView_->refreshData();
}

void HVUIGroupMemberListController::dismissGroup() { leaving_.ask(GroupLeaving::Way::dismiss, msgGroup_); }

void HVUIGroupMemberListController::exitGroup() { leaving_.ask(GroupLeaving::Way::exit, msgGroup_); }

// Group events ----------------------------------------------------------------------------------

bool HVUIGroupMemberListController::isOwnGroup(const Notification& notification) const {
    const auto group = notificationField<int64_t>(notification, "groupid");
    return group && msgGroup_ && msgGroup_->msgGroupID && *group == *msgGroup_->msgGroupID;
}

void HVUIGroupMemberListController::showGroupEventAlert(const char* text) {
    if (presentedViewController()) dismissViewControllerAnimated(false);
    if (alertView_) {
        alertView_->setDelegate({});
        alertView_->dismiss();
    }
    alertView_ = std::make_shared<UIAlertView>("提示", text, std::static_pointer_cast<UIAlertViewDelegate>(self()),
                                               std::nullopt, std::vector<std::string>{"确定"});
    alertView_->show();
}

void HVUIGroupMemberListController::alertView(UIAlertView&, int32_t) { backToRootViewController(); }

// Announcements of other groups are left alone, also by the branches that only close what the
// screen presents.
void HVUIGroupMemberListController::dismissGroupResp(const Notification& notification) {
    if (!isOwnGroup(notification)) return;
    const auto outcome = Outcome::from(notification);
    const bool succeeded = outcome && outcome->succeeded();
    if (leaving_.byUser()) {
        if (succeeded)
            backToRootViewController();
        else if (outcome && outcome->desc)
            ModalAlert::say(*outcome->desc);
        return;
    }
    if (succeeded)
        showGroupEventAlert(kDismissedText);
    else if (presentedViewController())
        dismissViewControllerAnimated(false);
}

void HVUIGroupMemberListController::exitGroupResp(const Notification& notification) {
    if (!isOwnGroup(notification)) return;
    const auto outcome = Outcome::from(notification);
    if (leaving_.byUser()) {
        if (outcome && outcome->succeeded())
            backToRootViewController();
        else
            ModalAlert::say(outcome ? outcome->text() : "");
        return;
    }
    showGroupEventAlert(kRemovedText);
}

void HVUIGroupMemberListController::removeMemberResponds(const Notification& notification) {
    if (!isOwnGroup(notification)) return;
    stopWaiting();
    if (const auto outcome = Outcome::from(notification); !outcome || !outcome->succeeded())
        ModalAlert::say(outcome ? outcome->text() : "");
}

void HVUIGroupMemberListController::backToRootViewController() {
    const auto navigation = navigationController();
    if (navigation && !ScreenNavigation::popBackToConversationList(*navigation)) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
