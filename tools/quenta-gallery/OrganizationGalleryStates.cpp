#include <string>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/ChooseContacterView.h"
#include "iPhone/UI/Contacts/ContacterView.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// A small directory of the gallery user: 企业 → 销售部 → 华东区 (the user's branch) and 华南区, 总经办.
void prepareDirectory() {
    prepareGalleryStore();
    static const bool prepared = [] {
        const std::string self = HVSettings::getInstance()->loginMobileNumber();
        HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
            db.executeUpdate("insert into organization(org_id, name) values (7, '企业')");
            const auto branch = [&](int64_t id, int64_t parent, const char* name, int64_t seq) {
                db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, seq) values (?, ?, 7, ?, 0, ?)",
                                 id, parent, name, seq);
            };
            const auto member = [&](int64_t id, int64_t parent, const std::string& name, const std::string& mobile,
                                    const char* position, int64_t registered) {
                db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id, seq) "
                                 "values (?, ?, 7, ?, 1, ?, ?)",
                                 id, parent, name, id, id);
                db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile, position, registered) "
                                 "values (?, 7, ?, ?, ?, ?)",
                                 id, name, mobile, position, registered);
            };
            branch(1, 0, "企业", 0);
            branch(2, 1, "销售部", 1);
            branch(3, 2, "华东区", 1);
            branch(4, 2, "华南区", 2);
            branch(5, 1, "总经办", 2);
            member(100, 3, "王小明", self, "客户经理", 1);
            const char* names[] = {"李娜", "张伟", "刘洋", "陈静", "杨帆", "赵磊", "黄敏"};
            for (int n = 0; n < 7; ++n) {
                member(101 + n, 3, names[n], "1390000010" + std::to_string(n), n % 2 ? "销售代表" : "区域主管", n % 3 ? 1 : 0);
            }
            member(120, 5, "周总", "13900000120", "总经理", 1);
        });
        HVOrganizaionManager::getInstance()->makeStructSequeueAndLevel();
        HVOrganizaionManager::getInstance()->makeStructPath();
        HVOrganizationBuzManager::resetCache();
        return true;
    }();
    (void)prepared;
}

// The department tab's root as it hosts one directory view.
class DirectoryHost : public UIViewController, public HVUIContactListController, public ChooseViewController {
public:
    explicit DirectoryHost(int treeMode) : treeMode_(treeMode) {}
    void viewDidLoad() override {
        if (treeMode_ == 0) {
            browser = HVUIOrganizationContacterNewTableView::create(view()->bounds(), HVOrganizationBuzManager::getHomeBranch()->structID,
                                                                   std::static_pointer_cast<UIViewController>(shared_from_this()));
            view()->addSubview(browser);
            browser->onViewWillAppear();
            return;
        }
        tree = HVUIOrganizationContacterTableView::create(view()->bounds(), treeMode_ == 2 ? Number(7) : std::nullopt, treeMode_,
                                                          std::static_pointer_cast<UIViewController>(shared_from_this()));
        view()->addSubview(tree);
        HVOrganizaionManager::getInstance()->setCurrentDisplayView(static_cast<const void*>(tree.get()));
        tree->reloadDataAndRefreshTableView();
        navigationItem().setTitle(treeMode_ == 2 ? "组织架构" : "选择联系人");
    }
    void updateViewTitle(const ContacterView& shown) override { navigationItem().setTitle(shown.nameOfContacterView()); }
    void updateSelectedCount() override {}

    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser;
    std::shared_ptr<HVUIOrganizationContacterTableView> tree;

private:
    int treeMode_;
};

std::shared_ptr<UIWindow> pushed(const std::shared_ptr<UIViewController>& screen) {
    prepareDirectory();
    return pushedInMainWindow(MainTab::department, screen);
}

std::shared_ptr<HVUIOrgMemberDetailInfoController> card(int64_t memberId) {
    auto shown = std::make_shared<HVUIOrgMemberDetailInfoController>();
    shown->setMember(HVOrganizationBuzManager::getOrganizationMemberByID(memberId));
    return shown;
}

const GalleryRegistration registration("Organization", [] {
    return std::vector<GalleryState>{
        {"org-browser-home", [] { return pushed(std::make_shared<DirectoryHost>(0)); }},
        {"org-browser-search",
         [] {
             auto host = std::make_shared<DirectoryHost>(0);
             auto window = pushed(host);
             const auto& bar = host->browser->topSearchBar();
             bar->becomeFirstResponder();
             bar->searchField()->insertText("李");
             host->browser->topSearch()->searchButtonClicked();
             RunLoop::main().runPending();
             return window;
         }},
        {"org-member-card",
         [] {
             prepareDirectory();
             return pushed(card(101));
         }},
        {"org-kept-members",
         [] {
             prepareDirectory();
             const auto kept = HVOrganizationBuzManager::getOrganizationMemberByID(120);
             if (!HVOrganizationBuzManager::isMemberKeeped(kept->mobile().value_or(""))) HVOrganizationBuzManager::keep(kept, true);
             return pushed(std::make_shared<HVUIOrgMemberKeepedViewController>());
         }},
        {"org-tree-select",
         [] {
             auto host = std::make_shared<DirectoryHost>(HVUIOrganizationContacterTableView::kSelectMode);
             auto window = pushed(host);
             HVOrganizaionManager::getInstance()->unfoldTheStructAtRow(0);
             host->tree->reloadData();
             return window;
         }},
        {"org-tree-edit", [] { return pushed(std::make_shared<DirectoryHost>(HVUIOrganizationContacterTableView::kEditMode)); }},
    };
});

}  // namespace
}  // namespace quenta
