/*
 * Checks which business operation each push from the service starts, using real pushes over a
 * local connection. A push reaches the counting handler, which hands it to the MessageDispatcher;
 * the dispatcher calls RecordingPushServices, which writes each operation it records as one line
 * of text. deliver() waits for the count of finished pushes, not for calls, so a push that starts
 * nothing gives an empty list instead of a timeout. That lets the same tables cover handled,
 * skipped and malformed pushes. Apart from the test of early pushes, the tests sign in first,
 * because pushes are dropped until the after-sign-in work is done.
 */
#include <atomic>
#include <mutex>
#include <span>

#include <gtest/gtest.h>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/PushServices.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "tests/Core/Network/Session/CountingPushHandler.h"
#include "tests/Core/Network/Session/SessionFixture.h"

namespace quenta {
namespace {

// Records each business operation as one line; wakes the main loop for every call.
class RecordingPushServices : public PushServices {
public:
    // Returns a copy made under the lock, so the caller can compare or trim it while further calls
    // are being recorded.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The answer given to the dispatcher when it asks for the highest system message id; empty
    // stands for no stored message.
    std::optional<int64_t> maxSysMessageID;

    void updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles) override {
        // With no numbers the line is the bare word regTag, which the 2204 row with only a
        // deregistered number expects.
        std::string line = "regTag";
        for (const auto& mobile : mobiles) line += " " + mobile;
        record(line);
    }
    void syncContactReq() override { record("syncContact"); }
    void syncUserMsgWithLastSyncTime(int64_t time) override { record("syncUserMsg " + std::to_string(time)); }
    void syncMySelfCardReq() override { record("syncMySelfCard"); }
    void syncCardHeaderReq() override { record("syncCardHeader"); }
    void syncConversationGroups() override { record("syncGroups"); }
    std::optional<int64_t> getMaxSysMessageID() override { return maxSysMessageID; }
    void queryNewSysMessages(std::optional<int64_t> maxID, int count, std::function<void(int)> onResponse) override {
        record("querySysMessages " + (maxID ? std::to_string(*maxID) : std::string("none")) + " " + std::to_string(count));
        // Answers from inside the call, after the query line is recorded, so no later reply has to
        // be simulated.
        onResponse(1);
    }
    void addMessage(const std::shared_ptr<HVModelMessage>& message, uint32_t mute) override {
        record("addMessage " + number(message->serverID) + " mute " + std::to_string(mute));
    }
    void addMessages(const std::vector<std::shared_ptr<HVModelMessage>>& messages) override {
        std::string line = "addMessages";
        for (const auto& message : messages) line += " " + number(message->serverID);
        record(line);
    }
    void addMessageGroupWithGroup(const std::shared_ptr<HVModelMessageGroup>& group) override {
        record("addGroup " + number(group->msgGroupID));
    }
    void addMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members, int64_t groupId) override {
        record("addMembers " + std::to_string(groupId) + ":" + list(members));
    }
    void notifyMembersExitGroup(int64_t groupId, const std::vector<std::string>& loginNames) override {
        std::string line = "membersExit " + std::to_string(groupId) + ":";
        for (const auto& name : loginNames) line += " " + name;
        record(line);
    }
    void updateMessageGroup(const std::shared_ptr<HVModelMessageGroup>& group) override {
        record("updateGroup " + number(group->msgGroupID));
    }
    void deleteMessageGroupWithID(int64_t groupId, int type) override {
        record("deleteGroup " + std::to_string(groupId) + " type " + std::to_string(type));
    }
    void updateMember(const std::shared_ptr<HVModelMessageGroupMember>& member) override {
        // No separator is written here because list() starts each member with a space.
        record("updateMember" + list({member}));
    }
    void updateMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members, int64_t groupId) override {
        record("updateMembers " + std::to_string(groupId) + ":" + list(members));
    }
    void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) override {
        record("audioConEvent " + std::to_string(packet->getProtocolType()));
    }
    void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) override {
        record("audioConMemberEvent " + std::to_string(packet->getProtocolType()));
    }

