/*
 * Opens the action sheet of the contact list twice, cancelling it first and then choosing the
 * registration, and checks which screen ends up on top.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "tests/iPhone/UI/Contacts/HVUIContacterListViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIContacterListViewControllerTest, ThePlusOffersTheRegistrationOfANewOrganisation) {
    const auto screen = open();
    screen->gotoSheetAction();
    ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(UIActionSheet::visibleSheets()[0]->buttonTitles(),
              (std::vector<std::string>{ContactRootActions::kRegisterTitle, "取消"}));
    // Buttons are numbered in the order of the titles checked above, so 1 is 取消 and 0 is the
    // registration. The first press closes the sheet, which therefore has to be opened again.
    ASSERT_TRUE(driver().pressSheetButton(1));
    advance(1s);
    EXPECT_EQ(top(), screen) << "cancelled";
    screen->gotoSheetAction();
    ASSERT_TRUE(driver().pressSheetButton(0));
    advance(1s);
    const auto form = std::dynamic_pointer_cast<HVUIOrgRegisterController>(top());
    ASSERT_TRUE(form) << "the registration itself";
    EXPECT_TRUE(form->hidesBottomBarWhenPushed());
    ASSERT_TRUE(form->notice());
    // A reverse search limited to position 0 can match nowhere but at the start, so a result of 0
    // means that the text begins with this phrase.
    EXPECT_EQ(form->notice()->text().rfind(HVUIOrgRegisterController::kRegisteredElsewhereStart, 0), 0u)
        << "it says where an organisation is registered";
}

}  // namespace
}  // namespace quenta::test
