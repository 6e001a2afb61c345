/*
 * Runs the conference list and record screens against stored conferences and a scripted service.
 * Data reaches a screen either from the store when it opens or through HVNotificationCenter when a
 * conference, a page or records arrive. The tests push a controller, wait until its request has
 * been received, move the manual clock on to release the delayed reply, and then check rows,
 * labels and the screen that a tap opens. Waiting for the request comes first because the reply,
 * with its delay, is made only when the request arrives.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListTableView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListTableViewCell.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceRecordViewController.h"
#include "tests/iPhone/UI/Documents/ConferenceScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Buz = HVAudioConferenceBuzManager;
using Request = HVAudioConferenceRequest;
using Table = HVUIAudioConferenceListTableView;
constexpr int64_t kTenOClock = 1765792800000LL;  // 2025-12-15 10:00 UTC

// Builds a conference in memory only; store or announce passes it on. In these tests status 1
// shows as in progress and status 2 as ended.
std::shared_ptr<HVModelAudioConference> conference(int64_t id, int64_t status, std::optional<int64_t> group,
                                                   const std::string& title = "例会") {
    auto made = std::make_shared<HVModelAudioConference>();
    made->conId = id;
    made->status = status;
    made->qunId = group;
    made->title = title;
    made->startTime = kTenOClock;
    return made;
}

// An ended conference as the service lists it. It names its creator and has no group, unlike those
// made by the function above.
nlohmann::json conferenceJson(int64_t id, const std::string& creator) {
    return {{"id", id}, {"title", "会" + std::to_string(id)}, {"status", 2}, {"creatorLoginName", creator},
            {"startTime", kTenOClock}};
}

class ConferenceListsTest : public test::ConferenceScreenFixture {
protected:
    std::shared_ptr<HVUIAudioConferenceListViewController> open(int type, std::optional<int64_t> group) {
        auto list = std::make_shared<HVUIAudioConferenceListViewController>();
        // Type and group are set before the push, so the list the screen loads while it appears is
        // already the right one.
        list->setType(type);
        list->setQunId(group);
        push(list);
        return list;
    }
    static std::vector<int64_t> ids(const HVUIAudioConferenceListViewController& list) {
        std::vector<int64_t> out;
        // A conference without an id turns up as 0, an id no test uses, so it shows as a mismatch
        // instead of being skipped.
        for (const auto& entry : list.tableView()->conferenceList()) out.push_back(entry->conId.value_or(0));
        return out;
    }
    static std::shared_ptr<HVUIAudioConferenceListTableViewCell> row(const HVUIAudioConferenceListViewController& list, int index) {
        // The result is null if the cell is of another class. Callers use it at once, so they ask
        // only for rows that exist.
        return std::dynamic_pointer_cast<HVUIAudioConferenceListTableViewCell>(list.tableView()->cellForRowAtIndexPath({0, index}));
    }
    static void announce(const std::shared_ptr<HVModelAudioConference>& changed) {
        // Nothing is written to the store here, so a change in an open list comes from the
        // notification itself.
        HVNotificationCenter::postNotificationName(Request::kUpdate, {}, {{"conference", changed}});
    }
    static void store(const std::vector<std::shared_ptr<HVModelAudioConference>>& conferences) {
        // ASSERT_TRUE needs a function that returns void, so this helper cannot hand back a
        // result.
        for (const auto& entry : conferences) ASSERT_TRUE(Buz::updateConference(*entry));
    }
};

TEST_F(ConferenceListsTest, GroupListsShowTheirConferencesAndFollowUpdatesOfTheirGroupOnly) {
    // Group 7 gets one conference of each status 0, 1 and 2, and group 8 one in progress.
    // Filtering by group alone must therefore give three entries, and by group and progress only
    // conference 1.
    store({conference(1, 1, 7, ""), conference(2, 2, 7), conference(3, 1, 8), conference(4, 0, 7)});
    // Nothing is stored for group 9, so the list has to show its tip in place of rows.
    const auto empty = open(Table::kInProgressOfGroup, 9);
    EXPECT_FALSE(empty->tableView()->tipView()->isHidden());
    navigation->popViewControllerAnimated(false);

    const auto all = open(Table::kAllOfGroup, 7);
    EXPECT_EQ(ids(*all).size(), 3u);
    navigation->popViewControllerAnimated(false);

    const auto running = open(Table::kInProgressOfGroup, 7);
    EXPECT_EQ(ids(*running), (std::vector<int64_t>{1}));
    EXPECT_TRUE(running->tableView()->tipView()->isHidden());
    EXPECT_EQ(running->title(), "电话会议");
    EXPECT_EQ(row(*running, 0)->titleLabel()->text(), "无主题");
    EXPECT_EQ(row(*running, 0)->timeLabel()->text(),
              "会议进行中，开始时间：" + CoreUtils::getTimeStringWithDate(dateFromMillis(kTenOClock)));

    // The running conference of group 8 is announced as ended; a list that ignored the group would
    // take it in as a new row.
    announce(conference(3, 2, 8));
    EXPECT_EQ(ids(*running), (std::vector<int64_t>{1})) << "another group's conference changes nothing";
    // Conference 2 was stored as ended and so was not in this list. Announced with status 1, it
    // now belongs there and goes to the end.
    announce(conference(2, 1, 7, "周会"));
    EXPECT_EQ(ids(*running), (std::vector<int64_t>{1, 2})) << "appended";
    // The row is found again by its id, so conference 1 keeps its place although its status no
    // longer fits the list.
    announce(conference(1, 2, 7, "早会"));
    EXPECT_EQ(ids(*running), (std::vector<int64_t>{1, 2})) << "replaced in place, the ended one stays";
    EXPECT_EQ(row(*running, 0)->titleLabel()->text(), "早会");
    // rfind with position 0 can match only at the start, so a result of 0 means that the label
    // begins with this prefix.
    EXPECT_EQ(row(*running, 0)->timeLabel()->text().rfind("会议时间：", 0), 0u);

    // Row 1 is conference 2, which came in through the announcement alone, so the panel must
    // receive the object from the list.
    ASSERT_TRUE(driver().selectRow(*running->tableView(), {0, 1}));
    advance(1s);
    const auto panel = std::dynamic_pointer_cast<HVUIAudioConferenceControlViewController>(topController());
    ASSERT_TRUE(panel) << "a list of conferences in progress opens their panel";
    EXPECT_EQ(panel->conference()->conId, 2);
}

// The service answers each page on the manual clock (the first after 2 s, once the screen has shown
// its stored page; the next after 0.5 s), and the test waits for each answer to cross the socket and
// its end to be delivered before it looks at the list.
TEST_F(ConferenceListsTest, TheOwnListMergesEachPageWhereItsFirstConferenceStandsAndLoadsAtLeastTwoSeconds) {
    // These three are stored before the screen opens and come again in the service's first page,
    // which puts the merging of duplicates to the test.
    for (int64_t id : {30, 29, 28}) {
        HVModelAudioConference stored;
        stored.parseJsonData(conferenceJson(id, kMobile));
        ASSERT_TRUE(Buz::updateConference(stored));
    }
    int pages = 0;
    service.on(15107, [&](const service::ReceivedFrame&) {
        nlohmann::json list = nlohmann::json::array();
        // The first request gets four conferences and any later one an empty array, which stands
        // for the end of the list.
        const bool first = pages++ == 0;
        if (first)
            for (int64_t id : {30, 29, 28, 27}) list.push_back(conferenceJson(id, kMobile));
        service::ServiceReply reply{{{"stateCode", 0}, {"stateDesc", ""}, {"audioConList", list}}};
        reply.delay = first ? 2s : 500ms;
        return std::vector<service::ServiceReply>{reply};
    });
    // Counts the pages announced. The stored page is the first of them, so the waits below look
    // for 2 and 3, not 1 and 2.
    int pagesHeard = 0;
    HVNotificationCenter::addObserver(this, [&](const Notification&) { ++pagesHeard; }, Request::kPreList);
    const auto list = open(Table::kOwn, std::nullopt);
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{30, 29, 28})) << "the stored page first";
    waitForFrames(15107, 1);
    EXPECT_EQ(bodiesOf(15107).at(0)["count"], 24);
    EXPECT_FALSE(bodiesOf(15107).at(0).contains("conId")) << "the newest page";
    advance(2s);
    waitFor([&] { return pagesHeard == 2; }, "the service's page");
    settleBackgroundWork();  // the first query's end, queued after its page
    // 30, 29 and 28 have come from both the store and the service but appear once; only 27 is
    // added.
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{30, 29, 28, 27}));

    const auto table = list->tableView();
    // Calls the footer's callback directly, in place of dragging the list to its end.
    table->refreshTableFooterDidTriggerRefresh(*table->refreshFooterView());
    waitForFrames(15107, 2);
    // The next page is asked for from the last conference shown, 27.
    EXPECT_EQ(bodiesOf(15107).at(1)["conId"], 27);
    advance(500ms);
    waitFor([&] { return pagesHeard == 3; }, "the service's empty page");
    settleBackgroundWork();
    EXPECT_TRUE(table->refreshTableFooterDataSourceIsLoading(*table->refreshFooterView())) << "answered, not yet 2 s";
    // The answer came after 0.5 s; with these 1.5 s the footer reaches its minimum of 2 s and may
    // stop loading.
    advance(1500ms);
    EXPECT_FALSE(table->refreshTableFooterDataSourceIsLoading(*table->refreshFooterView()));
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{30, 29, 28, 27})) << "an empty page changes nothing";
    // The observer captures pagesHeard by reference, so it has to go before the test returns.
    HVNotificationCenter::removeObserver(this);

    // Row 3 is conference 27, the one that only the service knew at first.
    ASSERT_TRUE(driver().selectRow(*table, {0, 3}));
    advance(1s);
    const auto records = std::dynamic_pointer_cast<HVUIAudioConferenceRecordViewController>(topController());
    ASSERT_TRUE(records) << "the own list opens the records";
    EXPECT_EQ(records->conference()->conId, 27);
}

TEST_F(ConferenceListsTest, RecordsAddUpTheMinutesAndChargesOfTheirOwnConferenceOnly) {
    const auto made = createConference({{"我", kMobile, 1}, {"甲", "13700000001"}});
    const int64_t id = *made->conId;
    auto records = std::make_shared<HVUIAudioConferenceRecordViewController>();
    // The conference is set before the push, because the screen asks for its records while it
    // appears.
    records->setConference(made);
    // Answered 1.5 s after the request on the manual clock: the screen asks for them while it is
    // pushed (which takes 1 s), so it is seen before they arrive.
    service.on(15108, [id](const service::ReceivedFrame&) {
        service::ServiceReply reply{nlohmann::json{
                {"stateCode", 0},
                {"stateDesc", ""},
                {"audioConRecordList",
                 {{{"id", 1}, {"conId", id}, {"name", "我"}, {"phoneNumber", kMobile}, {"durationMinute", 12}, {"amount", 5}},
                  {{"id", 2}, {"conId", id}, {"name", "甲"}, {"phoneNumber", "13700000001"}, {"durationMinute", 7}, {"amount", 3}}}}}};
        // The delay outlasts the push by half a second, which leaves time to see the label with
        // zero sums.
        reply.delay = 1500ms;
        return std::vector<service::ServiceReply>{reply};
    });
    push(records);
    EXPECT_EQ(records->amountLabel()->text(), "计时时长：0分钟，扣费0群币") << "nothing stored yet";
    // The clock may move only after the request has arrived, since the delay of the reply is
    // counted from then.
    waitForFrames(15108, 1);
    advance(1500ms);
    waitFor([&] { return records->recordList().size() == 2; }, "the records");
    // The sums of both records: 12 + 7 = 19 minutes and 5 + 3 = 8 in charges.
    EXPECT_EQ(records->amountLabel()->text(), "计时时长：19分钟，扣费8群币");
    EXPECT_EQ(records->titleLabel()->text(), "会议主题：周会");
    EXPECT_EQ(records->statusLabel()->text(), "会议尚在进行");
    ASSERT_TRUE(records->controlItem());
    EXPECT_EQ(records->navigationItem().rightBarButtonItem(), records->controlItem());

    // The list sent for the other conference is empty on purpose: a screen that ignored conId
    // would lose its two records.
    HVNotificationCenter::postNotificationName(
        Request::kRecordUpdate, {},
        {{"conId", id + 1}, {"recordList", std::vector<std::shared_ptr<HVModelAudioConferenceRecord>>{}}});
    // Runs whatever the notification has queued. Otherwise an unchanged size could just mean that
    // nothing had been delivered yet.
    loop().runPending();
    EXPECT_EQ(records->recordList().size(), 2u) << "another conference's records change nothing";

    records->controlItem()->tap();
    advance(1s);
    const auto panel = std::dynamic_pointer_cast<HVUIAudioConferenceControlViewController>(topController());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->conference()->conId, id);

    // Changing a copy leaves made as it was, so the new status reaches the screen only through
    // setConference.
    auto ended = std::make_shared<HVModelAudioConference>(*made);
    ended->status = 2;
    records->setConference(ended);
    // This time the id matches, so the empty list replaces the two records and both sums fall back
    // to 0.
    HVNotificationCenter::postNotificationName(
        Request::kRecordUpdate, {},
        {{"conId", id}, {"recordList", std::vector<std::shared_ptr<HVModelAudioConferenceRecord>>{}}});
    loop().runPending();
    EXPECT_EQ(records->amountLabel()->text(), "计时时长：0分钟，扣费0群币");
    EXPECT_EQ(records->statusLabel()->text(), "会议已结束");
    EXPECT_FALSE(records->navigationItem().rightBarButtonItem()) << "an ended conference has no panel button";
}

}  // namespace
}  // namespace quenta
