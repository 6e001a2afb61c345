/*
 * Runs the conversation list on its screen over stored messages and groups, and checks what its
 * table, header, search results and waiting view show. Most cases store conversations first and
 * then call showList, whose first rebuild reads them. Later changes reach the list through
 * notifications, through stored records or through a direct call of its rebuild. advance moves the
 * clock, while waitFor is used where an answer of the service has to arrive. The list closes with
 * the system entry, so the expected row counts are one higher than the number of conversations.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Chat/Conversations/GroupListViewControllerTest.h"

namespace quenta::test {
namespace {

// A conversation the cache gains without announcing it shows when the list rebuilds.
TEST_F(GroupListViewControllerTest, ChangesInsideTheWindowEndInOneRebuildAfterTheLastOfThem) {
    showList();
    const size_t first = rowNames().size();
    // This adds a conversation without a notice, so the row count tells whether a rebuild has run
    // since.
    userMessages.getPersonalMsgGroupByMobile(std::string("13900000006"));
    advance(100ms);
    HVNotificationCenter::postNotificationName("HVNOTIFY_MSGGROUP_LIST");
    advance(100ms);
    HVNotificationCenter::postNotificationName("HVNOTIFY_MSGGROUP_LIST");
    // The notices went out at 100 ms and 200 ms; 399 ms more makes 599 ms, the last moment at
    // which the old rows must still show.
    advance(399ms);
    EXPECT_EQ(rowNames().size(), first) << "0.599 s after the first rebuild";
    advance(1ms);
    EXPECT_EQ(rowNames().size(), first + 1) << "0.6 s after the first rebuild";
    // A second unannounced conversation is the probe for a surplus rebuild: had each of the two
    // notices led to its own, this row would appear during the next two seconds.
    userMessages.getPersonalMsgGroupByMobile(std::string("13900000007"));
    advance(2s);
    EXPECT_EQ(rowNames().size(), first + 1) << "one rebuild only";
    // No time passes between this notice and the check, so the rebuild has to run inside the post
    // itself.
    HVNotificationCenter::postNotificationName("HVNOTIFY_MSGGROUP_LIST");
    EXPECT_EQ(rowNames().size(), first + 2) << "a change after the window rebuilds at once";
}

// The two dated rows come first, 5000 before 3000. The group without a message, the conversation
// without a message and the system entry have no time to sort by and follow in that order.
TEST_F(GroupListViewControllerTest, RowsComeNewestFirstAndEntriesWithoutATimeLast) {
    receive(kOther, "早", 3000);
    storeGroup(7, "项目组", 0, 5000);
    storeGroup(8, "新群", 0);
    // The conversation is created here without a message, which is what leaves it without a time.
    userMessages.getPersonalMsgGroupByMobile(std::string("13900000006"));
    showList();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"项目组", kOther, "新群", "13900000006", "Quenta使"}));
    EXPECT_TRUE(list->noChatView()->isHidden());
    EXPECT_FALSE(list->tableView()->isHidden());
}

// Rows give their cells back on a rebuild: a cell that showed an unread row shows a read one
// without its badge, and the other way round.
TEST_F(GroupListViewControllerTest, ACellTakenByAnotherRowShowsOnlyThatRow) {
    receive(kPeer, "未读", 2000);
    receive(kOther, "已读", 1000);
    userMessages.getMessageList(DialogId::personal(kOther));  // opening it reads it, a queued write
    // The list reads the unread counts when it rebuilds, so the queued write must be done before;
    // otherwise the second row could still count one unread message.
    Dispatch::waitUntilSerialQueuesIdle();
    showList();
    // Cells are made during layout, so the table is laid out before a cell is asked for.
    list->tableView()->layoutIfNeeded();
    // Gives the badge's text, or "-" when the badge is hidden or the row has no cell.
    const auto badgeOf = [this](int row) {
        const auto cell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(
            list->tableView()->cellForRowAtIndexPath({0, row}));
        return cell && !cell->newMsgBadge()->isHidden() ? cell->newMsgBadge()->textlbl()->text() : "-";
    };
    ASSERT_EQ(rowNames().front(), kPeer);
    EXPECT_EQ(badgeOf(0), "1");
    EXPECT_EQ(badgeOf(1), "-");

    // The date 3000 beats the 2000 of the other conversation, so the two rows swap places and the
    // read one now stands where the unread one was.
    receive(kOther, "又一条", 3000);
    userMessages.getMessageList(DialogId::personal(kOther));
    Dispatch::waitUntilSerialQueuesIdle();
    // Calling the rebuild directly avoids waiting for the window that collects notices.
    list->refreshMsgGroupListDataInner();
    list->tableView()->layoutIfNeeded();
    ASSERT_EQ(rowNames().front(), kOther);
    EXPECT_EQ(badgeOf(0), "-");
    EXPECT_EQ(badgeOf(1), "1");
}

// A rebuild keeps the row of a conversation that did not change; its cell still reads it again,
// since what it shows also depends on the zone and the day: in Tokyo the hour is one later than in
// Shanghai, and after midnight today's time reads "昨天". Three rows, so that the middle one is
// shown again by the cell that showed it.
TEST_F(GroupListViewControllerTest, ARebuildShowsTheZoneAndDayOfRowsThatStay) {
    // Copies the current facts and changes the zone alone, so the other facts of the device stay
    // as the fixture set them.
    const auto setDeviceZone = [](const std::string& zone) {
        DeviceFacts facts = DeviceFacts::current();
        facts.timeZone = zone;
        DeviceFacts::setCurrent(facts);
    };
    setDeviceZone("Asia/Shanghai");
    const int64_t now = CoreUtils::getLongFormatWithNowDate();
    receive(kPeer, "新", now);
    receive(kOther, "早", now - 1000);
    showList();
    list->tableView()->layoutIfNeeded();
    // Reads the cells of the two conversations; the third row is the system entry, whose time is
    // of no interest here.
    const auto timesShown = [this] {
        std::vector<std::string> times;
        for (int row = 0; row < 2; ++row) {
            const auto cell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(
                list->tableView()->cellForRowAtIndexPath({0, row}));
            times.push_back(cell ? cell->sendDateString()->text() : "-");
        }
        return times;
    };
    // The texts are computed anew at each call, so they follow the zone and the clock in force at
    // that moment.
    const auto timesOf = [&] {
        return std::vector<std::string>{UITableCellContactWayListItem::timeText(now),
                                        UITableCellContactWayListItem::timeText(now - 1000)};
    };
    ASSERT_EQ(timesShown(), timesOf());

    const auto inShanghai = timesOf();
    setDeviceZone("Asia/Tokyo");
    // Proves that the zone changes the texts at all. Without this, cells that kept their old text
    // would pass the next comparison.
    ASSERT_NE(timesOf(), inShanghai);
    list->refreshMsgGroupListDataInner();
    list->tableView()->layoutIfNeeded();
    EXPECT_EQ(timesShown(), timesOf());

    // 86'400'000 ms are one day, so both messages, one second apart, now date from the day before.
    clock().setWallMillis(now + 86'400'000);
    list->refreshMsgGroupListDataInner();
    list->tableView()->layoutIfNeeded();
    EXPECT_EQ(timesShown(), (std::vector<std::string>{"昨天", "昨天"}));
}

// Follows a deletion from the swipe to the store: the row, the waiting view and the stored
// messages change when the service has agreed, not when the button is tapped.
TEST_F(GroupListViewControllerTest, OnlyOneToOneRowsAreDeletedAndOnlyOnceTheServiceAgreed) {
    signIn();
    receive(kOther, "早", 4000);
    storeGroup(7, "项目组", 0, 3000);
    showList();
    auto& table = *list->tableView();
    // A group row and the system row do not accept the swipe, so no request may have gone out
    // after both tries.
    EXPECT_FALSE(driver.swipeDelete(table, {0, rowOf("项目组")}));
    EXPECT_FALSE(driver.swipeDelete(table, {0, rowOf("Quenta使")}));
    EXPECT_EQ(deletionRequests(), 0u);

    // The answer is held back for a second, which gives the checks below a moment between request
    // and answer.
    service.on(5113, service::Script::delayed(1s, service::Script::answerState(0, "")));
    // The swipe and the tap are separate steps here, so that the title of the confirmation button
    // can be read in between.
    ASSERT_TRUE(table.swipeRow({0, rowOf(kOther)}));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, rowOf(kOther)})->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(driver.tap(*table.cellForRowAtIndexPath({0, rowOf(kOther)})->deleteConfirmationButton()));
    EXPECT_FALSE(list->waitingView()->isHidden());
    // The request must have arrived before the clock moves; the row count that follows is then
    // taken while the answer is still pending.
    waitFor([&] { return deletionRequests() == 1; }, "the deletion request");
    EXPECT_EQ(rowNames().size(), 3u) << "the row stays until the service answers";
    advance(1s);
    waitFor([&] { return rowNames().size() == 2; }, "the deletion notice");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"项目组", "Quenta使"}));
    // The end of the waiting view is awaited on its own, as it need not fall together with the
    // removal of the row.
    waitFor([&] { return list->waitingView()->isHidden(); }, "the end of the wait");
    EXPECT_TRUE(storedWith(kOther).empty());
}

// A state other than 0 in the answer means refusal: the text that came with it is shown as a
// toast, and both rows, the conversation and the system entry, remain.
TEST_F(GroupListViewControllerTest, ARefusedDeletionKeepsTheRowAndShowsTheServicesText) {
    signIn();
    receive(kOther, "早", 4000);
    showList();
    service.on(5113, service::Script::answerState(9, "删除失败了"));
    ASSERT_TRUE(driver.swipeDelete(*list->tableView(), {0, rowOf(kOther)}));
    waitFor([&] { return !toasts().empty(); }, "the refusal");
    EXPECT_EQ(toasts(), std::vector<std::string>{"删除失败了"});
    EXPECT_EQ(rowNames().size(), 2u);
    EXPECT_TRUE(list->waitingView()->isHidden());
}

// There is no signIn here. The alert is looked up right after the swipe without any waiting, so
// the refusal must come from the client itself within the tap.
TEST_F(GroupListViewControllerTest, WithoutASessionADeletionIsRefusedAtOnceInsteadOfWaitingForever) {
    receive(kOther, "早", 4000);
    showList();
    ASSERT_TRUE(driver.swipeDelete(*list->tableView(), {0, rowOf(kOther)}));
    const auto alert = driver.currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), GroupListViewController::kOfflineAlert);
    EXPECT_TRUE(list->waitingView()->isHidden());
    EXPECT_EQ(rowNames().size(), 2u);
}

// The notice is posted by hand, without a request before it, so the case covers just the list's
// reaction to it.
TEST_F(GroupListViewControllerTest, ADeletionNoticeRemovesOnlyTheListedOneToOneRow) {
    receive(kOther, "早", 4000);
    receive("13900000006", "晚", 3000);
    showList();
    // An id that belongs to no row must leave the three rows alone.
    HVNotificationCenter::postNotificationName(HVUserMessageBuzManager::kSessionDelete, {},
                                               {{"dialogId", std::string("13911111111")}});
    EXPECT_EQ(rowNames().size(), 3u);
    HVNotificationCenter::postNotificationName(HVUserMessageBuzManager::kSessionDelete, {},
                                               {{"dialogId", std::string("13900000006")}});
    EXPECT_EQ(rowNames(), (std::vector<std::string>{kOther, "Quenta使"}));
    // The table is asked as well as the row array, since the two must agree on the count after a
    // row is taken out.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
}

// A header 88 high makes room for the banner at y 44. At a height of 44 the banner is parked at y
// -200, out of sight above the table.
TEST_F(GroupListViewControllerTest, TheHeaderShowsTheBannerOnlyWhileTheNetworkIsUnavailable) {
    showList();
    const auto settings = HVSettings::getInstance();
    struct Case {
        std::function<void()> apply;
        double headerHeight;
        bool indicatorTurning;
    };
    // The error state comes first, so the two states after it also prove that a banner already
    // shown goes away again.
    const Case cases[] = {
        {[&] { settings->updateStatusWithLoginError(); }, 88, false},
        {[&] { settings->updateStatusWithLogining(); }, 44, true},
        {[&] { settings->updateSysStatusLoginSuccess(); }, 44, false},
    };
    for (const auto& c : cases) {
        c.apply();
        // Changing the settings and announcing the change are separate steps here; the header is
        // read a second after the notice.
        HVNotificationCenter::postNotificationName(HVSettings::kSysStatusNotification);
        advance(1s);
        const auto header = list->tableView()->tableHeaderView();
        EXPECT_EQ(header->frame().size.height, c.headerHeight) << settings->sysStatus();
        EXPECT_EQ(list->indicatorView()->isAnimating(), c.indicatorTurning) << settings->sysStatus();
        EXPECT_EQ(list->sysStatusView()->frame().origin.y, c.headerHeight == 88 ? 44 : -200);
    }
    settings->updateStatusWithLoginError();
    HVNotificationCenter::postNotificationName(HVSettings::kSysStatusNotification);
    // The texts are compared without moving the clock, so they must be set while the notice is
    // handled.
    EXPECT_EQ(list->sysStatusView()->titleLabel()->text(), settings->sysDesc());
    EXPECT_EQ(list->sysStatusView()->detailLabel()->text(), settings->lastErrorDesc());
    EXPECT_EQ(list->indicatorView()->superview(), window) << "the indicator lives on the window";
}

// "cs" fits the initials of 测试 (ce shi) and of 财税 (cai shui), but not those of 值班 (zhi ban).
TEST_F(GroupListViewControllerTest, TheSearchFiltersByPinyinAndRunsAgainWhenTheRowsChange) {
    storeGroup(7, "测试", 0, 3000);
    storeGroup(8, "测试组", 0, 2000);
    storeGroup(9, "值班", 0, 1000);
    showList();
    driver.typeText(*list->topSearchBar()->searchField(), "cs");
    // The search result is read after the pending work of the loop has run.
    loop().runPending();
    ASSERT_TRUE(list->searchResultArray());
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& row : *list->searchResultArray()) found.push_back(row->getName());
        return found;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"测试", "测试组"}));
    const auto& results = list->searchDisplay()->searchResultsTableView();
    EXPECT_FALSE(results->isHidden());
    EXPECT_EQ(results->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(results->swipeRow({0, 0})) << "results cannot be deleted";

    // Moves past the window after the first rebuild; the second after the new group then leaves
    // time for a rebuild that was put off.
    advance(1s);
    // The new group matches the keyword too and is the newest at 4000, so it has to lead the
    // results without any further typing.
    storeGroup(10, "财税", 0, 4000);
    advance(1s);
    loop().runPending();
    EXPECT_EQ(names(), (std::vector<std::string>{"财税", "测试", "测试组"}));
}

}  // namespace
}  // namespace quenta::test
