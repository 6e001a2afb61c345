#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Shared/ContacterView.h"
#include "tests/Core/Business/OrganisationStoreFixture.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {

// The contacts tab root as the browser sees it: it shows the title a hosted view asks for.
class TitleOwner : public UIViewController, public HVUIContactListController {
public:
    void updateViewTitle(const ContacterView& view) override { navigationItem().setTitle(view.nameOfContacterView()); }
};

// A signed-in user's directory written into the store, a key window whose first tab's navigation
// holds the tab root (with its own right item "+"), and the screens pushed there.
//
//   1 Org ─┬─ 2 Sales ─┬─ 3 East: 我 (the user, 13900000001), 王经理 (Manager)
//          │           ├─ 4 West (empty)
//          │           └─ 40 members (张01..张40) in Sales itself
//          ├─ 5 HQ: 李秘书 (no mobile)
//          └─ 赵总 (Boss) directly under the top branch
class OrganizationScreenFixture : public OrganisationStoreFixture {
protected:
    static constexpr int64_t kTop = 1, kSales = 2, kEast = 3, kWest = 4, kHq = 5;
    static constexpr int64_t kManagerMember = 101, kSecretaryMember = 102, kBossMember = 103;

    OrganizationScreenFixture();
    ~OrganizationScreenFixture() override;

    // A second organisation with a top branch of its own (the user is no member there).
    static void addSecondOrganization();
    static void setPosition(int64_t memberId, const std::string& position);
    std::shared_ptr<HVUIOrganizationContacterNewTableView> showBrowser(const Number& structId);
    ScreenDriver& driver() { return driver_; }
    UINavigationItem& bar() { return owner->navigationItem(); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<TitleOwner> owner = std::make_shared<TitleOwner>();
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<UIBarButtonItem> plus = std::make_shared<UIBarButtonItem>("+", UIBarButtonItem::Style::plain, [] {});

private:
    ScreenState screen_;
    ScreenDriver driver_;
};

}  // namespace quenta::test
