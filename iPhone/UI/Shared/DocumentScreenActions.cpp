#include "iPhone/UI/Shared/DocumentScreenActions.h"

#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

HVUIFileControl::Actions documentScreenActions() {
    HVUIFileControl::Actions actions;
    actions.showDocument = [](HVUIFileControl& chip) {
        const auto navigation = ScreenUtils::getCurrentNavControllor();
        if (!navigation) return;
        auto viewer = ScreenNavigation::documentViewer(chip.resourceInfo(), chip.description());
        viewer->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(viewer, true);
    };
    actions.chooseDocument = [](HVUIFileControl& chip) {
        const auto navigation = ScreenUtils::getCurrentNavControllor();
        if (!navigation) return;
        auto chooser = ScreenNavigation::documentChooser(std::static_pointer_cast<HVUIFileControl>(chip.shared_from_this()));
        navigation->pushViewController(chooser, true);
    };
    return actions;
}

void showMyDocumentsFrom(const std::shared_ptr<UINavigationController>& current) {
    if (current) current->popToRootViewControllerAnimated(false);
    if (const auto delegate = HalvoAppDelegate::current()) delegate->selectSysMessageTab();
    const auto documentsTab = ScreenUtils::getCurrentNavControllor();
    if (!documentsTab) return;
    auto documents = ScreenNavigation::myDocuments();
    documents->setHidesBottomBarWhenPushed(true);
    documentsTab->pushViewController(documents, true);
}

}  // namespace quenta
