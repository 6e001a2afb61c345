// The group administration the group conversation screen offers itself: the top menu, the member
// tab's bars, adding, removing and choosing members, dismissing and leaving, and the reactions to
// the group's events.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVAddQunMembersRequest.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/CustomUIkit/MenuButton.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/GroupMemberBars.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Shared/NotificationFields.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
}  // namespace

bool HVUIGroupChatDetailController::isSignedIn() const {
    return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline;
}

bool HVUIGroupChatDetailController::mayChangeMembers() const {
    return msgGroup_ && (msgGroup_->maintainType.value_or(0) != 1 || msgGroup_->selfIsManager);
}

bool HVUIGroupChatDetailController::isCreator() const {
    return msgGroup_ && msgGroup_->converGroupCreatorLoginName &&
           *msgGroup_->converGroupCreatorLoginName == HVSettings::getInstance()->loginMobileNumber();
}

// Member bars -----------------------------------------------------------------------------------

void HVUIGroupChatDetailController::buildMemberBars() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    auto bars = GroupMemberBars::makeBars(msgGroup_.get(), GroupMemberBars::actionsOf(weak), this);
    memberToolbar_ = bars.memberBar;
    createGroupToolbar_ = bars.selectionBar;
    const Size size = view()->bounds().size;
    memberToolbarView_ = std::make_shared<UIView>(Rect{0, size.height - kMemberBarHeight, 320, kMemberBarHeight});
    memberToolbarView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    memberToolbarView_->setHidden(true);
    memberToolbarView_->addSubview(memberToolbar_);
    memberToolbarView_->addSubview(createGroupToolbar_);
    view()->addSubview(memberToolbarView_);

    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    requestDelegate_->onRequestResponse = [weak](HVRequest& request) {
        if (auto screen = weak.lock()) screen->onRequestResponse(request);
    };
    requestDelegate_->onRequestError = [weak](HVRequest& request) {
        if (auto screen = weak.lock()) screen->onRequestError(request);
    };
}

void HVUIGroupChatDetailController::editGroupMembers(UIButton& button) {
    if (!mayChangeMembers()) {
        ModalAlert::say(kManagersOnly);
        return;
    }
    memberTableView_->setMembersEdit(!memberTableView_->membersEditing());
    button.setSelected(memberTableView_->membersEditing());
}

void HVUIGroupChatDetailController::addGroupMembers() {
    if (!mayChangeMembers()) {
        ModalAlert::say(kManagersOnly);
        return;
    }
    if (const auto navigation = navigationController())
        ScreenNavigation::pushContactChooser(*navigation, std::static_pointer_cast<ContacterChooseDelegate>(self()));
}

void HVUIGroupChatDetailController::contacterSelectDone(
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
    HVUIContacterChooseViewController& chooser) {
    const auto members = GroupMemberRules::membersToAdd(contacts, memberTableView_->arrOrgMember(),
                                                        HVSettings::getInstance()->loginMobileNumber());
    // Nobody new: nothing to ask the service.
    if (members.empty()) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    auto panel = GroupMemberBars::addingPanel();
    const auto open = HVMessageGroupBuzManager().getCurrentMsgGroup();
    request_ =
        std::make_shared<HVAddQunMembersRequest>(members, open ? open->msgGroupID.value_or(0) : 0, requestDelegate_);
    progressPanel_ = panel;
    ScreenNavigation::contactChooserScreen(chooser).view()->addSubview(panel);
    request_->startAsyn();
}

void HVUIGroupChatDetailController::createGroupBtnTapped() {
    createGroupToolbar_->setHidden(false);
    memberToolbar_->setHidden(true);
    memberTableView_->refreshData();
}

bool HVUIGroupChatDetailController::isMultipleSelectMode() const {
    return createGroupToolbar_ && !createGroupToolbar_->isHidden();
}

void HVUIGroupChatDetailController::selectGroupMember(UIButton& button) { memberTableView_->toggleChoice(button); }

void HVUIGroupChatDetailController::createGroupBtnOkTapped() {
    const auto& chosen = memberTableView_->selectedMemberSet();
    if (chosen.empty()) {
        ModalAlert::say(kChooseMembers);
        return;
    }
    auto creation = ScreenNavigation::groupCreation(memberTableView_->chosenForNewGroup());
    pushHidingTabBar(creation);
}

void HVUIGroupChatDetailController::createGroupBtnCancelTapped() {
    createGroupToolbar_->setHidden(true);
    memberToolbar_->setHidden(false);
    memberTableView_->selectedMemberSet().clear();
    memberTableView_->refreshData();
}

void HVUIGroupChatDetailController::dismissGroup() { leaving_.ask(GroupLeaving::Way::dismiss, msgGroup_); }

void HVUIGroupChatDetailController::exitGroup() { leaving_.ask(GroupLeaving::Way::exit, msgGroup_); }

void HVUIGroupChatDetailController::enterSearchMode() {
    showToolbarView(false);
    memberToolbarView_->setTransform(AffineTransform::translation(0, kToolbarHeight));
}

void HVUIGroupChatDetailController::exitSearchMode() {
    showToolbarView(true);
    memberToolbarView_->setTransform(AffineTransform::identity());
}

// Top menu --------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::selectTopMenuBottom() { showTopMenu(!btnShowMenu_->isSelected()); }

