/*
 * Checks which page the contacts screen shows, the count row that ends the list, how a search
 * moves the segmented bar, and how a new contact and a refresh get through. The local cases open
 * the screen with the shared fixture and reach the personal page by setting the segment and then
 * calling segmentedChange, since setting an index in code sends no event in UIKit. The refresh
 * case runs signed in, because it counts the frames that reach the service.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Contacts/HVUIContacterListViewControllerTest.h"

namespace quenta::test {
namespace {

// Signed in to the local service: the screen's refresh asks the service for the organisations' changes.
class HVUIContacterListSignedInTest : public test::SignedInScreenFixture {};

TEST_F(HVUIContacterListViewControllerTest, TheOrganisationPageComesFirstAndTheSegmentsSwitchPages) {
    const auto screen = open();
    EXPECT_EQ(screen->title(), "通讯录");
    EXPECT_FALSE(screen->orgContacterTableView()->isHidden());
    showPersonal(*screen);
    EXPECT_FALSE(screen->friView()->isHidden());
    EXPECT_TRUE(screen->orgContacterTableView()->isHidden());
    screen->contactSegment()->setSelectedSegmentIndex(0);
    screen->segmentedChange();
    EXPECT_TRUE(screen->friView()->isHidden());
    EXPECT_FALSE(screen->orgContacterTableView()->isHidden());
}

TEST_F(HVUIContacterListViewControllerTest, TheLastSectionEndsInACountRowThatDoesNothing) {
    storeNamed({"Alice", "Amy", "张三", "赵四", "周五"});
    const auto screen = open();
    showPersonal(*screen);
    auto& list = *screen->friTableView();
    // Alice and Amy share section 0 under A. 张三, 赵四 and 周五 share section 1 under Z, where the
    // count row follows them as the fourth row, index 3.
    ASSERT_EQ(list.numberOfSections(), 2);
    ASSERT_EQ(list.numberOfRowsInSection(1), 4);
    // As in UIKit, a row out of sight has no cell to return, so it is scrolled into view first.
    list.scrollToRowAtIndexPath({1, 3}, UITableView::ScrollPosition::bottom, false);
    const auto count = std::dynamic_pointer_cast<UITableCellContacterListItem>(list.cellForRowAtIndexPath({1, 3}));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->nameLabel()->text(), ContactListRows::countText(5));
    ASSERT_TRUE(driver().selectRow(list, {1, 3}));
    advance(1s);
    EXPECT_EQ(top(), screen);
}

TEST_F(HVUIContacterListViewControllerTest, SearchingSlidesTheSegmentedBarAwayAndBack) {
    storeNamed({"张三"});
    const auto screen = open();
    showPersonal(*screen);
    // Both positions are taken before the search, to show that bar and list move up by the same 44
    // points and come back exactly.
    const double bar = screen->toolbar()->frame().origin.y, list = screen->friTableView()->frame().origin.y;
    auto& field = *screen->friTableView()->searchPanel().searchBar()->searchField();
    driver().typeText(field, "z");
    advance(1s);
    EXPECT_EQ(screen->toolbar()->frame().origin.y, bar - 44);
    EXPECT_EQ(screen->friTableView()->frame().origin.y, list - 44);
    screen->friTableView()->searchPanel().searchBar()->cancelButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    advance(1s);
    EXPECT_EQ(screen->toolbar()->frame().origin.y, bar);
    EXPECT_EQ(screen->friTableView()->frame().origin.y, list);
}

TEST_F(HVUIContacterListViewControllerTest, CreateContactOpensTheFormForANewContactThatSavingStores) {
    const auto screen = open();
    screen->createContact();
    advance(1s);
    const auto form = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), ContacterUpdateViewController::kNewTitle);
    EXPECT_FALSE(form->saveBarItem()->isEnabled());
    driver().typeText(*form->firstNameTextField(), "吴九");
    driver().typeText(*form->contacterCellArray()[0][0]->ctTextField(), "13912345678");
    form->saveBarItem()->tap();
    // The contact is written in the background, so that work is finished before the form's closing
    // and the list are checked.
    settleBackgroundWork();
    advance(1s);
    EXPECT_EQ(top(), screen);
    showPersonal(*screen);
    ASSERT_EQ(screen->friTableView()->contacterListArray().size(), 1u) << "the stored contact is listed";
    EXPECT_EQ(screen->friTableView()->contacterListArray()[0]->name(), "吴九");
}

TEST_F(HVUIContacterListSignedInTest, AutoRefreshAsksTheServiceForTheNewestDirectory) {
    auto screen = std::make_shared<HVUIContacterListViewController>();
    push(screen);
    // Opening the screen may already have sent such a frame, so the count is taken after the push
    // and a rise is what matters.
    const size_t before = framesOf(ProtocolQueryOrgModifiedStatus::kCode);
    screen->autoRefresh();
    waitFor([&] { return framesOf(ProtocolQueryOrgModifiedStatus::kCode) > before; }, "the directory's changes asked");
    // Waiting for the end of the download keeps it from running on into the fixture's teardown.
    waitFor([] { return !HVOrganizaionManager::getInstance()->isDownloading(); }, "the download over");
}

}  // namespace
}  // namespace quenta::test
