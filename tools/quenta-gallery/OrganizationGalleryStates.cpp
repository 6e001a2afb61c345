/*
 * Builds the windows for the department tab's directory views, member card and kept members list.
 * A small host controller stands in for the tab's root and creates either the browser or the tree
 * when its view loads, so the states push the host first and only then reach into the view it
 * made. Searching, unfolding a row and similar steps are then driven through that view or through
 * the shared HVOrganizaionManager. The push helper prepares the directory, but states that look up
 * a member before pushing prepare it themselves.
 */
#include <string>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"
#include "iPhone/UI/Shared/ContacterView.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The department tab's root as it hosts one directory view.
class DirectoryHost : public UIViewController, public HVUIContactListController, public ChooseViewController {
public:
    // Mode 0 selects the browser. Any other value selects the tree and is passed on to it as its
    // mode.
    explicit DirectoryHost(int treeMode) : treeMode_(treeMode) {}
    // Until this has run, browser and tree are both null, so callers push the host before using
    // either of them.
    void viewDidLoad() override {
        if (treeMode_ == 0) {
            // shared_from_this needs the host to be owned by a shared_ptr already, which is why
            // the states create it with make_shared.
            browser = HVUIOrganizationContacterNewTableView::create(view()->bounds(), HVOrganizationBuzManager::getHomeBranch()->structID,
                                                                   std::static_pointer_cast<UIViewController>(shared_from_this()));
            view()->addSubview(browser);
            browser->onViewWillAppear();
            return;
        }
        // Mode 2 gives the tree organisation 7 and the title 组织架构. Other nonzero modes give it no
        // organisation and the title 选择联系人.
        tree = HVUIOrganizationContacterTableView::create(view()->bounds(), treeMode_ == 2 ? Number(7) : std::nullopt, treeMode_,
                                                          std::static_pointer_cast<UIViewController>(shared_from_this()));
        view()->addSubview(tree);
        // The manager is told which tree is current by its bare address, and this comes before the
        // reload so that the reload runs with this tree as the current one.
        HVOrganizaionManager::getInstance()->setCurrentDisplayView(static_cast<const void*>(tree.get()));
        tree->reloadDataAndRefreshTableView();
        navigationItem().setTitle(treeMode_ == 2 ? "组织架构" : "选择联系人");
    }
    void updateViewTitle(const ContacterView& shown) override { navigationItem().setTitle(shown.nameOfContacterView()); }
    // The host displays no count of selected people, so there is nothing to refresh.
    void updateSelectedCount() override {}

    // At most one of these two is set, chosen by treeMode_ when the view loads.
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser;
    std::shared_ptr<HVUIOrganizationContacterTableView> tree;

private:
    int treeMode_;
};

std::shared_ptr<UIWindow> pushedOrganizationScreen(const std::shared_ptr<UIViewController>& screen) {
    prepareGalleryDirectory();
    return pushedInMainWindow(MainTab::department, screen);
}

// The browser's search with the text typed, dimmed while typing or with its results once searched.
std::shared_ptr<UIWindow> browserSearching(const char* text, bool searched) {
    auto host = std::make_shared<DirectoryHost>(0);
    auto window = pushedOrganizationScreen(host);
    // The browser exists only because the push above has loaded the host's view. Taking the search
    // bar any earlier would dereference a null pointer.
    const auto& bar = host->browser->topSearchBar();
    bar->becomeFirstResponder();
    bar->searchField()->insertText(text);
    // Skipping the click leaves the text typed but not submitted: "李" with false gives the typing
    // state, and with true the searched one.
    if (searched) host->browser->topSearch()->searchButtonClicked();
    // Work queued by typing or searching is run now, so that the window is up to date when it is
    // drawn.
    RunLoop::main().runPending();
    return window;
}

// The member is looked up at once, so the caller must have prepared the directory; the push helper
// would do so too late.
std::shared_ptr<HVUIOrgMemberDetailInfoController> organizationMemberCard(int64_t memberId) {
    auto shown = std::make_shared<HVUIOrgMemberDetailInfoController>();
    shown->setMember(HVOrganizationBuzManager::getOrganizationMemberByID(memberId));
    return shown;
}

const GalleryRegistration organizationRegistration("Organization", [] {
    return std::vector<GalleryState>{
        {"org-browser-home", [] { return pushedOrganizationScreen(std::make_shared<DirectoryHost>(0)); }},
        {"org-browser-search", [] { return browserSearching("李", true); }},
        {"org-browser-search-typing", [] { return browserSearching("李", false); }},
        {"org-browser-search-no-hit", [] { return browserSearching("无此人", true); }},
        {"org-member-card",
         [] {
             prepareGalleryDirectory();
             return pushedOrganizationScreen(organizationMemberCard(101));
         }},
        {"org-kept-members",
         [] {
             prepareGalleryDirectory();
             const auto kept = HVOrganizationBuzManager::getOrganizationMemberByID(120);
             // Member 120 is kept only if a check by mobile number says it is not kept yet, so
             // building the state again does not keep it twice. A member without a number is
             // checked with empty text.
             if (!HVOrganizationBuzManager::isMemberKeeped(kept->mobile().value_or(""))) HVOrganizationBuzManager::keep(kept, true, {});
             return pushedOrganizationScreen(std::make_shared<HVUIOrgMemberKeepedViewController>());
         }},
        {"org-tree-select",
         [] {
             auto host = std::make_shared<DirectoryHost>(HVUIOrganizationContacterTableView::kSelectMode);
             auto window = pushedOrganizationScreen(host);
             // Unfolding goes through the manager, after the push has made this host's tree the
             // current view. The reload then brings the changed rows into the table.
             HVOrganizaionManager::getInstance()->unfoldTheStructAtRow(0);
             host->tree->reloadData();
             return window;
         }},
        {"org-tree-edit", [] { return pushedOrganizationScreen(std::make_shared<DirectoryHost>(HVUIOrganizationContacterTableView::kEditMode)); }},
    };
});

}  // namespace
}  // namespace quenta
