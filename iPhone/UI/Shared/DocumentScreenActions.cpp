#include "iPhone/UI/Shared/DocumentScreenActions.h"

#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"

namespace quenta {

HVUIFileControl::Actions documentScreenActions() {
    HVUIFileControl::Actions actions;
    actions.showDocument = [](HVUIFileControl& chip) {
        const auto navigation = ScreenUtils::getCurrentNavControllor();
        if (!navigation) return;
        auto viewer = std::make_shared<WebHalvomeViewController>();
        viewer->setScalesPageToFit(true);
        viewer->setResInfo(chip.resourceInfo());
        viewer->setCaption(chip.description());
        viewer->setChangeCaption(false);
        viewer->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(viewer, true);
    };
    actions.chooseDocument = [](HVUIFileControl& chip) {
        const auto navigation = ScreenUtils::getCurrentNavControllor();
        if (!navigation) return;
        auto chooser = std::make_shared<HVUIDocumentSelectController>();
        chooser->setDelegate(std::static_pointer_cast<HVUIFileControl>(chip.shared_from_this()));
        navigation->pushViewController(chooser, true);
    };
    return actions;
}

void showMyDocumentsFrom(const std::shared_ptr<UINavigationController>& current) {
    if (current) current->popToRootViewControllerAnimated(false);
    if (const auto delegate = HalvoAppDelegate::current()) delegate->selectSysMessageTab();
    const auto documentsTab = ScreenUtils::getCurrentNavControllor();
    if (!documentsTab) return;
    auto documents = std::make_shared<HVUIMyDocumentController>();
    documents->setHidesBottomBarWhenPushed(true);
    documentsTab->pushViewController(documents, true);
}

}  // namespace quenta
