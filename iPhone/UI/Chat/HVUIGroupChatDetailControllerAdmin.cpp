// The group administration of the group conversation screen: the top menu and the member tab's bars,
// whose actions and the answers to the group's events the shared member management gives.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/CustomUIkit/MenuButton.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

// Connects the screen to the group's administration: the member tab's bars, the pop-up menu under
// the menu button, and the answers to its requests. The member bars are run by memberManagement_,
// so buildMemberBars has to come before selectGroupMember or the search mode calls, which use what
// it creates. The menu is built the first time it is opened, and its actions come back into the
// screen through weak pointers. Request answers reach onRequestResponse and onRequestError through
// requestDelegate_, where they are sorted by object or by type.
bool HVUIGroupChatDetailController::isSignedIn() const {
    return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline;
}

// Member bars -----------------------------------------------------------------------------------

void HVUIGroupChatDetailController::buildMemberBars() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    // The closure holds the screen weakly because the screen itself keeps memberManagement_; a
    // strong pointer here would let the two keep each other alive.
    memberManagement_ = GroupMemberManagement::make(
        {weak, std::static_pointer_cast<HVUIGroupMemberListDelegate>(self()), [weak] {
             if (const auto screen = weak.lock()) screen->backToRootViewController();
         }},
        memberTableView_);
    const Size size = view()->bounds().size;
    // The bars lie along the bottom edge: with a view 460 high and bars 44 high they would start
    // at 416. They start out hidden.
    memberToolbarView_ = memberManagement_->makeBarsView({0, size.height - kMemberBarHeight, 320, kMemberBarHeight});
    memberToolbarView_->setHidden(true);
    view()->addSubview(memberToolbarView_);

    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    // The delegate is a shared object that may outlive the screen, so both callbacks lock a weak
    // pointer first and an answer that comes too late is dropped.
    requestDelegate_->onRequestResponse = [weak](HVRequest& request) {
        if (auto screen = weak.lock()) screen->onRequestResponse(request);
    };
    requestDelegate_->onRequestError = [weak](HVRequest& request) {
        if (auto screen = weak.lock()) screen->onRequestError(request);
    };
}

bool HVUIGroupChatDetailController::isMultipleSelectMode() const {
    // Reads as false until buildMemberBars has run, so it can be asked at any stage of building
    // the screen.
    return memberManagement_ && memberManagement_->isMultipleSelectMode();
}

void HVUIGroupChatDetailController::selectGroupMember(UIButton& button) { memberManagement_->selectGroupMember(button); }

void HVUIGroupChatDetailController::enterSearchMode() {
    showToolbarView(false);
    // The bars are moved by a transform and their frame stays untouched, so exitSearchMode can put
    // them back with the identity and needs no remembered position.
    memberToolbarView_->setTransform(AffineTransform::translation(0, kToolbarHeight));
}

void HVUIGroupChatDetailController::exitSearchMode() {
    showToolbarView(true);
    memberToolbarView_->setTransform(AffineTransform::identity());
}

// Top menu --------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::selectTopMenuBottom() { showTopMenu(!btnShowMenu_->isSelected()); }

void HVUIGroupChatDetailController::showTopMenu(bool show) {
    // A menu that was never created counts as closed. showTopMenu(false), which closeKeyboard
    // calls each time, therefore creates nothing.
    const bool shown = topMenuView_ && topMenuView_->isSelfShow();
    // toggleMenu only flips the state, so it is called just when the wanted state differs from the
    // present one; without this test a second showTopMenu(true) would close the menu.
    if (show != shown) {
        if (!topMenuView_) createTopMenu();
        topMenuView_->toggleMenu();
    }
    // The button's look is read back from the menu after the toggle, so it follows what the menu
    // reports and not what was asked for.
    btnShowMenu_->setSelected(topMenuView_ && topMenuView_->isSelfShow());
    if (!topMenuView_ || !topMenuView_->isSelfShow() || topMenuView_->menuButtons().empty()) return;
    const auto own = HVMessageGroupBuzManager().getMemberByMobile(HVSettings::getInstance()->loginMobileNumber());
    // front() is the mute item because createTopMenu adds it first; keep that order. A missing
    // member record or an unset forbidSmsDown counts as 0, which shows the group as not muted.
    topMenuView_->menuButtons().front()->setSelected(own && own->forbidSmsDown().value_or(0) == 1);
}

void HVUIGroupChatDetailController::createTopMenu() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    topMenuView_ = std::make_shared<HVUITopPopMenu>(shared_from_this(), btnShowMenu_);
    topMenuView_->addMenuItem("静音", "解除静音", UIImage::imageNamed("btn_qnMute_hold.png"),
                              UIImage::imageNamed("btn_qnMute.png"), [weak](UIControl& sender) {
                                  if (auto screen = weak.lock()) screen->muteGroup(static_cast<UIButton&>(sender));
                              });
    // This item is optional, so the position of the items after it varies; only the first one can
    // be relied on by index.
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
    // Checked before the item flips, so an offline tap leaves both its look and the stored setting
    // as they were.
    if (!isSignedIn()) {
        ModalAlert::say(kOfflineAction);
        return;
    }
    item.setSelected(!item.isSelected());
    // The item has already flipped, so its new state is what gets sent: tapping an unselected item
    // sends 1, tapping it again sends 0.
    QunManager().updateDataMuteConverGroup(msgGroup_->msgGroupID.value_or(0), item.isSelected() ? 1 : 0);
}

void HVUIGroupChatDetailController::groupManagement() {
    closeKeyboard();
    auto settings = ScreenNavigation::current().groupSettings(msgGroup_);
    pushHidingTabBar(settings);
}

// Requests -------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::onRequestResponse(HVRequest& request) {
    // The conference request is recognised by identity, so an answer to an earlier request of the
    // same kind is not taken for the current one. Delete requests are recognised by type,
    // whichever object answers.
    if (&request == conferenceRequest_.get()) {
        conferenceFound(*conferenceRequest_);
    } else if (dynamic_cast<HVDeleteQunMessagesRequest*>(&request)) {
        stopWaiting();
    }
}

void HVUIGroupChatDetailController::onRequestError(HVRequest& request) {
    // The waiting state ends before the alert appears. Errors of other requests leave it alone and
    // only show their description.
    if (dynamic_cast<HVDeleteQunMessagesRequest*>(&request)) stopWaiting();
    ModalAlert::say(request.stateDesc());
}

}  // namespace quenta
