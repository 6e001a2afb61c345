/*
 * Builds the organisation views that contact screens host and hands them back behind types that
 * hide the concrete table. The browser comes with two callbacks through which its host can still
 * steer it.
 */
#include "iPhone/UI/Contacts/HVOrganizationSources.h"

#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"

namespace quenta::HVOrganizationSources {

HostedView makeBrowser(Rect frame, const Number& structId, const std::shared_ptr<UIViewController>& owner) {
    auto browser = HVUIOrganizationContacterNewTableView::create(frame, structId, owner);
    // The callbacks hold the browser weakly, so a copy kept in a notification observer does not
    // prolong its life and does nothing once it is gone.
    std::weak_ptr<HVUIOrganizationContacterNewTableView> weak = browser;
    return {browser, browser, [weak](double offset) {
                if (const auto view = weak.lock()) view->setSearchModeOffset(offset);
            },
            [weak] {
                if (const auto view = weak.lock()) view->homeBranchDownloaded();
            }};
}

std::shared_ptr<ChooseContacterView> makeChooseSource(Rect frame, const std::shared_ptr<UIViewController>& owner) {
    auto tree = HVUIOrganizationContacterTableView::initWithFrame(frame, owner, true);
    tree->setSearchModeOffset(-44);
    return tree;
}

}  // namespace quenta::HVOrganizationSources
