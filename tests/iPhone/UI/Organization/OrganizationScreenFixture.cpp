/*
 * Builds a small directory in the store, then puts a window over it for the organisation screens'
 * cases. The constructor writes the branches before the entries that hang on them, calls code()
 * once the rows are in, and only then assembles the navigation. Later additions write rows
 * straight through OrganisationFile, past the managers.
 */
#include "tests/iPhone/UI/Organization/OrganizationScreenFixture.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "tests/Core/Business/OrganisationFile.h"

namespace quenta::test {

OrganizationScreenFixture::OrganizationScreenFixture() {
    branch(kTop, 0, "Org");
    branch(kSales, kTop, "Sales", 1);
    branch(kEast, kSales, "East", 1);
    branch(kWest, kSales, "West", 2);
    branch(kHq, kTop, "HQ", 2);
    entry(10, kEast, 100, "我", kMobile);
    entry(11, kEast, kManagerMember, "王经理", "13900000101");
    entry(12, kHq, kSecretaryMember, "李秘书", "");
    entry(13, kTop, kBossMember, "赵总", "13900000103");
    // Member 7, for example, becomes entry 107, member 1007, 张07 with mobile 13900001007; the
    // padding keeps the names' numbers two digits long.
    for (int n = 1; n <= 40; ++n) {
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        entry(100 + n, kSales, 1000 + n, "张" + number, "1390000" + std::to_string(1000 + n), n);
    }
    setPosition(kManagerMember, "Manager");
    setPosition(kBossMember, "Boss");
    code();

    owner->navigationItem().setRightBarButtonItem(plus);
    navigation = std::make_shared<UINavigationController>(owner);
    tabs->setViewControllers({navigation});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
}

// Runs before the members and the store base are destroyed, so the window lets go of the screens
// while the directory's fixture still exists.
OrganizationScreenFixture::~OrganizationScreenFixture() { window->setRootViewController(nullptr); }

void OrganizationScreenFixture::addSecondOrganization() {
    OrganisationFile::execute("insert into organization(org_id, name) values (8, 'Other')");
    OrganisationFile::execute("insert into organizationTree(struct_id, parent_id, org_id, name, type, seq) values (50, 0, 8, 'Other', 0, 0)");
    OrganisationFile::execute("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id, seq) "
                              "values (51, 50, 8, '孙', 1, 200, 0)");
    OrganisationFile::execute("insert into organizationMember(member_id, org_id, name, mobile) values (200, 8, '孙', '13900000200')");
    code();
    // The rows went in past the manager, so what it holds is dropped last.
    HVOrganizationBuzManager::resetCache();
}

// An update only: the member's row must exist, so the constructor calls it after entry().
void OrganizationScreenFixture::setPosition(int64_t memberId, const std::string& position) {
    OrganisationFile::execute("update organizationMember set position = '" + position + "' where member_id = " + std::to_string(memberId));
}

std::shared_ptr<HVUIOrganizationContacterNewTableView> OrganizationScreenFixture::showBrowser(const Number& structId) {
    const auto view = owner->view();
    auto browser = HVUIOrganizationContacterNewTableView::create(view->bounds(), structId, owner);
    view->addSubview(browser);
    // Laid out at once, so a case can read frames straight away.
    browser->layoutIfNeeded();
    return browser;
}

}  // namespace quenta::test
