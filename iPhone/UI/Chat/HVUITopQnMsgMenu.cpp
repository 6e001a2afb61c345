/*
 * Offers two menu items that both start by choosing contacts and differ only in the request type
 * given to the chooser. The menu passes itself as the chooser's delegate, and contacterSelectDone
 * reads the request type back from the chooser to decide which screen follows. The owner and its
 * navigation controller are looked up afresh at each step, and without them the step does nothing.
 */
#include "iPhone/UI/Chat/HVUITopQnMsgMenu.h"

#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"

namespace quenta {
namespace {

// The group mode of the creation screen for the chooser's request: a group reached online only,
// or a mass-send list.
constexpr int kOnlineGroupMode = 3;
constexpr int kMassSendGroupMode = 2;

}  // namespace

HVUITopQnMsgMenu::HVUITopQnMsgMenu(const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UIButton>& button)
    : HVUITopPopMenu(owner, button) {
    // The buttons belong to the menu, so their actions may call it directly.
    addMenuItem("工作群", UIImage::imageNamed("btn_qnInter.png"), [this](UIControl&) { createGroup(); });
    addMenuItem("电话会议", UIImage::imageNamed("btn_qnTele.png"), [this](UIControl&) { createAudioConference(); });
}

void HVUITopQnMsgMenu::createGroup() { pushChooser(HVUIContacterChooseViewController::createGroup); }

void HVUITopQnMsgMenu::createAudioConference() { pushChooser(HVUIContacterChooseViewController::audioConference); }

void HVUITopQnMsgMenu::pushChooser(int requestType) {
    const auto controller = owner();
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    // shared_from_this needs the menu to be held by a shared pointer, so this cannot be called
    // while the menu is being constructed.
    HVUIContacterChooseViewController::pushFor(
            *navigation, std::dynamic_pointer_cast<HVUITopQnMsgMenu>(shared_from_this()), requestType);
}

void HVUITopQnMsgMenu::contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                                           HVUIContacterChooseViewController& chooser) {
    const auto controller = owner();
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    if (chooser.requestType() == HVUIContacterChooseViewController::audioConference) {
        auto conference = std::make_shared<HVUICreateAudioConferenceViewController>();
        conference->setArrDefault(contacts);
        conference->setHidesBottomBarWhenPushed(true);
        // The chooser stays in the stack beneath the conference screen, so going back returns to
        // the selection. The group path below removes it instead.
        navigation->pushViewController(conference, true);
        return;
    }
    auto creation = std::make_shared<HVUICreateConversationGroupViewController>();
    creation->setHidesBottomBarWhenPushed(true);
    creation->setArrDefault(contacts);
    // A request type that matches neither branch leaves the group mode as the creation screen set
    // it.
    if (chooser.requestType() == HVUIContacterChooseViewController::createGroup) {
        creation->setGroupMode(kOnlineGroupMode);
    } else if (chooser.requestType() == HVUIContacterChooseViewController::massSend) {
        creation->setGroupMode(kMassSendGroupMode);
    }
    // The pop is not animated, so it does not clash with the animated push that follows, and going
    // back from the creation screen skips the chooser. The chooser and the contacts are used
    // before this point because the pop may release the chooser.
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(creation, true);
}

}  // namespace quenta
