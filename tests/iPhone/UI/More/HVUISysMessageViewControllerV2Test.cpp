/*
 * Checks the system message screen against a real store and a service whose queries are recorded:
 * opening, marking read, headers, deleting by swipe and loading older messages. The screen shows
 * stored messages at once, while read marks and deletes are written in the background, so the
 * cases use waitFor() or settleBackgroundWork() before they look at the store. Two cases let
 * another writer hold the store and use an event log to show that the screen did not wait for it.
 */
#include <gtest/gtest.h>

#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/More/HVUISysMessageViewControllerV2Test.h"

namespace quenta::test {
namespace {

// A day in milliseconds, 24 * 60 * 60 * 1000, the unit of the message dates.
constexpr int64_t kDay = 86'400'000;

TEST_F(HVUISysMessageViewControllerV2Test, AnEmptyStoreShowsTheTipAndStillAsksForNewerMessagesThanNone) {
    open();
    EXPECT_EQ(screen->title(), "Quenta使");
    EXPECT_EQ(screen->sysMessageTableView()->numberOfSections(), 0);
    EXPECT_FALSE(screen->noSysMsgView()->isHidden());
    EXPECT_EQ(screen->noSysMsgView()->tipLabel()->text(), "下拉刷新数据\n暂无数据");
    // The query is sent in the background, so the case waits for it. With nothing stored it
    // carries ID 0, and the service is still asked for up to ten messages.
    waitFor([&] { return queries(6102).size() == 1; }, "the newer-messages query");
    EXPECT_EQ(queries(6102)[0]["sysMessageId"], 0);
    EXPECT_EQ(queries(6102)[0]["count"], 10);
}

TEST_F(HVUISysMessageViewControllerV2Test, OpeningMarksEveryMessageReadAndPostsTheTwoNotificationsOnce) {
    storeMessages(3);
    ASSERT_EQ(HVSysMessageDataManager().getUnReadCount(), 3);
    // Counts the posts under each name. The whole map is compared below, so a name that is absent
    // and one posted twice both fail.
    std::map<std::string, int> posted;
    for (const char* name : {MessageDispatcher::kSystemMessageRefresh, MessageDispatcher::kMessageGroupList}) {
        // name is captured by value because it changes with each turn of the loop, while posted is
        // shared by both observers.
        HVNotificationCenter::addObserver(this, [&posted, name](const Notification&) { ++posted[name]; }, name);
    }
    open();
    waitFor([&] { return queries(6102).size() == 1; }, "the newer-messages query");
    advance(1s);
    waitFor([&] { return !posted.empty(); }, "the counts' notifications after the messages are marked read");
    EXPECT_EQ(HVSysMessageDataManager().getUnReadCount(), 0);
    EXPECT_EQ(posted, (std::map<std::string, int>{{MessageDispatcher::kSystemMessageRefresh, 1},
                                                  {MessageDispatcher::kMessageGroupList, 1}}));
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"通知 1", "通知 2", "通知 3"}));
    // The query starts from the newest stored message, whose ID is 3.
    EXPECT_EQ(queries(6102)[0]["sysMessageId"], 3);
    EXPECT_TRUE(screen->noSysMsgView()->isHidden());

    // Each a left bubble without head, name or time, on the system background.
    auto& table = *screen->sysMessageTableView();
    // The path {2, 0} names the third message.
    const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(cell);
    const auto bubble = std::dynamic_pointer_cast<HVChatCellViewForSys>(cell->chatCell());
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->headerPhoto()->isHidden());
    EXPECT_TRUE(bubble->titleLabel()->isHidden());
    EXPECT_TRUE(bubble->timeLabel()->isHidden());
    EXPECT_EQ(bubble->backgroundImageView()->frame().origin, (Point{35, 0}));
    EXPECT_EQ(bubble->backgroundImageView()->frame().size.width, 250);
    // The row takes the full height of the display model and the bubble 10 less, which leaves a
    // gap between messages: a model 60 high would give a row of 60 and a bubble of 50.
    EXPECT_EQ(bubble->backgroundImageView()->frame().size.height,
              bubble->data()->currSize().height - 10);
    EXPECT_EQ(table.rectForRowAtIndexPath({2, 0}).size.height, bubble->data()->currSize().height);
}