private:
    // Keeps a missing id apart from a real 0: the first prints as none, the second as 0.
    static std::string number(const std::optional<int64_t>& value) { return value ? std::to_string(*value) : "none"; }
    // " loginName@groupID" per member.
    static std::string list(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members) {
        // Stays empty for an empty list, so addMembers for group 0 without members reads
        // "addMembers 0:".
        std::string text;
        for (const auto& member : members)
            text += " " + member->loginName().value_or("none") + "@" + number(member->groupID());
        return text;
    }
    void record(std::string line) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(line));
        }
        // Posted after the lock is released and the line stored, so a condition that the woken
        // loop tests already sees the new call.
        RunLoop::main().post([] {});
    }
    // Mutable because the const calls() has to lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// A push and the operations it must start, in order.
struct Case {
    uint32_t code;
    nlohmann::json body;
    // An empty list is a real expectation: the push must be dealt with and start nothing.
    std::vector<std::string> calls;
};

class MessageDispatcherTest : public test::SessionFixture {
protected:
    MessageDispatcherTest() {
        // Set before any test connects, so no push can pass the counter by.
        MessageManager::getInstance()->setDispatcher(counter);
        // Both observers are registered under the address of refreshes, not under this, which the
        // base fixture uses for its own; one removeObserver call in the destructor then takes away
        // just these two.
        HVNotificationCenter::addObserver(
            &refreshes, [this](const Notification& n) { refreshes.push_back(n.name()); },
            MessageDispatcher::kSystemMessageRefresh);
        HVNotificationCenter::addObserver(
            &refreshes, [this](const Notification& n) { refreshes.push_back(n.name()); },
            MessageDispatcher::kMessageGroupList);
    }
    ~MessageDispatcherTest() override { HVNotificationCenter::removeObserver(&refreshes); }

    // Pushes each and returns the operations called once the dispatcher has finished with them.
    std::vector<std::string> deliver(const std::vector<std::pair<uint32_t, nlohmann::json>>& pushes) {
        // Both counts are read before the first push is sent; read later, they could already
        // include its effects.
        const size_t callsBefore = pushServices->calls().size();
        const size_t finishedBefore = counter->finished;
        for (const auto& [code, body] : pushes) service.push(code, body);
        // The handler counts a push after the dispatcher returns from it, so calls made during the
        // dispatch are recorded by now. With 3 finished before and 2 pushes sent, the wait ends at
        // 5.
        waitFor([&] { return counter->finished == finishedBefore + pushes.size(); }, "the pushes");
        auto calls = pushServices->calls();
        // Cuts off the lines of earlier deliveries: if 4 lines existed before and 6 exist now, the
        // last 2 are returned.
        calls.erase(calls.begin(), calls.begin() + static_cast<long>(callsBefore));
        return calls;
    }

    // Delivers each push alone and compares the operations it started.
    void expectCalls(std::span<const Case> cases) {
        for (const Case& c : cases) {
            // All rows share one EXPECT_EQ, so the traces are what tells which code and body
            // failed.
            SCOPED_TRACE(c.body.dump());
            SCOPED_TRACE(c.code);
            EXPECT_EQ(deliver({{c.code, c.body}}), c.calls);
        }
    }

    // This is 8589934592 + 1 = 8589934593. Cut to 32 bits it would become 1, so a narrowed
    // identifier shows up in the expected lines.
    static constexpr int64_t kBigGroup = (int64_t{1} << 33) + 1;
    std::shared_ptr<RecordingPushServices> pushServices = std::make_shared<RecordingPushServices>();
    // The initialiser uses services from the base class and pushServices from the line above, so
    // pushServices must stay declared before it.
    std::shared_ptr<test::CountingPushHandler> counter =
        std::make_shared<test::CountingPushHandler>(std::make_shared<MessageDispatcher>(services, pushServices));
    std::vector<std::string> refreshes;
};

TEST_F(MessageDispatcherTest, PushesBeforeTheAfterSignInWorkAreDropped) {
    // The sign-in request gets no answer, which leaves the connection open for pushes while the
    // after-sign-in work has not run.
    service.on(3106, service::Script::silent());
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return signInAttempts().size() == 1; }, "the sign-in attempt");
    EXPECT_TRUE(deliver({{2205, nlohmann::json::object()},
                         {4201, {{"synchType", 1}}},
                         {5201, {{"userMessage", {{"id", 11}}}}}})
                    .empty());
    // Once the after-sign-in work has run, the same pushes are handled; the dropped ones stay lost.
    services->afterLoginDone = true;
    // Only one of the three is sent again. A single line in the result shows that the earlier 2205
    // and 5201 were not kept and replayed.
    EXPECT_EQ(deliver({{4201, {{"synchType", 1}}}}), (std::vector<std::string>{"syncContact"}));
}

