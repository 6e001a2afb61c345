/*
 * Shows the SMS delivery state of one message's receivers and checks the screen against scripted
 * service answers. A case sets the archive's states or a scripted refusal, opens the screen, waits
 * until its query has ended and compares the rows as plain strings. The number of query frames and
 * the refresh button's spinner tell whether a query was sent and whether one is still running.
 * Answers arrive on the main loop, so nothing changes until a wait lets it run.
 */
#include <gtest/gtest.h>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateTableViewCell.h"
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshButton.h"
#include "tests/support/SignedInScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kMessage = 88;
constexpr uint32_t kQuery = 5112;

class HVUIQuerySmsSendStateViewControllerTest : public test::SignedInScreenFixture {
protected:
    static std::shared_ptr<HVModelMessageGroupMember> member(const std::string& loginName, const std::string& name) {
        auto made = std::make_shared<HVModelMessageGroupMember>();
        made->setLoginName(loginName);
        made->setName(name);
        return made;
    }
    void open() {
        screen = std::make_shared<HVUIQuerySmsSendStateViewController>(UITableView::Style::grouped);
        screen->setMsgServerId(kMessage);
        // The third member has neither login name nor name, so building the dictionary has to cope
        // with a blank entry.
        screen->makeAllMembersDictionary({member("13700000001", "张三"), member("13700000002", "李四"),
                                          std::make_shared<HVModelMessageGroupMember>()});
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
    }
    // Returns at once when no query is running, so it belongs after the step that starts one.
    void waitForAnswer() {
        waitFor([&] { return !screen->isQuerying(); }, "the query's answer");
    }
    // Each row as "name state".
    std::vector<std::string> rows() {
        std::vector<std::string> shown;
        auto& table = *screen->tableView();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<HVUIQuerySmsSendStateTableViewCell>(table.cellForRowAtIndexPath({0, row}));
            // The cell is used without a null check, so every row of section 0 has to be of this
            // cell class. An empty state still leaves the separating space, as in "张三 ".
            shown.push_back(cell->nameLabel()->text() + " " + cell->statusLabel()->text());
        }
        return shown;
    }
    // The bar places the button at its next layout.
    bool tapRefresh() {
        window->layoutIfNeeded();
        return driver().tap(*screen->btnRefresh());
    }
    // Counts the frames since the test began, so the query made by opening the screen is included.
    size_t queries() const { return framesOf(kQuery); }
    bool spinning() const { return screen->btnRefresh()->spinner()->isAnimating(); }

    std::shared_ptr<HVUIQuerySmsSendStateViewController> screen;
};

TEST_F(HVUIQuerySmsSendStateViewControllerTest, ReceiversShowAsMembersOrTheirNumberWithTheStateText) {
    // The four entries cover states 1, 0 and 2 and the unknown state 7, which gives an empty text.
    // The third receiver is not a member and shows as its number. The first number comes twice and
    // keeps two rows, since entries are not merged.
    archive.setSmsStatus(kMessage, {{{"receiver", "13700000001"}, {"status", 1}},
                                    {{"receiver", "13700000002"}, {"status", 0}},
                                    {{"receiver", "13799999999"}, {"status", 2}},
                                    {{"receiver", "13700000001"}, {"status", 7}}});
    open();
    waitForAnswer();
    EXPECT_FALSE(spinning());
    EXPECT_EQ(rows(), (std::vector<std::string>{"张三 发送成功", "李四 发送中", "13799999999 发送失败", "张三 "}));
    EXPECT_EQ(queries(), 1u);
    EXPECT_FALSE(driver().currentAlert());
}

TEST_F(HVUIQuerySmsSendStateViewControllerTest, RefreshAsksAgainButNotWhileAQueryRuns) {
    archive.setSmsStatus(kMessage, {});
    open();
    waitForAnswer();
    EXPECT_TRUE(rows().empty());

    // The archive changes after the first answer, so the new row can only come from the refresh.
    archive.setSmsStatus(kMessage, {{{"receiver", "13700000002"}, {"status", 1}}});
    ASSERT_TRUE(tapRefresh());
    EXPECT_TRUE(spinning());  // the answer is taken on the main loop, which has not run since
    // The tap itself must succeed: the button stays tappable during a query, and it is the screen
    // that ignores the request.
    ASSERT_TRUE(tapRefresh());
    waitForAnswer();
    // Gives a wrongly sent third query time to show up before the count.
    settleBackgroundWork();
    // One query from opening and one from the first tap; the second tap adds none.
    EXPECT_EQ(queries(), 2u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"李四 发送成功"}));
}

TEST_F(HVUIQuerySmsSendStateViewControllerTest, ARefusedQueryShowsTheServiceTextAndKeepsTheRows) {
    archive.setSmsStatus(kMessage, {{{"receiver", "13700000001"}, {"status", 0}}});
    open();
    waitForAnswer();
    // Scripted after the first answer, so opening succeeds and leaves a row that the refused
    // refresh could wrongly clear.
    service.on(kQuery, service::Script::answerState(9, "查询太频繁"));
    ASSERT_TRUE(tapRefresh());
    waitForAnswer();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "查询太频繁");
    EXPECT_EQ(rows(), (std::vector<std::string>{"张三 发送中"}));
    EXPECT_FALSE(spinning());
}

TEST_F(HVUIQuerySmsSendStateViewControllerTest, AQuerySignedOutEndsWithTheNoAnswerTextInsteadOfSpinning) {
    // Connection and session both end before the screen opens, so its very first query has no one
    // to ask.
    SessionMaintainer::getInstance()->disConnect();
    SessionManager::getInstance()->logout();
    open();
    waitForAnswer();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "服务器无响应");
    EXPECT_FALSE(spinning());
    // The query fails without a frame being sent, yet it still has to end, or the wait above would
    // run out.
    EXPECT_EQ(queries(), 0u);
    ASSERT_TRUE(tapRefresh());  // the button works again
    waitForAnswer();
    // The first alert was never dismissed, so the second failure adds to it and two are visible.
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 2u);
}

}  // namespace
}  // namespace quenta
