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
#include "Core/Business/Request/HVExitQunRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/CustomUIkit/MenuButton.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"
#include "iPhone/UI/Login/NotificationFields.h"

namespace quenta {

namespace {
constexpr UIColor kBarTitle = Palette::rgb(49, 49, 49);
constexpr UIColor kDisabledTitle = Palette::rgb(178, 178, 178);
constexpr int32_t kSignedIn = 2;

std::shared_ptr<UIButton> barButton(Rect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    if (const auto normal = UIImage::imageNamed("btn_groupmembers_normal"))
        button->setBackgroundImage(normal->stretchableImageWithLeftCapWidth(30, 20), UIControl::normal);
    if (const auto pressed = UIImage::imageNamed("btn_groupmembers_press"))
        button->setBackgroundImage(pressed->stretchableImageWithLeftCapWidth(30, 20), UIControl::highlighted);
    button->setTitle(title, UIControl::normal);
    button->setTitleColor(kBarTitle, UIControl::normal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    return button;
}

std::shared_ptr<UIView> toolbarView() {
    auto bar = std::make_shared<UIView>(Rect{0, 0, 320, HVUIGroupChatDetailController::kMemberBarHeight});
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, 44});
    background->setImage(UIImage::imageNamed("toolbar_member_bg"));
    bar->addSubview(background);
    return bar;
}
}  // namespace

bool HVUIGroupChatDetailController::isSignedIn() const { return HVSettings::getInstance()->sysStatus() == kSignedIn; }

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
    const auto act = [this, weak](UIButton& button, void (HVUIGroupChatDetailController::*action)(), unsigned events) {
        button.addTarget(
            this,
            [weak, action](UIControl&) {
                if (auto screen = weak.lock()) ((*screen).*action)();
            },
            events);
    };
    const Size size = view()->bounds().size;
    memberToolbarView_ = std::make_shared<UIView>(Rect{0, size.height - kMemberBarHeight, 320, kMemberBarHeight});
    memberToolbarView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    memberToolbarView_->setHidden(true);

    memberToolbar_ = toolbarView();
    auto remove = barButton(Rect{0, 0, 80, 39}, "移除成员");
    remove->setTitle("完成移除", UIControl::selected);
    remove->addTarget(
        this,
        [weak](UIControl& sender) {
            if (auto screen = weak.lock()) screen->editGroupMembers(static_cast<UIButton&>(sender));
        },
        UIControl::touchUpInside);
    memberToolbar_->addSubview(remove);
    auto add = barButton(Rect{80, 0, 80, 39}, "添加成员");
    act(*add, &HVUIGroupChatDetailController::addGroupMembers, UIControl::touchUpInside);
    memberToolbar_->addSubview(add);
    auto create = barButton(Rect{160, 0, 80, 39}, "新建群");
    create->setTitleColor(kDisabledTitle, UIControl::disabled);
    create->setEnabled(msgGroup_ && (msgGroup_->privacyFlag.value_or(0) == 0 || msgGroup_->selfIsManager));
    act(*create, &HVUIGroupChatDetailController::createGroupBtnTapped, UIControl::touchUpInside);
    memberToolbar_->addSubview(create);
    const bool creator = isCreator();
    auto leave = barButton(Rect{240, 0, 81, 39}, creator ? "解散群" : "退出群");
    leave->setTitleColor(kDisabledTitle, UIControl::disabled);
    if (creator) {
        leave->setEnabled(!msgGroup_ || msgGroup_->accountType.value_or(0) != 1);
        act(*leave, &HVUIGroupChatDetailController::dismissGroup, UIControl::touchDown);
    } else {
        act(*leave, &HVUIGroupChatDetailController::exitGroup, UIControl::touchDown);
    }
    memberToolbar_->addSubview(leave);
    memberToolbarView_->addSubview(memberToolbar_);

    createGroupToolbar_ = toolbarView();
    auto ok = barButton(Rect{0, 0, 160, 39}, "确定");
    act(*ok, &HVUIGroupChatDetailController::createGroupBtnOkTapped, UIControl::touchUpInside);
    createGroupToolbar_->addSubview(ok);
    auto cancel = barButton(Rect{160, 0, 161, 39}, "取消");
    act(*cancel, &HVUIGroupChatDetailController::createGroupBtnCancelTapped, UIControl::touchUpInside);
    createGroupToolbar_->addSubview(cancel);
    createGroupToolbar_->setHidden(true);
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
    auto chooser = std::make_shared<HVUIContacterChooseViewController>();
    chooser->setDelegate(std::static_pointer_cast<ContacterChooseDelegate>(self()));
    pushHidingTabBar(chooser);
}