void HVUIGroupChatDetailController::showTopMenu(bool show) {
    const bool shown = topMenuView_ && topMenuView_->isSelfShow();
    if (show != shown) {
        if (!topMenuView_) createTopMenu();
        topMenuView_->toggleMenu();
    }
    btnShowMenu_->setSelected(topMenuView_ && topMenuView_->isSelfShow());
    if (!topMenuView_ || !topMenuView_->isSelfShow() || topMenuView_->menuButtons().empty()) return;
    const auto own = HVMessageGroupBuzManager().getMemberByMobile(HVSettings::getInstance()->loginMobileNumber());
    topMenuView_->menuButtons().front()->setSelected(own && own->forbidSmsDown().value_or(0) == 1);
}

void HVUIGroupChatDetailController::createTopMenu() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    topMenuView_ = std::make_shared<HVUITopPopMenu>(shared_from_this(), btnShowMenu_);
    topMenuView_->addMenuItem("静音", "解除静音", UIImage::imageNamed("btn_qnMute_hold.png"),
                              UIImage::imageNamed("btn_qnMute.png"), [weak](UIControl& sender) {
                                  if (auto screen = weak.lock()) screen->muteGroup(static_cast<UIButton&>(sender));
                              });
    if (HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference)) {
        topMenuView_->addMenuItem("电话会议", UIImage::imageNamed("btn_qnTele.png"), [weak](UIControl&) {
            if (auto screen = weak.lock()) screen->createAudioConference();
        });
    }
    topMenuView_->addMenuItem("设置", UIImage::imageNamed("btn_qnInstall.png"), [weak](UIControl&) {
        if (auto screen = weak.lock()) screen->groupManagement();
    });
}

void HVUIGroupChatDetailController::muteGroup(UIButton& item) {
    if (!isSignedIn()) {
        ModalAlert::say(kOfflineAction);
        return;
    }
    item.setSelected(!item.isSelected());
    QunManager().updateDataMuteConverGroup(msgGroup_->msgGroupID.value_or(0), item.isSelected() ? 1 : 0);
}

void HVUIGroupChatDetailController::groupManagement() {
    closeKeyboard();
    auto settings = ScreenNavigation::groupSettings(msgGroup_);
    pushHidingTabBar(settings);
}

// Requests and group events ---------------------------------------------------------------------

void HVUIGroupChatDetailController::onRequestResponse(HVRequest& request) {
    if (&request == request_.get()) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    } else if (&request == conferenceRequest_.get()) {
        conferenceFound(*conferenceRequest_);
    } else if (dynamic_cast<HVDeleteQunMessagesRequest*>(&request)) {
        stopWaiting();
    }
}

void HVUIGroupChatDetailController::onRequestError(HVRequest& request) {
    if (&request == request_.get() && progressPanel_) {
        progressPanel_->removeFromSuperview();
        progressPanel_.reset();
    } else if (dynamic_cast<HVDeleteQunMessagesRequest*>(&request)) {
        stopWaiting();
    }
    ModalAlert::say(request.stateDesc());
}

void HVUIGroupChatDetailController::showGroupEventAlert(const std::string& text) {
    if (presentedViewController()) dismissViewControllerAnimated(false);
    if (alertView_) {
        alertView_->setDelegate({});
        alertView_->dismiss();
    }
    alertView_ = std::make_shared<UIAlertView>("提示", text, std::static_pointer_cast<UIAlertViewDelegate>(self()),
                                               std::nullopt, std::vector<std::string>{"确定"});
    alertView_->setTag(kGroupEventAlertTag);
    alertView_->show();
}

void HVUIGroupChatDetailController::alertView(UIAlertView& alert, int32_t) {
    if (alert.tag() == kGroupEventAlertTag) backToRootViewController();
}

void HVUIGroupChatDetailController::dismissGroupResp(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    const bool succeeded = outcome && outcome->succeeded();
    const auto group = notificationField<int64_t>(notification, "groupid");
    // The open group, and this screen's: a screen still on its way out keeps quiet.
    const bool open = group && HVMessageGroupBuzManager().isCurrentGroup(*group) && isOwnGroup(notification);
    if (leaving_.byUser()) {
        if (succeeded && open)
            backToRootViewController();
        else if (!succeeded && outcome && outcome->desc)
            ModalAlert::say(*outcome->desc);
        return;
    }
    if (succeeded && open)
        showGroupEventAlert(kDismissedText);
    else if (presentedViewController())
        dismissViewControllerAnimated(false);
}

void HVUIGroupChatDetailController::exitGroupResp(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    if (leaving_.byUser()) {
        if (!outcome || !outcome->succeeded() || !isOwnGroup(notification))
            ModalAlert::say(outcome ? outcome->text() : "");
        else
            backToRootViewController();
        return;
    }
    // Announced for the open group only; a screen still on its way out keeps quiet.
    if (isOwnGroup(notification)) showGroupEventAlert(kRemovedText);
}

void HVUIGroupChatDetailController::removeMemberResponds(const Notification& notification) {
    if (!isOwnGroup(notification)) return;
    stopWaiting();
    if (const auto outcome = Outcome::from(notification); !outcome || !outcome->succeeded())
        ModalAlert::say(outcome ? outcome->text() : "");
}

}  // namespace quenta
