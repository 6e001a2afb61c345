/*
 * Connects file chips and the saved-document flow to screens that ScreenNavigation makes. The chip
 * actions build a screen and give it to the owner's opener, while showMyDocumentsFrom changes tabs
 * and pushes by itself. In both, a missing piece ends the flow quietly.
 */
#include "iPhone/UI/Shared/DocumentScreenActions.h"

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

HVUIFileControl::Actions documentScreenActions(ScreenOpener openScreen) {
    HVUIFileControl::Actions actions;
    // Each action holds its own copy of the opener, so the actions can outlive this call.
    actions.showDocument = [openScreen](HVUIFileControl& chip) {
        if (!openScreen) return;
        auto viewer = ScreenNavigation::current().documentViewer(chip.resourceInfo(), chip.description());
        if (!viewer) return;
        // Set before the opener runs, since UIKit reads this flag when the screen is pushed.
        viewer->setHidesBottomBarWhenPushed(true);
        openScreen(std::move(viewer));
    };
    actions.chooseDocument = [openScreen](HVUIFileControl& chip) {
        // The chooser gets a shared pointer to the chip, so the chip itself must be owned by a
        // shared_ptr.
        if (openScreen)
            openScreen(ScreenNavigation::current().documentChooser(
                std::static_pointer_cast<HVUIFileControl>(chip.shared_from_this())));
    };
    return actions;
}

void showMyDocumentsFrom(const std::shared_ptr<UINavigationController>& current) {
    if (!current) return;
    // Not animated, as the tab changes right after.
    current->popToRootViewControllerAnimated(false);
    if (const auto delegate = HalvoAppDelegate::current()) delegate->selectSysMessageTab();
    const auto tabs = current->tabBarController();
    // Read after the tab was selected, so this is the stack now in front, which may differ from
    // `current`.
    const auto documentsTab = tabs ? std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController()) : nullptr;
    if (!documentsTab) return;
    auto documents = ScreenNavigation::current().myDocuments();
    if (!documents) return;
    documents->setHidesBottomBarWhenPushed(true);
    documentsTab->pushViewController(documents, true);
}

}  // namespace quenta
