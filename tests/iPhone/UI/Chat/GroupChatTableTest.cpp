// The message table of the group conversation screen against the local service: rows, day lines,
// sender names, receiving by row insertions, history pages and the pull-down.
#include <algorithm>

#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Protocol/ProtocalQueryQunMembers.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta::test {
namespace {

constexpr const char* kStrangerMobile = "13900000077";
constexpr int64_t kDayMillis = 86'400'000;

class GroupChatTableTest : public GroupChatFixture {
protected:
    // Counts the cells the screen makes from now on.
    std::shared_ptr<int> countCells(const HVUIGroupChatDetailController& screen) {
        auto made = std::make_shared<int>(0);
        const auto source = screen.detailTableView()->dataSource();
        source->cellForRowAtIndexPath = [made, original = source->cellForRowAtIndexPath](UITableView& table,
                                                                                         NSIndexPath path) {
            ++*made;
            return original(table, path);
        };
        return made;
    }
    static std::string dayLineOf(const HVUIGroupChatDetailController& screen, int row) {
        const auto cell = screen.detailTableView()->cellForRowAtIndexPath({0, row});
        if (!cell) return "<no cell>";
        const auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(7001));
        return label && !label->isHidden() ? label->text() : "";
    }

    // The service's directory, which names accounts to the group desk as the service program does.
    service::OrganisationDesk organisations{service, desk};
};

TEST_F(GroupChatTableTest, AnEmptyGroupShowsOneEmptySectionAndTheLoadingStripUntilTheHistoryAnswer) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const size_t historyAsks = framesOf(ProtocolConversationQueryPreMsg::kCode);
    // The history answer is held until the clock moves, so the strip is seen before it comes.
    service.on(ProtocolConversationQueryPreMsg::kCode,
               service::Script::delayed(std::chrono::seconds(1), service.handlerOf(ProtocolConversationQueryPreMsg::kCode)));
    const auto screen = open(group);
    auto& table = *screen->detailTableView();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_EQ(table.tableDelegate()->heightForHeaderInSection(table, 0), 20);
    ASSERT_TRUE(screen->loadingView());
    EXPECT_FALSE(screen->loadingView()->isHidden());
    // The strip belongs to the conversation tab: the other tabs' views stand in front of it.
    const auto& stack = screen->view()->subviews();
    const auto place = [&](const std::shared_ptr<UIView>& view) { return std::find(stack.begin(), stack.end(), view); };
    for (const std::shared_ptr<UIView>& tabView : std::vector<std::shared_ptr<UIView>>{
             screen->memberTableView(), screen->fileListTableView(), screen->broadBoadView()})
        EXPECT_GT(place(tabView), place(screen->loadingView()));

    // An empty page ends the load all the same.
    waitFor([&] { return framesOf(ProtocolConversationQueryPreMsg::kCode) > historyAsks; }, "the first history page");
    EXPECT_FALSE(screen->loadingView()->isHidden());
    advance(std::chrono::seconds(1));
    waitFor([&] { return screen->loadingView()->isHidden(); }, "the end of the first load");

    fromMember(kPeer, group, "first");
    waitFor([&] { return screen->rows().size() == 1; }, "the first message");
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
}

TEST_F(GroupChatTableTest, ARefusedHistoryPageEndsTheFirstLoad) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    service.on(ProtocolConversationQueryPreMsg::kCode, service::Script::answerState(5, "refused"));
    const auto screen = open(group);
    ASSERT_TRUE(screen->loadingView());
    waitFor([&] { return screen->loadingView()->isHidden(); }, "the end of the first load");
    EXPECT_TRUE(screen->rows().empty());
}

