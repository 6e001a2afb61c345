/*
 * Hands this screen to the contact chooser as its delegate, then takes the answer into the member
 * list, where duplicates and people without a number drop out. The subclass redraws once after the
 * whole batch, before the chooser is popped. Without a navigation controller people are still
 * added, but nothing is pushed or popped.
 */
#include "iPhone/UI/Shared/ChosenPeopleCreation.h"

#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

void ChosenPeopleCreation::chooseContacterWay() {
    const auto navigation = navigationController();
    if (!navigation) return;
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::dynamic_pointer_cast<ContacterChooseDelegate>(shared_from_this()));
}

void ChosenPeopleCreation::contacterSelectDone(const std::vector<Contact>& contacts, UIViewController&, RequestType) {
    for (const auto& contact : contacts) addRecipient(contact);
    refreshData();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ChosenPeopleCreation::popBack() {
    if (const auto navigation = navigationController()) ScreenNavigation::current().popPastContactChooser(*navigation);
}

}  // namespace quenta
