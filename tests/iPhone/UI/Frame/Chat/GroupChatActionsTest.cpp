/*
 * Calls the group chat screen's entry points directly and checks which screen ends up on top of
 * the navigation stack. The cases cover activity cards, the composers reserved for managers, and
 * the member tab with its group creation flow. Passing the peer or the user's own number first to
 * makeGroup() switches the user between ordinary member and manager. Screens are popped between
 * steps, since top() is what the next check reads.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "tests/iPhone/UI/Chat/GroupChatActionsTest.h"

namespace quenta::test {
namespace {

TEST_F(GroupChatActionsTest, CardsOpenTheirScreensWithTheWholeIdentifier) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    screen->showActivity(kBeyond32Bits, 2);
    const auto detail = std::dynamic_pointer_cast<HVUIActivityDetailController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityID(), kBeyond32Bits);
    navigation->popViewControllerAnimated(false);

    // With 4 instead of 2 as the second argument, the same identifier leads to a web page, whose
    // address must equal the one HVSurveyPage builds for it.
    screen->showActivity(kBeyond32Bits, 4);
    const auto survey = std::dynamic_pointer_cast<WebHalvomeViewController>(top());
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->url(), HVSurveyPage::url(kBeyond32Bits));
    navigation->popViewControllerAnimated(false);

    // Zero and negative identifiers must push nothing, so the stack depth is compared before and
    // after both calls.
    const auto before = navigation->viewControllers().size();
    screen->showActivity(0, 1);
    screen->showActivity(-5, 1);
    EXPECT_EQ(navigation->viewControllers().size(), before);
}

TEST_F(GroupChatActionsTest, OnlyManagersOpenTheComposers) {
    const int64_t asMember = makeGroup(kPeer, {kMobile});
    auto screen = open(asMember);
    screen->gotoNoticeController();
    EXPECT_EQ(alertText(), HVUIGroupChatDetailController::kComposerManagersOnly);
    EXPECT_EQ(top(), screen);
    // The alert is dismissed and the stack popped to its root, so the manager's half starts
    // without leftovers.
    driver.pressAlertButton(0);
    navigation->popToRootViewControllerAnimated(false);

    const int64_t asManager = makeGroup(kMobile, {kPeer}, "mine");
    screen = open(asManager);
    struct Case {
        void (HVUIGroupChatDetailController::*entry)();
        int32_t type;
    };
    // Pairs an entry method with the activityType its composer must report: notice 1, question 3,
    // activity 2.
    for (const auto& [entry, type] : std::vector<Case>{{&HVUIGroupChatDetailController::gotoNoticeController, 1},
                                                       {&HVUIGroupChatDetailController::gotoQuestionController, 3},
                                                       {&HVUIGroupChatDetailController::gotoActivityController, 2}}) {
        ((*screen).*entry)();
        const auto composer = std::dynamic_pointer_cast<HVUIStartActivityViewController>(top());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->activityType(), type);
        EXPECT_EQ(composer->qunId(), asManager);
        // Back to the chat, so the next round's top() cannot be this composer again.
        navigation->popViewControllerAnimated(false);
    }
    // Surveys open a different controller, so the group id is read from its survey model and not
    // from qunId().
    screen->gotoSurveyController();
    const auto survey = std::dynamic_pointer_cast<HVUIStartSurveyController>(top());
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->survey()->qunId, asManager);
}

TEST_F(GroupChatActionsTest, MemberBarsNameTheCreatorsDismissalAndANewGroupLeavesTheUserOut) {
    desk.addAccount(kThird, "third");
    const int64_t mine = makeGroup(kMobile, {kPeer, kThird}, "mine");
    auto screen = open(mine);
    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabMembers);
    // UIKit does not report an index set from code as a change, so the handler is called by hand.
    screen->segmentedChange();
    EXPECT_FALSE(screen->memberToolbarView()->isHidden());
    EXPECT_TRUE(screen->msgTextField()->isHidden());
    EXPECT_TRUE(findViewWithText(screen->memberToolbar(), "解散群"));

    screen->memberManagement()->createGroupBtnTapped();
    EXPECT_TRUE(screen->isMultipleSelectMode());
    screen->memberManagement()->createGroupBtnOkTapped();
    // Confirming with nobody chosen must prompt for members and not open the creation screen.
    EXPECT_EQ(alertText(), GroupMemberManagement::kChooseMembersText);
    driver.pressAlertButton(0);
    const auto& members = screen->memberTableView()->membersMuArray();
    ASSERT_EQ(members.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The row travels in the sender's tag, so a temporary button with the tag set is enough to
        // choose a member.
        UIButton check;
        check.setTag(i);
        screen->selectGroupMember(check);
    }
    screen->memberManagement()->createGroupBtnOkTapped();
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(top());
    ASSERT_TRUE(creation);
    // Three members were chosen, the user among them; leaving out kMobile gives two.
    EXPECT_EQ(creation->arrDefault().size(), 2u);
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()).find(kMobile), std::string::npos);
    navigation->popToRootViewControllerAnimated(false);

    // In a group created by the peer, the member bar must offer 退出群 where the user's own group
    // offered 解散群.
    const int64_t theirs = makeGroup(kPeer, {kMobile}, "theirs");
    screen = open(theirs);
    EXPECT_TRUE(findViewWithText(screen->memberToolbar(), "退出群"));
}

}  // namespace
}  // namespace quenta::test