TEST_F(MessageDispatcherTest, EachCodeReachesItsOperationWithItsArguments) {
    signIn();
    // The member's own qunId is 5, yet the rows below expect it with the push's group, so a
    // dispatcher that kept the 5 would fail.
    const nlohmann::json member = {{"loginName", "13800000009"}, {"qunId", 5}};
    // The 2204 rows mark a boundary: a deregistered number alone still starts both calls, while an
    // empty registered list with no other list starts none. For 4201 the synchType picks the
    // operation, and 2 picks none. The 6201 row has no stored maximum and asks for 2, with two
    // messages in the push.
    const Case cases[] = {
        {2204, {{"registeredMobiles", {"13800000001", "13800000002"}}}, {"regTag 13800000001 13800000002", "syncContact"}},
        {2204, {{"registeredMobiles", nlohmann::json::array()}, {"deregisteredMobiles", {"13800000003"}}}, {"regTag", "syncContact"}},
        {2204, {{"registeredMobiles", nlohmann::json::array()}}, {}},
        {2205, nlohmann::json::object(), {"syncContact"}},
        {4201, {{"synchType", 1}}, {"syncContact"}},
        {4201, {{"synchType", 2}}, {}},
        {4201, {{"synchType", 3}}, {"syncUserMsg 0"}},
        {4201, {{"synchType", 4}}, {"syncMySelfCard"}},
        {4201, {{"synchType", 6}}, {"syncGroups"}},
        {5201, {{"userMessage", {{"id", 11}}}, {"mute", 1}}, {"addMessage 11 mute 1"}},
        {5202, {{"userMessages", {{{"id", 12}}, {{"id", 13}}}}}, {"addMessages 12 13"}},
        {5203, {{"userMessageId", 11}, {"mobile", "13800000001"}}, {}},
        {6201, {{"sysMessages", {{{"id", 5}}, {{"id", 6}}}}}, {"querySysMessages none 2"}},
        // Group identifiers above 2^32 arrive whole; members take the push's group.
        {9201, {{"qun", {{"id", kBigGroup}}}}, {"addGroup 8589934593"}},
        {9202, {{"qunId", kBigGroup}, {"inviterLoginName", "13800000001"}, {"qunMembers", {member}}},
         {"addMembers 8589934593: 13800000009@8589934593"}},
        {9203, {{"qunId", kBigGroup}, {"loginNames", {"13800000001", "13800000002"}}},
         {"membersExit 8589934593: 13800000001 13800000002"}},
        {9204, {{"qunId", kBigGroup}, {"removedMobiles", {"13800000003"}}, {"sourceLoginName", "13800000001"}},
         {"membersExit 8589934593: 13800000003"}},
        {9205, {{"qun", {{"id", kBigGroup}}}}, {"updateGroup 8589934593"}},
        {9206, {{"qunId", kBigGroup}}, {"deleteGroup 8589934593 type 1"}},
        {9207, {{"qunId", kBigGroup}, {"qunMember", member}}, {"updateMember 13800000009@8589934593"}},
        {9208, {{"qunId", kBigGroup}, {"qunMembers", {member, member}}},
         {"updateMembers 8589934593: 13800000009@8589934593 13800000009@8589934593"}},
        {15201, {{"anything", 1}}, {"audioConEvent 15201"}},
        {15202, nlohmann::json::object(), {"audioConMemberEvent 15202"}},
        // Contact presence, contact marks and exchange by location have no handler.
        {2201, nlohmann::json::object(), {}},
        {2202, nlohmann::json::object(), {}},
        {2203, nlohmann::json::object(), {}},
        {31999, nlohmann::json::object(), {}},
    };
    expectCalls(cases);
    // With a maximum of 77 the query starts from it and asks for 100, although the push lists no
    // messages.
    pushServices->maxSysMessageID = 77;
    EXPECT_EQ(deliver({{6201, {{"sysMessages", nlohmann::json::array()}}}}),
              (std::vector<std::string>{"querySysMessages 77 100"}));
    // deliver() counts pushes and not announcements, so these are awaited separately. The 6201 row
    // stands before the group rows, which is why the system message refresh comes first.
    waitFor([&] { return refreshes.size() == 4; }, "the refresh announcements");
    EXPECT_EQ(refreshes[0], MessageDispatcher::kSystemMessageRefresh);
    EXPECT_EQ(refreshes[1], MessageDispatcher::kMessageGroupList);
}

