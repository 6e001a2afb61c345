/*
 * Checks how the contacts tab root presents the views it hosts and passes titles, bar items and
 * show events between them and the navigation bar. The first two cases host recording views before
 * open(), so that the views are there when the screen loads. The last one hosts none itself: it
 * stores directory rows and a phone book file, then walks through the views the screen sets up on
 * its own.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Contacts/HVUIContactListViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIContactListViewControllerTest, OneHostedViewFillsTheScreenWithoutBarAndTitlesIt) {
    const auto only = host("全部同事");
    open();
    EXPECT_TRUE(tabRoot->toolbar()->isHidden());
    EXPECT_EQ(only->frame(), tabRoot->view()->bounds());
    EXPECT_EQ(only->calls, (std::vector<std::string>{"appear"}));
    // Changing the name alone is not announced; the title follows when updateViewTitle is called
    // with the view.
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
    // The segment bar takes the top 44 points and the view gets the rest: bounds 480 high would
    // leave 436.
    EXPECT_EQ(first->frame(), (Rect{0, 44, bounds.size.width, bounds.size.height - 44}));
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    first->name = "研发部";
    tabRoot->updateViewTitle(*first);
    EXPECT_EQ(tabRoot->contactSegment()->titleForSegmentAtIndex(0), "研发部");
    // With several views a new name goes to the view's segment, and the navigation title keeps the
    // name the first view had at opening.
    EXPECT_EQ(tabRoot->navigationItem().title(), "企业通讯录");

    tabRoot->contactSegment()->setSelectedSegmentIndex(1);
    // Setting the index from code sends no control event in UIKit, so the handler is called
    // directly; selectSegment() sends the event instead.
    tabRoot->segmentedChange();
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    tabRoot->onControllerShow(true);
    EXPECT_EQ(second->calls, (std::vector<std::string>{"appear", "show"}));
}

// The personal contacts are the second segment: a phone book person imported by a pull is listed,
// opens the contact's detail and from there its edit form; the segment's own bar item opens the form
// for a new contact, and the browser's items come back with its segment.
TEST_F(HVUIContactListViewControllerTest, ThePersonalSegmentReachesAPhoneBookContactsDetailAndEditForm) {
    {
        // The inner block closes the stream, so the card is fully written before the pull reads
        // the file.
        std::ofstream book(home() / "addressbook.vcf");
        book << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:周;六;;;\r\nFN:周六\r\nTEL;TYPE=CELL:13912340000\r\nEND:VCARD\r\n";
    }
    // Written before open(), so that the directory rows are in place when the screen loads.
    placeUserIn(5);
    open();
    ASSERT_FALSE(tabRoot->toolbar()->isHidden()) << "two segments";
    EXPECT_EQ(tabRoot->view()->subviews().back(), tabRoot->toolbar()) << "the segments over the views";
    EXPECT_EQ(tabRoot->contactSegment()->titleForSegmentAtIndex(1), "个人通讯录");
    // Kept to compare by identity at the end, when the first segment is selected again.
    const auto browserItem = tabRoot->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(browserItem);
    selectSegment(1);
    ASSERT_TRUE(personal());
    EXPECT_FALSE(personal()->isHidden());
    EXPECT_TRUE(tabRoot->viewArray().at(0).view->isHidden()) << "the browser";
    EXPECT_EQ(personal()->frame().origin.y, HVUIContactListViewController::kBarHeight);
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), tabRoot->createContactItem());

    auto& list = *personal()->listView();
    list.reloadTableViewDataSource();  // the pull
    // Waits for the list as well as the import, since the row tapped below exists only once the
    // section is shown.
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
    // The card splits the name into 周 and 六, yet the form shows it whole in this one field.
    EXPECT_EQ(form->firstNameTextField()->text(), "周六");
    navigation->popToViewController(*tabRoot, false);
    advance(1s);

    // Showing the tab again must keep the bar item of the selected segment and not bring back the
    // browser's.
    tabRoot->onControllerShow(true);  // the tab selected again
    ASSERT_EQ(tabRoot->navigationItem().rightBarButtonItem(), tabRoot->createContactItem());
    const auto add = std::dynamic_pointer_cast<UIControl>(tabRoot->createContactItem()->customView());
    ASSERT_TRUE(add);
    // The control gets its place in the bar by layout, which the tap on it needs.
    window->layoutIfNeeded();
    ASSERT_TRUE(driver().tap(*add));
    advance(1s);
    const auto blank = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(blank) << "the form for a new contact";
    EXPECT_EQ(blank->title(), ContacterUpdateViewController::kNewTitle);
    driver().typeText(*blank->firstNameTextField(), "吴");
    EXPECT_TRUE(blank->saveBarItem()->isEnabled());
    // Leaves the form without saving, so no second contact is stored.
    navigation->popToViewController(*tabRoot, false);
    advance(1s);

    selectSegment(0);
    EXPECT_EQ(tabRoot->navigationItem().rightBarButtonItem(), browserItem);
}

}  // namespace
}  // namespace quenta::test
