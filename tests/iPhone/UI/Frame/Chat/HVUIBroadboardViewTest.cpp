/*
 * Tests the board that lists a group's activities: how it is filled, how its rows read, and what a
 * tap on a row opens. Activities are placed in the service first, then refreshContent() fetches
 * them and the rows are read back as short strings. Request counts taken before and after show
 * when the board goes to the network. Taps go through the table's delegate, and the result is read
 * from the top of the navigation stack.
 */
#include <gtest/gtest.h>

#include "Core/Model/HVModelActivity.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/UIAlertView.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Puts the board on a host controller that is already on the navigation stack, so the screens
// opened by a tap are pushed above host and host on top means nothing opened.
class HVUIBroadboardViewTest : public test::ActivityScreenFixture {
protected:
    HVUIBroadboardViewTest() {
        push(host);
        board = std::make_shared<HVUIBroadboardView>(Rect{0, 44, 320, 400}, UITableView::Style::plain);
        board->setGroupID(group);
        board->setOwnerController(host);
        host->view()->addSubview(board);
    }
    // Fills the board from the service (its first showing).
    void fill() {
        board->refreshContent();
        // Waits for at least one row, so an activity must have been added to the group beforehand;
        // the empty group's test waits for the answer in its own way.
        waitFor([&] { return !board->activityArray().empty(); }, "the board's rows");
    }
    // Renders a row as its kind, a space and its text, with " *" added when marked, for example
    // "通知 Fire drill *".
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        for (int row = 0; row < static_cast<int>(board->activityArray().size()); ++row) {
            const auto look = board->lookOfRow(row);
            shown.push_back(look.kind + " " + look.text + (look.marked ? " *" : ""));
        }
        return shown;
    }
    void tap(int row) { board->tableDelegate()->didSelectRowAtIndexPath(*board, {0, row}); }
    std::string openedUrl() const {
        // The cast gives null for other controllers, and the placeholder then makes a comparison
        // fail with a readable value.
        const auto page = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
        return page ? page->url() : "<no page>";
    }

    std::shared_ptr<UIViewController> host = std::make_shared<UIViewController>();
    std::shared_ptr<HVUIBroadboardView> board;
};

TEST_F(HVUIBroadboardViewTest, TheFirstShowingFetchesOnceThenRowsComeFromTheStoreNewestFirst) {
    // The creation times 1000, 3000 and 2000 are out of order on purpose: newest first gives
    // Canteen, Picnic, Fire drill. The fourth activity is the newest but belongs to group 999, so
    // it must not appear.
    addActivity(1, HVModelActivity::kNotice, group, kColleague, {}, {}, {{"createTime", 1000}, {"content", "Fire drill"}});
    addActivity(2, HVModelActivity::kSurvey, group, kColleague, {}, {}, {{"createTime", 3000}, {"title", "Canteen"}});
    addActivity(3, 9, group, kColleague, {}, {}, {{"createTime", 2000}, {"content", "Picnic"}});
    addActivity(4, HVModelActivity::kVote, 999, kColleague, {}, {}, {{"createTime", 4000}});

    const size_t before = framesOf(kQueryNew);
    board->refreshContent();
    EXPECT_FALSE(board->waitingView()->isHidden());
    waitFor([&] { return !board->activityArray().empty(); }, "the board's rows");
    ASSERT_EQ(framesOf(kQueryNew), before + 1);
    const auto sent = bodiesOf(kQueryNew).back();
    // The default of -1 makes a missing key fail too; the first request has to send 0 explicitly.
    EXPECT_EQ(sent.value("lastSynchTime", -1), 0);
    EXPECT_EQ(sent["qunId"], group);
    EXPECT_TRUE(board->waitingView()->isHidden());
    EXPECT_TRUE(board->tipsView()->isHidden());
    // An unknown kind reads as an activity.
    EXPECT_EQ(rows(), (std::vector<std::string>{"调查 Canteen", "活动 Picnic", "通知 Fire drill"}));

    // Id 1 is the fire drill, which gains the mark; 77 matches no row and must have no effect.
    board->setNoJoinActivityIdSet(std::set<int64_t>{1, 77});
    EXPECT_EQ(rows(), (std::vector<std::string>{"调查 Canteen", "活动 Picnic", "通知 Fire drill *"}));

    board->refreshContent();
    // Background work is settled before counting, so a request sent late would still be noticed.
    settle();
    EXPECT_EQ(framesOf(kQueryNew), before + 1);
}

TEST_F(HVUIBroadboardViewTest, AnEmptyGroupKeepsItsTipAfterTheAnswer) {
    const size_t before = framesOf(kQueryNew);
    board->refreshContent();
    // No rows will arrive to wait for, so the end is recognised by the sent request together with
    // the hidden waiting view.
    waitFor([&] { return framesOf(kQueryNew) == before + 1 && board->waitingView()->isHidden(); }, "the answer");
    EXPECT_FALSE(board->tipsView()->isHidden());
    EXPECT_EQ(board->separatorStyle(), UITableView::SeparatorStyle::none);
}

TEST_F(HVUIBroadboardViewTest, ASurveyOpensItsPageAndOtherKindsTheirDetail) {
    // The survey's later time, 2000 against 1000, puts it in row 0 and the vote in row 1, which
    // the taps below rely on.
    const int64_t survey = addActivity(kAbove32Bits, HVModelActivity::kSurvey, group, kColleague, {}, {},
                                       {{"createTime", 2000}, {"title", "Canteen"}});
    addActivity(5, HVModelActivity::kVote, group, kColleague, {"a"}, {}, {{"createTime", 1000}});
    fill();

    tap(0);
    // Rebuilds the expected query by hand; the page address carries it Base64-encoded as its last
    // part, so the order of the parameters matters as well.
    const std::string query = "type=1&surveyId=" + std::to_string(survey) + "&loginName=" + std::string(kMobile) +
                              "&sId=" + SessionManager::getInstance()->currentSessionId().value_or("?");
    EXPECT_EQ(openedUrl(), "http://" + HVSettings::webHost() + "/m/activity/mobileJoin/" + Base64::encode(std::string_view(query)));
    // Opening the survey page must leave the board flagged to refresh when it appears again.
    EXPECT_TRUE(board->needRefreshWhenAppear());
    navigation->popViewControllerAnimated(false);

    tap(1);
    const auto detail = std::dynamic_pointer_cast<HVUIActivityDetailController>(topController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityID(), 5);
}

TEST_F(HVUIBroadboardViewTest, TheSurveyPageIsNotOpenedWithoutASession) {
    addActivity(6, HVModelActivity::kSurvey, group, kColleague, {}, {}, {{"title", "Canteen"}});
    fill();
    // The rows are loaded while the session still exists; logging out earlier would leave fill()
    // without its answer.
    SessionManager::getInstance()->logout();
    RunLoop::main().runPending();
    EXPECT_FALSE(HVSurveyPage::url(6));
    tap(0);
    EXPECT_EQ(topController(), host);
    // Checked with ASSERT because calling back() on an empty list is undefined.
    ASSERT_FALSE(UIAlertView::visibleAlerts().empty());
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->message(), "网络异常，请稍后再试！");
}

}  // namespace
}  // namespace quenta