TEST_F(MessageDispatcherTest, GroupPushesWithAFailedStatusAreSkippedUnlessTheyActWhateverTheStatus) {
    signIn();
    // Without a qunId of its own, the member can get the 7 in the 9207 row only from the push.
    const nlohmann::json member = {{"loginName", "13800000009"}};
    // Status 3 stops 9202, 9203, 9204, 9206 and 9208, while 9201, 9205 and 9207 act all the same.
    // A change to the status check has to keep these two groups apart.
    const Case cases[] = {
        {9201, {{"stateCode", 3}, {"qun", {{"id", 7}}}}, {"addGroup 7"}},
        {9202, {{"stateCode", 3}, {"qunId", 7}, {"qunMembers", {member}}}, {}},
        {9203, {{"stateCode", 3}, {"qunId", 7}, {"loginNames", {"13800000001"}}}, {}},
        {9204, {{"stateCode", 3}, {"qunId", 7}, {"removedMobiles", {"13800000001"}}}, {}},
        {9205, {{"stateCode", 3}, {"qun", {{"id", 7}}}}, {"updateGroup 7"}},
        {9206, {{"stateCode", 3}, {"qunId", 7}}, {}},
        {9207, {{"stateCode", 3}, {"qunId", 7}, {"qunMember", member}}, {"updateMember 13800000009@7"}},
        {9208, {{"stateCode", 3}, {"qunId", 7}, {"qunMembers", {member}}}, {}},
        // An explicit 0 is success like an absent status.
        {9206, {{"stateCode", 0}, {"qunId", 7}}, {"deleteGroup 7 type 1"}},
    };
    expectCalls(cases);
}

TEST_F(MessageDispatcherTest, IncompleteBodiesPassEmptyValuesOn) {
    signIn();
    // The operations are still called when fields are missing. An id inside a message or group
    // stays empty and prints as none, whereas an absent qunId or mute becomes 0 and an absent list
    // becomes empty. 5203 starts nothing here, just as it does with a full body.
    const std::pair<uint32_t, std::vector<std::string>> expected[] = {
        {5201, {"addMessage none mute 0"}},
        {5202, {"addMessages"}},
        {5203, {}},
        {9201, {"addGroup none"}},
        {9202, {"addMembers 0:"}},
        {9203, {"membersExit 0:"}},
        {9204, {"membersExit 0:"}},
        {9205, {"updateGroup none"}},
        {9206, {"deleteGroup 0 type 1"}},
        {9207, {"updateMember none@0"}},
        {9208, {"updateMembers 0:"}},
    };
    // An empty object, values of the wrong kind, and a body that is not an object at all.
    const nlohmann::json bodies[] = {
        nlohmann::json::object(),
        {{"stateCode", 0}, {"userMessage", 1}, {"mute", "x"}, {"userMessages", "x"}, {"qun", {1, 2}},
         {"qunId", {{"x", 1}}}, {"qunMembers", "x"}, {"qunMember", nullptr}, {"loginNames", {1}}, {"removedMobiles", 2}},
        nlohmann::json::array({1, 2}),
    };
    // Each of the 11 codes is sent with each of the 3 bodies, 33 pushes in all, and the expected
    // lines do not depend on the body. A wrongly typed value must therefore act like a missing
    // one. The second body carries stateCode 0 so that no group push is skipped for its status.
    for (const auto& body : bodies) {
        std::vector<Case> cases;
        for (const auto& [code, calls] : expected) cases.push_back({code, body, calls});
        expectCalls(cases);
    }
}

}  // namespace
}  // namespace quenta
