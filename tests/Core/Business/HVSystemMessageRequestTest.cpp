/*
 * Tests the two queries for system messages, newer than an id and older than an id, against a
 * service that holds messages for the account. Messages from the first are stored as unread (mark
 * 2), those from the second as read (mark 0). The delegate turns each response or error into one
 * line of text, so a test waits for the number of lines and then compares the newest.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/Business/HVSystemMessageRequest.h"
#include "Core/Model/HVModelSysMessage.h"
#include "tests/Core/Business/RequestFixture.h"
#include "tools/local-service/SysMessageDesk.h"

namespace quenta {
namespace {

class HVSystemMessageRequestTest : public test::RequestFixture {
protected:
    HVSystemMessageRequestTest() {
        // The line holds the number of messages in the result; a result without a list counts as
        // 0.
        delegate->onResponse = [this](HVSystemMessageRequest&, const nlohmann::json& result) {
            outcomes.push_back("response " + std::to_string(result.value("sysMessageList", nlohmann::json::array()).size()));
        };
        delegate->onError = [this](HVSystemMessageRequest&, const std::optional<std::string>& text) {
            outcomes.push_back("error " + text.value_or("(none)"));
        };
        request->setDelegate(delegate);
    }
    // The service numbers the messages itself, from 1 upwards, which is where the ids in the
    // expectations come from.
    void addMessages(int count) {
        for (int i = 0; i < count; ++i) sysMessages.addMessage(kMobile, {{"type", 1}, {"message", "card " + std::to_string(i)}});
    }
    // Ids and marks of the stored messages, ascending by id.
    static std::vector<std::pair<int64_t, int64_t>> stored() {
        std::vector<std::pair<int64_t, int64_t>> rows;
        for (const auto& message : HVSysMessageDataManager().getAllSysMessages()) {
            rows.emplace_back(message->sysMsgID.value_or(0), message->mark.value_or(-1));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Accepts more outcomes than asked for, so an extra one cannot make the wait miss its number.
    void waitForOutcomes(size_t count) {
        waitFor([&] { return outcomes.size() >= count; }, "the request's outcome");
    }

    service::SysMessageDesk sysMessages{service, desk};
    std::shared_ptr<HVSystemMessageRequest> request = std::make_shared<HVSystemMessageRequest>();
    std::shared_ptr<HVSystemMessageRequestDelegate> delegate = std::make_shared<HVSystemMessageRequestDelegate>();
    std::vector<std::string> outcomes;
};

// Of the ids 1 to 5, those above 3 are 4 and 5. The second query asks for two below 4 and gets 2
// and 3, so 1 stays out. The request's unread count covers only its latest query and falls from 2
// to 0, while the store still counts 2.
TEST_F(HVSystemMessageRequestTest, NewerMessagesAreStoredUnreadAndOlderOnesRead) {
    addMessages(5);
    request->QueryNewSysMessages(3, 100);
    waitForOutcomes(1);
    EXPECT_EQ(outcomes.back(), "response 2");
    EXPECT_EQ(request->receviedUnreadSysMsgCount(), 2);
    EXPECT_EQ(stored(), (std::vector<std::pair<int64_t, int64_t>>{{4, 2}, {5, 2}}));
    EXPECT_EQ(HVSysMessageDataManager().getMaxID(), 5);

    request->QueryPreSysMessages(4, 2);
    waitForOutcomes(2);
    EXPECT_EQ(outcomes.back(), "response 2");
    EXPECT_EQ(request->receviedUnreadSysMsgCount(), 0);
    EXPECT_EQ(stored(), (std::vector<std::pair<int64_t, int64_t>>{{2, 0}, {3, 0}, {4, 2}, {5, 2}}));
    EXPECT_EQ(HVSysMessageDataManager().getUnReadCount(), 2);
    EXPECT_EQ(request->stateCode(), 0);
}

TEST_F(HVSystemMessageRequestTest, ARequestWithoutDelegateStillStores) {
    addMessages(3);
    auto silent = std::make_shared<HVSystemMessageRequest>();
    silent->QueryNewSysMessages(0, 100);
    silent.reset();  // the pending query keeps it
    // Without a delegate there is no outcome to wait for, so the test watches the highest stored
    // id instead.
    waitFor([] { return HVSysMessageDataManager().getMaxID() == 3; }, "the stored messages");
    EXPECT_EQ(stored().size(), 3u);
}

// Three cases in turn: a refusal by the service, an accepted reply whose list is a text, and no
// reply at all. None may leave a message in the store.
TEST_F(HVSystemMessageRequestTest, FailuresStoreNothingAndTellTheDelegateWhy) {
    using namespace std::chrono_literals;
    addMessages(1);
    service.on(6102, service::Script::answerState(5, "refused"));
    request->QueryNewSysMessages(0, 100);
    waitForOutcomes(1);
    EXPECT_EQ(outcomes.back(), "error refused");
    EXPECT_EQ(request->stateCode(), 5);

    service.on(6102, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"sysMessageList", "not a list"}}));
    request->QueryNewSysMessages(0, 100);
    waitForOutcomes(2);
    // A JSON text has size 1, so the 0 shows that the value of the wrong type was not passed on to
    // the delegate as it came.
    EXPECT_EQ(outcomes.back(), "response 0");
    EXPECT_EQ(request->stateCode(), 0);

    service.on(6103, service::Script::silent());
    request->QueryPreSysMessages(0, 10);
    // Only the simulated clock can bring on the time-out. Each round first lets the request get on
    // its way and then moves 25 seconds, 100 at most, and the loop stops as soon as the third
    // outcome is there.
    for (int i = 0; i < 4 && outcomes.size() < 3; ++i) {
        settleBackgroundWork();
        advance(25s);
    }
    waitForOutcomes(3);
    EXPECT_EQ(outcomes.back(), "error timeout");
    EXPECT_EQ(request->stateCode(), 0);  // a transport failure keeps the last code
    EXPECT_TRUE(stored().empty());
}

}  // namespace
}  // namespace quenta
