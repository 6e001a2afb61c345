/*
 * Makes the organisation views and hides from callers whether the directory's store is open yet.
 * The contacts tree and the choosing tree are made directly when it is; otherwise a waiting view
 * is returned in their place. The waiting contacts tree calls makeContactsTree again after the
 * store opens, which then takes the direct path.
 */
#include "iPhone/UI/Frame/FrameOrganizationSources.h"

#include "iPhone/UI/Frame/ChooseSourceAwaitingDirectory.h"
#include "iPhone/UI/Frame/ContactsTreeAwaitingDirectory.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "Core/Business/HVOrganizaionManager.h"

namespace quenta {

HVOrganizationSources::HostedView FrameOrganizationSources::makeBrowser(
    Rect frame, const Number& structId, const std::shared_ptr<UIViewController>& owner) {
    auto browser = HVUIOrganizationContacterNewTableView::create(frame, structId, owner);
    // The returned functions hold the browser weakly: they do not prolong its life, and calling
    // them after it is gone does nothing.
    std::weak_ptr<HVUIOrganizationContacterNewTableView> weak = browser;
    return {browser, browser,
            [weak](double offset) {
                if (const auto view = weak.lock()) view->setSearchModeOffset(offset);
            },
            [weak] {
                if (const auto view = weak.lock()) view->homeBranchDownloaded();
            }};
}

HVOrganizationSources::TreeView FrameOrganizationSources::makeContactsTree(
    Rect frame, double searchModeOffset, const std::shared_ptr<UIViewController>& owner) {
    // The waiting view gets the same frame, offset and owner, since it needs them to make the tree
    // later.
    if (!HVOrganizaionManager::ifOpen()) return ContactsTreeAwaitingDirectory::create(frame, searchModeOffset, owner);
    auto tree = HVUIOrganizationContacterTableView::create(frame, std::nullopt, 0, owner);
    tree->setSearchModeOffset(searchModeOffset);
    std::weak_ptr<HVUIOrganizationContacterTableView> weak = tree;
    return {tree, [weak] {
                const auto view = weak.lock();
                if (!view) return;
                // The manager is given a bare address, which keeps nothing alive. The tree is
                // registered as the current view before it reloads.
                HVOrganizaionManager::getInstance()->setCurrentDisplayView(static_cast<const void*>(view.get()));
                view->reloadDataAndRefreshTableView();
            }};
}

std::shared_ptr<ChooseContacterView> FrameOrganizationSources::makeChooseSource(
    Rect frame, const std::shared_ptr<UIViewController>& owner) {
    if (!HVOrganizaionManager::ifOpen()) return ChooseSourceAwaitingDirectory::create(frame, owner);
    auto tree = HVUIOrganizationContacterTableView::initWithFrame(frame, owner, true);
    tree->setSearchModeOffset(-44);
    return tree;
}

}  // namespace quenta