TEST_F(GroupChatTableTest, DayLinesNamesAndOneMemberQueryPerUnknownSender) {
    const int64_t group = makeGroup(kPeer, {kMobile, kThird});
    const int64_t now = CoreUtils::getLongFormatWithNowDate();
    const int64_t older = now - 40 * kDayMillis;
    storeMessage(group, kThird, "old", older);
    storeMessage(group, kStrangerMobile, "old too", older + 1000);
    storeMessage(group, kPeer, "yesterday", now - kDayMillis);
    storeMessage(group, kMobile, "mine", now - 2000);
    storeMessage(group, kStrangerMobile, "stranger", now - 1000);
    const size_t queriesBefore = framesOf(ProtocalQueryQunMembers::kCode);
    const auto screen = open(group);
    waitFor([&] { return screen->rows().size() == 5; }, "the stored page");
    settleBackgroundWork();

    const std::string olderDay = CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(older));
    const std::vector<std::string> dayTexts = {olderDay, "", "昨天", "今天", ""};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        screen->detailTableView()->scrollToRowAtIndexPath({0, row}, UITableView::ScrollPosition::middle, false);
        EXPECT_EQ(dayLineOf(*screen, row), dayTexts[static_cast<size_t>(row)]);
    }
    // A member without a name (the creator here) is shown by login name.
    const std::vector<std::string> titles = {"name-" + std::string(kThird), "陌生人", kPeer, "我", "陌生人"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(screen->rows().at(row).message->chatData->title, titles[static_cast<size_t>(row)]);
    // A row's height holds its day line (20) and, between messages with senders, 0.2.
    const double bubble1 = screen->rows().at(1).message->chatData->currSize().height;
    EXPECT_DOUBLE_EQ(screen->rowHeight(1), 0.2 + bubble1);
    const double bubble2 = screen->rows().at(2).message->chatData->currSize().height;
    EXPECT_DOUBLE_EQ(screen->rowHeight(2), 0.2 + 20 + bubble2);

    // Rebuilds ask no more for the stranger; a new message of the last row's day shows no day line.
    fromMember(kPeer, group, "more");
    waitFor([&] { return screen->rows().size() == 6; }, "the new message");
    settleBackgroundWork();
    screen->detailTableView()->scrollToRowAtIndexPath({0, 5}, UITableView::ScrollPosition::middle, false);
    EXPECT_EQ(dayLineOf(*screen, 5), "");
    EXPECT_EQ(framesOf(ProtocalQueryQunMembers::kCode) - queriesBefore, 1u);
    EXPECT_EQ(screen->memberQueries(), 1);
}

// A group's creator is named as the service's directory names it, in its bubbles and in the member
// list (the service once named it by its mobile, so "13800000000" stood where "Demo" belongs).
TEST_F(GroupChatTableTest, TheCreatorIsNamedAsTheServicesDirectoryNamesIt) {
    service::OrganisationDesk::Size small;
    small.organisations = 1;
    small.branches = 3;
    small.members = 5;
    organisations.generate(kPeer, "Demo", small);
    groups.setAccountDirectory([this](const std::string& loginName) {
        return service::GroupDesk::KnownAccount{organisations.memberNameOf(loginName), {}};
    });
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    fromMember(kPeer, group, "hello");
    waitFor([&] { return screen->rows().size() == 1; }, "the creator's message");
    settleBackgroundWork();
    EXPECT_EQ(screen->rows().at(0).message->chatData->title, "Demo");
    const auto cell = screen->detailTableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(findViewWithText(cell, "Demo")) << "the bubble's name";

    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabMembers);
    screen->segmentedChange();
    advance(std::chrono::seconds(1));
    auto& members = *screen->memberTableView();
    members.layoutIfNeeded();
    EXPECT_TRUE(findViewWithText(members.shared_from_this(), "Demo")) << "the member list";
}

// A member's new head picture reaches the client by the member record: the service tells the
// member's groups (9207) and the client stores the record that the group screens read the head
// picture from. An open conversation shows it in the member list and in the bubbles it already
// shows (they once kept the old picture until laid out again).
TEST_F(GroupChatTableTest, AMembersNewHeadPictureReachesTheOpenConversationsBubblesAndMemberList) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    fromMember(kPeer, group, "hello");
    waitFor([&] { return screen->rows().size() == 1; }, "the member's message");
    settleBackgroundWork();
    const auto bubbleHead = [&] {
        screen->detailTableView()->layoutIfNeeded();
        const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(screen->detailTableView()->cellForRowAtIndexPath({0, 0}));
        const auto bubble = cell ? std::dynamic_pointer_cast<HVChatCellView>(cell->chatCell()) : nullptr;
        return bubble ? bubble->headerPhoto()->resourceID() : std::string("<no bubble>");
    };
    EXPECT_EQ(bubbleHead(), "");

    groups.setMemberPhoto(kPeer, "new-head");
    waitFor([&] { return HVMessageGroupBuzManager().getMemberByMobile(kPeer, group)->headerResID() == "new-head"; },
            "the stored member");
    settleBackgroundWork();
    const auto& shown = screen->memberTableView()->arrOrgMember();
    const auto peer = std::find_if(shown.begin(), shown.end(), [](const auto& member) { return member->loginName() == kPeer; });
    ASSERT_NE(peer, shown.end());
    EXPECT_EQ((*peer)->headerResID(), "new-head") << "the open screen's member list";
    EXPECT_EQ(bubbleHead(), "new-head") << "the bubble shown before";
}

