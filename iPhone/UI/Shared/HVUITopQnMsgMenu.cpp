/*
 * Fills a popup menu with two entries that differ only in the request type they carry.
 * pushChooser() hands the type to the contact chooser with the menu as its delegate, and it comes
 * back in contacterSelectDone(), where it decides which creation screen follows. Each step asks
 * for the owner and its navigation controller anew and does nothing when either is gone.
 */
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"

#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {
HVUITopQnMsgMenu::HVUITopQnMsgMenu(const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UIButton>& button)
    : HVUITopPopMenu(owner, button) {
    // The buttons belong to the menu, so their actions may call it directly.
    addMenuItem("工作群", UIImage::imageNamed("btn_qnInter.png"), [this](UIControl&) { createGroup(); });
    addMenuItem("电话会议", UIImage::imageNamed("btn_qnTele.png"), [this](UIControl&) { createAudioConference(); });
}

void HVUITopQnMsgMenu::createGroup() { pushChooser(ContacterChooseDelegate::createGroup); }

void HVUITopQnMsgMenu::createAudioConference() { pushChooser(ContacterChooseDelegate::audioConference); }

void HVUITopQnMsgMenu::pushChooser(RequestType requestType) {
    const auto controller = owner();
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    // The cast leads from the base class's pointer to the menu's own type, which is also the
    // chooser's delegate.
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::dynamic_pointer_cast<HVUITopQnMsgMenu>(shared_from_this()), requestType);
}

void HVUITopQnMsgMenu::contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                                           UIViewController&, RequestType request) {
    const auto controller = owner();
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    if (request == ContacterChooseDelegate::audioConference) {
        auto conference = ScreenNavigation::current().conferenceCreation(contacts, GroupId());
        if (!conference) return;
        conference->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(conference, true);
        return;
    }
    auto creation = ScreenNavigation::current().groupCreation(contacts, groupModeFor(request));
    if (!creation) return;
    creation->setHidesBottomBarWhenPushed(true);
    // Taken off only now, so the chooser stays when no creation screen was made; without
    // animation, so just the push is seen.
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(creation, true);
}

}  // namespace quenta
