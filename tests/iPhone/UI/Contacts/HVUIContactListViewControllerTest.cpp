#include "iPhone/UI/Contacts/HVUIContactListViewController.h"

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "iPhone/UI/Contacts/ContactBookImport.h"
#include "iPhone/UI/Contacts/ContacterDetailViewController.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListWrapView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A hosted view that records what the tab root tells it.
class RecordingContacterView : public UIView, public ContacterView {
public:
    explicit RecordingContacterView(std::string name) : name(std::move(name)) {}
    std::string nameOfContacterView() const override { return name; }
    void onViewWillAppear() override { calls.push_back("appear"); }
    void onControllerShow(bool show) override { calls.push_back(show ? "show" : "hide"); }
    std::string name;
    std::vector<std::string> calls;
};

class HVUIContactListViewControllerTest : public test::ContactsScreenFixture {
protected:
    // Pushed over the fixture's root, so that it loads and appears.
    void open() { push(tabRoot); }
    std::shared_ptr<RecordingContacterView> host(const std::string& name) {
        auto view = std::make_shared<RecordingContacterView>(name);
        tabRoot->addContacterView({view, view, {}, {}});
        return view;
    }
    ~HVUIContactListViewControllerTest() override {
        RunLoop::main().runUntil([] { return !ContactBookImport::isRunning(); });
        settleBackgroundWork();
        HVServiceSyncManager::resetInstance();
    }
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser() const {
        return std::dynamic_pointer_cast<HVUIOrganizationContacterNewTableView>(tabRoot->viewArray().at(0).view);
    }
    std::shared_ptr<HVUIContactListWrapView> personal() const {
        return std::dynamic_pointer_cast<HVUIContactListWrapView>(tabRoot->viewArray().at(1).view);
    }
    // The browser's title: its segment's, as the personal contacts share the bar.
    std::string browserTitle() const { return tabRoot->contactSegment()->titleForSegmentAtIndex(0); }
    void selectSegment(int index) {
        tabRoot->contactSegment()->setSelectedSegmentIndex(index);
        tabRoot->contactSegment()->sendActionsForControlEvents(UIControl::valueChanged);
    }
    // The user's own entry in a branch: that branch becomes the home branch.
    void placeUserIn(int64_t branch) {
        addBranch(branch, 0, "总部");
        addDirectoryMembers(900, 1, kMobile);
        HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
            db.executeUpdate("update organizationTree set parent_id = ? where member_id = 900", branch);
        });
        HVOrganizationBuzManager::resetCache();
    }

    std::shared_ptr<HVUIContactListViewController> tabRoot = std::make_shared<HVUIContactListViewController>();
};

TEST_F(HVUIContactListViewControllerTest, OneHostedViewFillsTheScreenWithoutBarAndTitlesIt) {
    const auto only = host("全部同事");
    open();
    EXPECT_TRUE(tabRoot->toolbar()->isHidden());
    EXPECT_EQ(only->frame(), tabRoot->view()->bounds());
    EXPECT_EQ(only->calls, (std::vector<std::string>{"appear"}));
    only->name = "研发部";
    tabRoot->updateViewTitle(*only);
    EXPECT_EQ(tabRoot->navigationItem().title(), "研发部");
    RecordingContacterView stranger("外人");
    tabRoot->updateViewTitle(stranger);
    EXPECT_EQ(tabRoot->navigationItem().title(), "研发部") << "a view that is not hosted changes nothing";
}

TEST_F(HVUIContactListViewControllerTest, SeveralHostedViewsGoBehindSegmentsThatTheirTitlesRename) {
    const auto first = host("企业通讯录");
    const auto second = host("个人通讯录");
    open();
    ASSERT_FALSE(tabRoot->toolbar()->isHidden());
    const Rect bounds = tabRoot->view()->bounds();
    EXPECT_EQ(first->frame(), (Rect{0, 44, bounds.size.width, bounds.size.height - 44}));
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    first->name = "研发部";
    tabRoot->updateViewTitle(*first);
    EXPECT_EQ(tabRoot->contactSegment()->titleForSegmentAtIndex(0), "研发部");
    EXPECT_EQ(tabRoot->navigationItem().title(), "企业通讯录");

    tabRoot->contactSegment()->setSelectedSegmentIndex(1);
    tabRoot->segmentedChange();
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    tabRoot->onControllerShow(true);
    EXPECT_EQ(second->calls, (std::vector<std::string>{"appear", "show"}));
}