void HVUIGroupChatDetailController::contacterSelectDone(
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
    HVUIContacterChooseViewController& chooser) {
    auto panel = std::make_shared<UIImageView>(Rect{100, 120, 120, 120});
    panel->setImage(UIImage::imageNamed("wattingBG.png"));
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::whiteLarge);
    spinner->setFrame(Rect{40, 25, 40, 40});
    spinner->startAnimating();
    panel->addSubview(spinner);
    auto label = std::make_shared<UILabel>(Rect{0, 80, 120, 20});
    label->setBackgroundColor(std::nullopt);
    label->setTextColor(UIColor::white(1));
    label->setTextAlignment(UITextAlignment::center);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setText("增加成员...");
    panel->addSubview(label);

    std::vector<std::shared_ptr<HVModelMessageGroupMember>> members;
    for (const auto& contact : contacts) {
        const auto member = contact ? contact->groupMember() : nullptr;
        if (!member) continue;
        auto copy = std::make_shared<HVModelMessageGroupMember>(*member);
        copy->setGroupID(std::nullopt);
        copy->setSequence(std::nullopt);
        copy->setRoleCode(std::nullopt);
        members.push_back(copy);
    }
    const auto open = HVMessageGroupBuzManager().getCurrentMsgGroup();
    request_ =
        std::make_shared<HVAddQunMembersRequest>(members, open ? open->msgGroupID.value_or(0) : 0, requestDelegate_);
    progressPanel_ = panel;
    chooser.view()->addSubview(panel);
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

void HVUIGroupChatDetailController::selectGroupMember(UIButton& button) {
    const auto& members = memberTableView_->membersMuArray();
    const int index = button.tag();
    if (index < 0 || index >= static_cast<int>(members.size())) return;
    auto& chosen = memberTableView_->selectedMemberSet();
    if (button.isSelected())
        chosen.erase(members[static_cast<size_t>(index)]);
    else
        chosen.insert(members[static_cast<size_t>(index)]);
    button.setSelected(!button.isSelected());
}

void HVUIGroupChatDetailController::createGroupBtnOkTapped() {
    const auto& chosen = memberTableView_->selectedMemberSet();
    if (chosen.empty()) {
        ModalAlert::say(kChooseMembers);
        return;
    }
    const std::string self = HVSettings::getInstance()->loginMobileNumber();
    std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts;
    // The group's order, so that the new group's members come as listed here.
    for (const auto& member : memberTableView_->membersMuArray())
        if (chosen.contains(member) && member->loginName() != self)
            contacts.push_back(HVModelUniversalContacter::initWithGroupMember(member));
    auto creation = std::make_shared<HVUICreateConversationGroupViewController>();
    creation->setArrDefault(std::move(contacts));
    pushHidingTabBar(creation);
}

void HVUIGroupChatDetailController::createGroupBtnCancelTapped() {
    createGroupToolbar_->setHidden(true);
    memberToolbar_->setHidden(false);
    memberTableView_->selectedMemberSet().clear();
    memberTableView_->refreshData();
}

void HVUIGroupChatDetailController::confirmLeaving(const char* question, void (*leave)(int64_t groupId)) {
    if (!isSignedIn()) {
        ModalAlert::say(kOfflineAction);
        return;
    }
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    UIBlockAlertView::ask(question, [weak, leave](bool yes) {
        const auto screen = weak.lock();
        if (!screen || !yes) return;
        screen->exitMyselfActionFired_ = true;
        leave(screen->msgGroup_->msgGroupID.value_or(0));
    });
}

void HVUIGroupChatDetailController::dismissGroup() {
    confirmLeaving(kDismissQuestion, [](int64_t groupId) { QunManager().dismissConverGroup(groupId); });
}

void HVUIGroupChatDetailController::exitGroup() {
    // The request shows its own failure; its success deletes the group, which announces the exit.
    confirmLeaving(kExitQuestion,
                   [](int64_t groupId) { std::make_shared<HVExitQunRequest>(groupId, nullptr)->startAsyn(); });
}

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
    auto settings = std::make_shared<HVUIGroupSettingsController>();
    settings->setMsgGroup(msgGroup_);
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
    if (exitMyselfActionFired_) {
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
    if (exitMyselfActionFired_) {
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
