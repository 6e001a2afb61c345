/*
 * Opens what the contacts roots offer besides their lists. The sheet's answer comes back through
 * the listener, which runs the callback it was made with; the two push functions need the calling
 * screen to be on a navigation stack and otherwise do nothing.
 */
#include "iPhone/UI/Contacts/ContactRootActions.h"

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/ContactEditing.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

void ContactRootActions::RegisterSheetListener::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    if (sheet.tag() != kRegisterSheetTag) return;
    // Taken down without animation before the callback runs, so a screen it opens does not meet
    // the sheet still showing.
    sheet.dismissWithClickedButtonIndex(index, false);
    if (index != sheet.cancelButtonIndex() && orgRegister_) orgRegister_();
}

void ContactRootActions::showRegisterSheet(const std::shared_ptr<UIView>& over,
                                           const std::shared_ptr<RegisterSheetListener>& listener) {
    auto sheet = std::make_shared<UIActionSheet>("", listener, "取消", std::nullopt, std::vector<std::string>{kRegisterTitle});
    sheet->setTag(kRegisterSheetTag);
    sheet->showInView(over);
}

void ContactRootActions::pushOrgRegister(UIViewController& from) {
    const auto navigation = from.navigationController();
    if (!navigation) return;
    auto screen = ScreenNavigation::current().organisationRegistration();
    if (!screen) return;
    // UIKit reads this flag at the push, so it has to be set first.
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void ContactRootActions::pushNewContact(UIViewController& from) {
    if (const auto navigation = from.navigationController()) navigation->pushViewController(ContactEditing::makeEditor(nullptr), true);
}

}  // namespace quenta