TEST_F(GroupChatTableTest, NewMessagesAreRowInsertionsAndOtherDialogsAreIgnored) {
    desk.addAccount(kThird, "third");
    const int64_t group = makeGroup(kPeer, {kMobile, kThird});
    const int64_t other = makeGroup(kPeer, {kMobile}, "other");
    fromMember(kPeer, group, "one");
    const auto screen = open(group);
    waitFor([&] { return screen->rows().size() == 1; }, "the first message");
    settleBackgroundWork();
    const auto cells = countCells(*screen);

    fromMember(kThird, group, "two");
    fromMember(kPeer, other, "elsewhere");
    fromMember(kPeer, group, "three");
    waitFor([&] { return screen->rows().size() == 3; }, "the two messages");
    settleBackgroundWork();
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"one", "two", "three"}));
    // Only the new rows were made; the first kept its cell.
    EXPECT_EQ(*cells, 2);
    // The table shows the last message.
    const auto& table = *screen->detailTableView();
    const Rect last = table.rectForRowAtIndexPath({0, 2});
    EXPECT_LE(last.origin.y + last.size.height, table.contentOffset().y + table.bounds().size.height);
}

// A conversation opens scrolled so that its last message shows whole above the input bar: at the
// first opening the rows come after the screen was loaded, at the second they are there as it loads.
TEST_F(GroupChatTableTest, AConversationOpensWithItsLastMessageWholeAboveTheInputBar) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const int64_t start = CoreUtils::getLongFormatWithNowDate() - 100'000;
    for (int count : {12, 24}) {
        for (int n = count - 11; n <= count; ++n) storeMessage(group, kPeer, "消息 " + std::to_string(n), start + n * 1000);
        const auto screen = open(group);
        waitFor([&] { return screen->rows().size() == count; }, "the messages");
        settleBackgroundWork();
        EXPECT_EQ(texts(*screen).back(), "消息 " + std::to_string(count));
        const auto& table = *screen->detailTableView();
        const Rect last = table.rectForRowAtIndexPath({0, count - 1});
        EXPECT_GE(last.minY(), table.contentOffset().y) << count;
        const double lastBottomInView = table.frame().minY() + last.maxY() - table.contentOffset().y;
        EXPECT_LE(lastBottomInView, screen->msgTextField()->frame().minY()) << count;
        navigation->popToRootViewControllerAnimated(false);
        settleBackgroundWork();
    }
}

TEST_F(GroupChatTableTest, AnUntitledGroupIsTitledByItsMembersAndARenameRetitlesAtOnce) {
    const int64_t group = makeGroup(kPeer, {kMobile}, "");
    const auto screen = open(group);
    EXPECT_NE(screen->titleNameLabel()->text().find("name-" + std::string(kMobile)), std::string::npos)
        << screen->titleNameLabel()->text();
    groups.renameGroup(group, "renamed");
    waitFor([&] { return screen->titleNameLabel()->text() == "renamed"; }, "the new title");
}

TEST_F(GroupChatTableTest, HistoryPagesKeepTheFirstMessageInSightAndThePullDownClosesAfterTwoSeconds) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const int64_t now = CoreUtils::getLongFormatWithNowDate();
    for (int i = 0; i < 30; ++i) storeMessage(group, kPeer, "m" + std::to_string(i), now - (30 - i) * 1000);
    const auto screen = open(group);
    waitFor([&] { return screen->rows().size() == 25; }, "the first page");
    settleBackgroundWork();
    EXPECT_EQ(texts(*screen).front(), "m5");

    auto& table = *screen->detailTableView();
    driver.drag(table, {0, -70});
    driver.endDrag(table);
    waitFor([&] { return screen->rows().size() == 30; }, "the older page");
    settleBackgroundWork();
    // "m5" is now row 5, 24 points below the top.
    EXPECT_EQ(texts(*screen)[5], "m5");
    EXPECT_NEAR(table.rectForRowAtIndexPath({0, 5}).origin.y - table.contentOffset().y, 24, 0.5);
    EXPECT_TRUE(screen->plrRefreshTableHeaderDataSourceIsLoading(*screen->refreshHeaderView()));
    advance(std::chrono::milliseconds(1999));
    loop().runPending();
    EXPECT_TRUE(screen->plrRefreshTableHeaderDataSourceIsLoading(*screen->refreshHeaderView()));
    advance(std::chrono::milliseconds(1));
    loop().runPending();
    EXPECT_FALSE(screen->plrRefreshTableHeaderDataSourceIsLoading(*screen->refreshHeaderView()));
}

}  // namespace
}  // namespace quenta::test