TEST_F(HVUIContactListViewControllerTest, BeforeTheFirstDownloadTheBrowserWaitsAtTheOrganisationsWithoutThePlusItem) {
    open();
    ASSERT_EQ(tabRoot->viewArray().size(), 2u);
    ASSERT_TRUE(browser());
    EXPECT_EQ(browser()->structId(), std::nullopt);
    EXPECT_EQ(tabRoot->navigationItem().title(), "企业通讯录");
    EXPECT_EQ(browserTitle(), "企业通讯录");
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), nullptr);

    placeUserIn(5);
    HVNotificationCenter::postNotificationName(HVOrganizationStartup::kHomeBranchDownloaded);
    advance(1s);
    EXPECT_EQ(browser()->structId(), Number(5));
    EXPECT_EQ(browserTitle(), "总部");
    ASSERT_TRUE(tabRoot->navigationItem().rightBarButtonItem());
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem()->customView(), tabRoot->addButton());
}

TEST_F(HVUIContactListViewControllerTest, SelectingTheTabAgainReturnsToTheHomeBranchAndLeavingClosesTheMenu) {
    placeUserIn(5);
    addBranch(6, 5, "研发部");
    addDirectoryMembers(901, 1, "13900000009");  // an empty branch would send the browser home
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        db.executeUpdate("update organizationTree set parent_id = 6 where member_id = 901");
    });
    HVOrganizationBuzManager::resetCache();
    open();
    EXPECT_EQ(browserTitle(), "总部");
    browser()->reloadDataWithStructId(Number(6));
    EXPECT_EQ(browserTitle(), "研发部");
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), nullptr) << "the \"+\" only at the home branch";
    tabRoot->onControllerShow(true);
    EXPECT_EQ(browser()->structId(), Number(5));
    EXPECT_TRUE(tabRoot->navigationItem().rightBarButtonItem());

    tabRoot->showMenu();
    advance(1s);
    ASSERT_TRUE(tabRoot->topMenuView()->isSelfShow());
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    EXPECT_FALSE(tabRoot->topMenuView()->isSelfShow());
}

// The personal contacts are the second segment: a phone book person imported by a pull is listed,
// opens the contact's detail and from there its edit form; the segment's own bar item opens the form
// for a new contact, and the browser's items come back with its segment.
TEST_F(HVUIContactListViewControllerTest, ThePersonalSegmentReachesAPhoneBookContactsDetailAndEditForm) {
    {
        std::ofstream book(home() / "addressbook.vcf");
        book << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:周;六;;;\r\nFN:周六\r\nTEL;TYPE=CELL:13912340000\r\nEND:VCARD\r\n";
    }
    placeUserIn(5);
    open();
    ASSERT_FALSE(tabRoot->toolbar()->isHidden()) << "two segments";
    EXPECT_EQ(tabRoot->view()->subviews().back(), tabRoot->toolbar()) << "the segments over the views";
    EXPECT_EQ(tabRoot->contactSegment()->titleForSegmentAtIndex(1), "个人通讯录");
    const auto browserItem = tabRoot->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(browserItem);
    selectSegment(1);
    ASSERT_TRUE(personal());
    EXPECT_FALSE(personal()->isHidden());
    EXPECT_TRUE(browser()->isHidden());
    EXPECT_EQ(personal()->frame().origin.y, HVUIContactListViewController::kBarHeight);
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), tabRoot->createContactItem());

    auto& list = *personal()->listView();
    list.reloadTableViewDataSource();  // the pull
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !ContactBookImport::isRunning() && list.numberOfSections() == 1; }));
    list.layoutIfNeeded();
    ASSERT_TRUE(driver().selectRow(list, {0, 0}));
    advance(1s);
    const auto detail = std::dynamic_pointer_cast<ContacterDetailViewController>(top());
    ASSERT_TRUE(detail) << "the contact's detail";
    EXPECT_EQ(detail->contacterData()->name(), "周六");
    detail->navigationItem().rightBarButtonItem()->tap();
    advance(1s);
    const auto form = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(form) << "the edit form";
    EXPECT_EQ(form->firstNameTextField()->text(), "周六");
    navigation->popToViewController(*tabRoot, false);
    advance(1s);

    tabRoot->onControllerShow(true);  // the tab selected again
    ASSERT_EQ(tabRoot->navigationItem().rightBarButtonItem(), tabRoot->createContactItem());
    const auto add = std::dynamic_pointer_cast<UIControl>(tabRoot->createContactItem()->customView());
    ASSERT_TRUE(add);
    window->layoutIfNeeded();
    ASSERT_TRUE(driver().tap(*add));
    advance(1s);
    const auto blank = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(blank) << "the form for a new contact";
    EXPECT_EQ(blank->title(), ContacterUpdateViewController::kNewTitle);
    driver().typeText(*blank->firstNameTextField(), "吴");
    EXPECT_TRUE(blank->saveBarItem()->isEnabled());
    navigation->popToViewController(*tabRoot, false);
    advance(1s);

    selectSegment(0);
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), browserItem);
}

}  // namespace
}  // namespace quenta
