/*
 * Drives the conversation chooser through its table and checks where a choice leads. The first
 * case seeds one personal conversation and three groups, checks the text and pictures of the rows,
 * then picks a group that must do nothing and one that must open with the forwarded message. The
 * second case makes the service refuse a document save and checks that the chooser stays usable.
 * Both set up their data or script before opening the chooser.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Chat/HVUIChooseGroupConversationControllerTest.h"

namespace quenta::test {
namespace {

constexpr int kGroupHead = 4;
constexpr int kPersonHead = 3;
constexpr int kSmsGroupHead = 7;

TEST_F(HVUIChooseGroupConversationControllerTest, RowsOfferEveryConversationButTheSystemEntryAndAMicroblogGroupIsInert) {
    // Called for its effect: it leaves a one-to-one conversation with this number, which shows up
    // as row 0 of section 1.
    HVUserMessageBuzManager().getPersonalMsgGroupByMobile(std::string(kPeer));
    addGroup(501, "项目组", 0);
    addGroup(502, "群发名单", 2);
    addGroup(503, "微博圈", 11);
    openForwarding();
    EXPECT_EQ(chooser->title(), "选择");
    auto& table = *chooser->tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(rowText({0, 0}), "创建新会话");
    EXPECT_EQ(table.dataSource()->titleForHeaderInSection(table, 1), "选择会话");
    // One personal conversation plus three groups make four; a row for the system entry would make
    // it five.
    ASSERT_EQ(table.numberOfRowsInSection(1), 4);
    EXPECT_EQ(rowText({1, 0}), kPeer);
    std::vector<std::string> groupNames{rowText({1, 1}), rowText({1, 2}), rowText({1, 3})};
    std::vector<std::string> expected{"群发名单", "微博圈", "项目组"};
    // Both lists are sorted because the order among the groups is not part of this check; the
    // personal row's place is, and is checked above.
    std::sort(groupNames.begin(), groupNames.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(groupNames, expected);
    for (int row = 0; row < 4; ++row) {
        const auto images = test::findViews<UIImageView>(table.cellForRowAtIndexPath({1, row}));
        // The mark is recognised by its exact frame, so moving it in the cell means changing this
        // rectangle as well.
        const bool sentMark = std::any_of(images.begin(), images.end(), [](const auto& image) {
            return image->frame() == Rect{67, 29, 20, 10} && !image->isHidden();
        });
        const auto& shown = *chooser->groupMuArray()[row];
        EXPECT_EQ(sentMark, shown.type() == HVMessageListAdapter::kPersonal || shown.type() == HVMessageListAdapter::kSmsGroup)
            << shown.getName();
        // The person's head (or its placeholder) for the one-to-one row, the group picture for a group.
        const auto heads = test::findViews<HVUIImageControl>(table.cellForRowAtIndexPath({1, row}));
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads.front()->imageType(), shown.type() == HVMessageListAdapter::kPersonal ? kPersonHead
                                              : shown.type() == HVMessageListAdapter::kGroup  ? kGroupHead
                                                                                              : kSmsGroupHead)
            << shown.getName();
    }

    // Gives -1 for a name that is not listed. The lookup is needed because the groups' row order
    // is left open.
    const auto rowOf = [&](const std::string& name) {
        for (int row = 0; row < 4; ++row) {
            if (chooser->groupMuArray()[row]->getName() == name) return row;
        }
        return -1;
    };
    ASSERT_TRUE(driver().selectRow(table, {1, rowOf("微博圈")}));
    // A push gets a full second to finish, so a screen that opened late would be caught by the
    // next check.
    advance(1s);
    EXPECT_EQ(topController(), chooser);

    ASSERT_TRUE(driver().selectRow(table, {1, rowOf("项目组")}));
    const auto group = openedConversation<HVUIGroupChatDetailController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->msgGroup()->converDialogID, "Qun-501");
    EXPECT_EQ(group->chatData(), forwarded);
}

TEST_F(ChooserDocumentsTest, AFailedSaveShowsTheReasonAndTheRowCanBeChosenAgain) {
    service.on(13101, service::Script::answerState(5, "文档数量已满"));
    openForFile();
    // This chooser was opened for a file, and its first row leads to the save request; in the
    // forwarding case the same path starts a new conversation.
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the outcome");
    EXPECT_EQ(driver().currentAlert()->message(), "文档数量已满");
    EXPECT_TRUE(chooser->waitingView()->isHidden());
    EXPECT_EQ(topController(), chooser);
    // The alert has to go before the second choice, or the wait below would be met at once by the
    // old one.
    ASSERT_TRUE(driver().pressAlertButton(0));

    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the second outcome");
    // Two frames prove that the second choice sent a request of its own and was not blocked by the
    // failed one.
    EXPECT_EQ(framesOf(13101), 2u);
}

}  // namespace
}  // namespace quenta::test