// The screen lays out the records it shows without writing them: their display models are kept
// beside them, as every list of messages keeps its own.
TEST_F(HVUISysMessageViewControllerV2Test, TheRecordsShownAreNotWrittenByTheScreen) {
    storeMessages(2);
    open();
    // This record is handed straight to the screen without being stored, so records from both
    // sources are checked below.
    auto handed = HVModelMessage::msgWithContent("另一条");
    handed->date = now();
    screen->appendMessageToArray(handed);
    screen->sysMessageTableView()->reloadData();

    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"通知 1", "通知 2", "另一条"}));
    for (const auto& record : screen->chatMsgArray()) {
        SCOPED_TRACE(record->msgText.value_or(""));
        EXPECT_FALSE(record->chatData) << "the screen set the record's model";
        // Opening marks the messages read in the store, as the case above shows, but the records
        // held by the screen keep their 0.
        EXPECT_EQ(record->readed, 0) << "the screen marked the record";
    }
}

// A catch-up may hold the user's main file for a while: the messages show at once and are
// marked read once the other writer lets go.
TEST_F(HVUISysMessageViewControllerV2Test, OpeningWhileAnotherWriterHoldsTheStoreShowsTheMessagesAtOnceAndReadsThemOnceItLetsGo) {
    storeMessages(2);
    EventLog log;
    // The writer takes the store before the screen opens. It is declared after the log it reports
    // to, so it is destroyed first.
    OtherStoreWriter writer(log.recorder());
    open();
    log("opened");
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"通知 1", "通知 2"}));
    writer.letGo();

    // "opened" standing first shows that open() returned while the writer still held the store.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"opened", "the other writer let go"}));
    waitFor([&] { return HVSysMessageDataManager().getUnReadCount() == 0; }, "the messages marked read");
}

TEST_F(HVUISysMessageViewControllerV2Test, HeadersNameTodayYesterdayTheDayAndTheYear) {
    const int64_t today = now();
    // From late November, 40 days back is the middle of October in the same year, and 400 days
    // back is more than a year and so falls in the year before.
    const int64_t earlier = today - 40 * kDay;  // the manual clock stands in late November
    const int64_t lastYear = today - 400 * kDay;
    HVSysMessageDataManager().insertSysMessages({sysMessage(1, "去年", lastYear), sysMessage(2, "早些", earlier),
                                                 sysMessage(3, "昨天的", today - kDay), sysMessage(4, "今天的", today)});
    open();
    // The expected texts come from the same helpers for dates, so the case checks which form is
    // chosen for each age and not the details of the format.
    const auto time = [](int64_t millis) { return CoreUtils::getTimeStringWithDate(CoreUtils::getDateFormatWithLong(millis)); };
    const auto day = [](int64_t millis) { return CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(millis)); };
    EXPECT_EQ(headerText(0), day(lastYear) + " " + time(lastYear));
    EXPECT_EQ(headerText(1), day(earlier) + " " + time(earlier));
    EXPECT_EQ(headerText(2), "昨天 " + time(today - kDay));
    EXPECT_EQ(headerText(3), "今天 " + time(today));
    // Four digits come before the year character, so it is found at byte 4. The two checks on it
    // do not rest on the helpers above and show that the year is written only for the older
    // message.
    EXPECT_EQ(headerText(0).find("年"), 4u);
    EXPECT_EQ(headerText(1).find("年"), std::string::npos);
}

TEST_F(HVUISysMessageViewControllerV2Test, ASwipeDeletesTheShownMessageAndItStaysGoneAfterARestart) {
    HVSysMessageDataManager().insertSysMessages(
        {sysMessage(1, "一", now()), sysMessage(2, "", now()), sysMessage(3, "三", now()), sysMessage(4, "四", now())});
    open();
    ASSERT_EQ(bubbleTexts(), (std::vector<std::string>{"一", "三", "四"}));  // an empty text shows nothing
    // Index 1 is the second message on show, the one with ID 3. The message with the empty text is
    // not shown, so indexes on the screen and in the store differ, and the delete has to go by
    // what is shown.
    ASSERT_TRUE(driver().swipeDelete(*screen->sysMessageTableView(), {1, 0}));
    advance(1s);
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"一", "四"}));

    settleBackgroundWork();  // the restart comes after the delete is written
    navigation->popToRootViewControllerAnimated(false);
    // Drops the fixture's own reference after the pop, so the old screen is let go before the
    // store is reopened and the next one reads everything from the file.
    screen.reset();
    HVDatabaseManager::resetInstance();  // the store is opened afresh from its file, as sign-in does
    HVDatabaseManager::getInstance();
    open();
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"一", "四"}));
    // Three records remain of four: the hidden one with the empty text was not deleted along with
    // the swiped one.
    EXPECT_EQ(HVSysMessageDataManager().getAllSysMessages().size(), 3u);
}

