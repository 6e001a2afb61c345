/*
 * Drives the chooser that forwards a message or saves a file, and follows where each choice leaves
 * the navigation. The two forwarding tests select the first row, take the contact list that
 * appears and call its delegate by hand, so no contact has to be picked on the screen. One contact
 * leads straight to a conversation, two lead to group creation first. The last test starts from a
 * file and ends in another tab. Time is advanced after a step that changes screens, before the new
 * top controller is read.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "tests/iPhone/UI/Chat/HVUIChooseGroupConversationControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIChooseGroupConversationControllerTest, OneChosenContactOpensTheOneToOneConversationMadeForThem) {
    openForwarding();
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    advance(1s);
    const auto contacts = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(contacts);
    // The chooser is its own contact list's delegate, so the call below stands in for the user
    // finishing the selection.
    ASSERT_EQ(contacts->delegate(), chooser);
    contacts->delegate()->contacterSelectDone({HVModelUniversalContacter::initWithName("王五", kPeer)}, *contacts, contacts->requestType());
    const auto single = openedConversation<HVUISingleChatDetailController>();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->msgList()->currMobile, kPeer);
    EXPECT_EQ(single->chatData(), forwarded);
    // The conversation must be stored as well as shown: one personal entry, under the number that
    // was chosen.
    const auto conversations = HVUserMessageBuzManager().getPersonalMsgGroupList();
    ASSERT_EQ(conversations->size(), 1u);
    EXPECT_EQ(conversations->front()->currMobile, kPeer);
}

TEST_F(HVUIChooseGroupConversationControllerTest, SeveralChosenContactsLeadThroughGroupCreation) {
    openForwarding();
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    advance(1s);
    auto contacts = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(contacts);
    contacts->delegate()->contacterSelectDone(
        {HVModelUniversalContacter::initWithName("王五", kPeer), HVModelUniversalContacter::initWithName("赵六", "13700000002")}, *contacts, contacts->requestType());
    advance(1s);
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(topController());
    ASSERT_TRUE(creation);
    // A creation pushed over the contact chooser would make four controllers; replacing it keeps
    // the count at three.
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "the contact chooser gave way to the creation";
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()), std::string(kPeer) + ",13700000002");
    EXPECT_EQ(creation->groupMode(), GroupMode::onlineOnly);
    ASSERT_EQ(creation->delegate(), chooser);

    // The creation form is never filled in: group 601 is put in place first, because the delegate
    // is handed the group looked up by that id. The dialog id follows from the number, 601 giving
    // "Qun-601".
    addGroup(601, "新群", 3);
    creation->delegate()->onConversationGroupCreateFinish(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(601));
    const auto group = openedConversation<HVUIGroupChatDetailController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->msgGroup()->converDialogID, "Qun-601");
}

TEST_F(ChooserDocumentsTest, SavingAFileCreatesTheDocumentAndLeadsToTheDocumentList) {
    openForFile();
    EXPECT_EQ(rowText({0, 0}), "添加到我的文档");
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    // Checked before waitFor lets the save go on, since the waiting view is gone again by the time
    // the alert is up.
    EXPECT_FALSE(chooser->waitingView()->isHidden());
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the outcome");
    EXPECT_TRUE(chooser->waitingView()->isHidden());
    EXPECT_EQ(driver().currentAlert()->message(), "操作成功！");
    EXPECT_EQ(documents.documentsOf(kMobile).size(), 1u);

    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    // Closing the alert unwinds this stack to its root and changes tabs, so the document list is
    // looked up in the personal centre's own stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), kPersonalCentreTab);
    const auto list = std::dynamic_pointer_cast<HVUIMyDocumentController>(driver().topViewController(kPersonalCentreTab));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace quenta::test