// A catch-up may hold the user's main file for a while: the swiped row goes at once, a refresh
// before the delete is written does not bring it back, and the delete is kept once the writer lets go.
TEST_F(HVUISysMessageViewControllerV2Test, ASwipeWhileAnotherWriterHoldsTheStoreHidesTheRowAtOnceAndDeletesItOnceItLetsGo) {
    HVSysMessageDataManager().insertSysMessages({sysMessage(1, "一", now()), sysMessage(2, "二", now())});
    open();
    EventLog log;
    OtherStoreWriter writer(log.recorder());
    // The writer already holds the store, so the delete cannot be written yet and the row has to
    // go from the screen alone.
    ASSERT_TRUE(driver().swipeDelete(*screen->sysMessageTableView(), {0, 0}));
    log("swiped");
    advance(1s);
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"二"}));
    // The store still contains both messages at this point, so a refresh that simply reloaded it
    // would show the deleted one again.
    HVNotificationCenter::postNotificationName(MessageDispatcher::kSystemMessageRefresh);
    advance(1s);
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"二"}));
    writer.letGo();

    EXPECT_EQ(log.events(), (std::vector<std::string>{"swiped", "the other writer let go"}));
    // Once the delete is in the store, the list must be the same as while it was pending.
    waitFor([&] { return HVSysMessageDataManager().getAllSysMessages().size() == 1; }, "the delete written");
    advance(1s);
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"二"}));
}

TEST_F(HVUISysMessageViewControllerV2Test, PullingDownAsksForTenBeforeTheOldestAndStopsLoadingAfterTwoSeconds) {
    // These five exist on the service alone and are dated a day earlier, so they can reach the
    // screen only through the query for older messages.
    for (int i = 0; i < 5; ++i) sysMessages.addMessage(test::SessionFixture::kMobile, {{"message", "旧的"}, {"createTime", now() - kDay}});
    HVSysMessageDataManager::Messages stored;
    // IDs 30 to 54 give 25 stored messages; with the five older ones the screen ends up with the
    // 30 waited for below.
    for (int64_t id = 30; id < 55; ++id) stored.push_back(sysMessage(id, "新的", now()));
    HVSysMessageDataManager().insertSysMessages(stored);
    open();
    waitFor([&] { return queries(6102).size() == 1; }, "the newer-messages query");

    auto& table = *screen->sysMessageTableView();
    // The pull starts from the top of the list. Dragging 80 points beyond it and letting go starts
    // the loading.
    table.setContentOffset({0, 0});
    driver().drag(table, {0, -80});
    driver().endDrag(table);
    EXPECT_EQ(screen->refreshHeaderView()->state(), RefreshState::loading);
    waitFor([&] { return screen->chatMsgArray().size() == 30; }, "the older page shown");
    ASSERT_EQ(queries(6103).size(), 1u);
    // The oldest message held has ID 30, and the service is asked for up to ten before it. It has
    // five, so the page comes back short.
    EXPECT_EQ(queries(6103)[0]["sysMessageId"], 30);
    EXPECT_EQ(queries(6103)[0]["count"], 10);
    EXPECT_EQ(bubbleTexts().front(), "旧的");
    // Messages fetched by the pull are marked read as well, since they are shown at once.
    EXPECT_EQ(HVSysMessageDataManager().getUnReadCount(), 0);

    // The header keeps loading for a fixed two seconds, even though the page is already on show:
    // it still loads after 1900 ms and is back to normal with the last 100.
    advance(1900ms);
    EXPECT_EQ(screen->refreshHeaderView()->state(), RefreshState::loading);
    advance(100ms);
    EXPECT_EQ(screen->refreshHeaderView()->state(), RefreshState::normal);
}

}  // namespace
}  // namespace quenta::test
