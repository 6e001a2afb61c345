/*
 * Drives the user and group managers against a scripted service and checks what they announce and
 * store. The fixture observes the announcements and keeps each as a JSON object under its
 * notification name. A test scripts the service's answers, calls a manager, waits until the
 * expected posts have arrived and then compares their contents. The observers and the test share
 * `posted` under `mutex`, which is why tests read it through postsOf.
 */
#include <map>
#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/UserManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
namespace Script = service::Script;

// The announcements of the account and group managers, each as its dictionary.
class AccountAndGroupManagersTest : public MessagingFixture {
protected:
    AccountAndGroupManagersTest() {
        for (const char* name : {UserManager::kCheckRegistration, UserManager::kCheckCodeUpdate, UserManager::kRegister,
                                 QunManager::kRemoveMember, HVMessageGroupBuzManager::kMsgGroupUpdate}) {
            HVNotificationCenter::addObserver(
                &posted,
                [this, name](const Notification& n) {
                    nlohmann::json info = nlohmann::json::object();
                    for (const auto& [key, value] : n.userInfo()) {
                        // any_cast matches the exact type, so only int64_t and std::string values
                        // are copied. A value of another type, even a plain int, leaves its key
                        // out and makes an exact comparison fail.
                        if (const auto* number = std::any_cast<int64_t>(&value)) info[key] = *number;
                        if (const auto* text = std::any_cast<std::string>(&value)) info[key] = *text;
                    }
                    std::lock_guard lock(mutex);
                    posted[name].push_back(info);
                },
                name);
        }
    }
    // The observers capture this fixture, so they are removed before the mutex and the map are
    // destroyed. They were all added under the address of `posted`, so one call drops them
    // together.
    ~AccountAndGroupManagersTest() override { HVNotificationCenter::removeObserver(&posted); }

    // Returns a copy made under the lock, so the caller can go through it while more posts arrive.
    // A name without posts gives an empty list.
    std::vector<nlohmann::json> postsOf(const std::string& name) {
        std::lock_guard lock(mutex);
        return posted[name];
    }

    std::mutex mutex;
    std::map<std::string, std::vector<nlohmann::json>> posted;
};

TEST_F(AccountAndGroupManagersTest, AMobileNotRegisteredGetsACheckCodeAndBothAreAnnounced) {
    signIn();
    // Both answers are scripted before the one call below: 0 from 1104 means not registered, which
    // leads the manager on to 1101 for the check code.
    service.on(1104, Script::answer({{"stateCode", 0}, {"stateDesc", ""}, {"result", 0}}));
    service.on(1101, Script::answer({{"stateCode", 0}, {"stateDesc", ""}, {"result", "1234"}}));
    UserManager::getInstance().isMobileRegistered("13911112222");
    waitFor([&] { return postsOf(UserManager::kCheckCodeUpdate).size() == 1 && postsOf(UserManager::kCheckRegistration).size() == 1; },
            "the registration check and the check code");
    const auto registration = postsOf(UserManager::kCheckRegistration);
    ASSERT_EQ(registration.size(), 1u);
    EXPECT_EQ(registration[0], (nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"result", 0}}));
    // The service's answer holds no mobile: the manager adds the one it asked about and passes the
    // answer's `result` on as `resultCode`.
    EXPECT_EQ(postsOf(UserManager::kCheckCodeUpdate)[0],
              (nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"mobile", "13911112222"}, {"resultCode", "1234"}}));
}

// The answers leave out stateDesc, and the announcements must leave it out too rather than carry
// an empty text.
TEST_F(AccountAndGroupManagersTest, AnswersWithoutATextStillCarryTheirResults) {
    signIn();
    service.on(1104, Script::answer({{"stateCode", 0}, {"result", 0}}));
    service.on(1101, Script::answer({{"stateCode", 0}, {"result", "1234"}}));
    UserManager::getInstance().isMobileRegistered("13911112222");
    waitFor([&] { return postsOf(UserManager::kCheckCodeUpdate).size() == 1 && postsOf(UserManager::kCheckRegistration).size() == 1; },
            "the registration check and the check code");
    EXPECT_EQ(postsOf(UserManager::kCheckRegistration)[0], (nlohmann::json{{"stateCode", 0}, {"result", 0}}));
    EXPECT_EQ(postsOf(UserManager::kCheckCodeUpdate)[0],
              (nlohmann::json{{"stateCode", 0}, {"mobile", "13911112222"}, {"resultCode", "1234"}}));
}

TEST_F(AccountAndGroupManagersTest, WithoutAConnectionForThirteenSecondsTheCheckFailsAndSendsNothing) {
    reach->set(false);
    UserManager::getInstance().isMobileRegistered("13911112222");
    // Twelve seconds pass in steps, pending work running after each, and nothing may be announced
    // yet. The thirteenth second, below, brings the failure.
    for (int second = 0; second < 12; ++second) {
        advance(1s);
        loop().runPending();
    }
    EXPECT_TRUE(postsOf(UserManager::kCheckRegistration).empty());
    advance(1s);
    waitFor([&] { return !postsOf(UserManager::kCheckRegistration).empty(); }, "the failure");
    EXPECT_EQ(postsOf(UserManager::kCheckRegistration)[0], (nlohmann::json{{"stateCode", -1}}));
    // No request went out, so the -1 above came from the client itself and not from an answer.
    EXPECT_EQ(framesOf(1104), 0u);
}

TEST_F(AccountAndGroupManagersTest, AGoodRegistrationIsAnnouncedAfterTheClientSignsIn) {
    signIn();
    service.on(1103, Script::answerState(0, "注册成功"));
    UserManager::getInstance().registerUserWithName("Ann", "13911112222", "pass", "1234");
    waitFor([&] { return postsOf(UserManager::kRegister).size() == 1; }, "the registration");
    EXPECT_EQ(postsOf(UserManager::kRegister)[0], (nlohmann::json{{"stateCode", 0}, {"stateDesc", "注册成功"}}));
    // Read without a further wait: the client has to be online by the time the announcement is
    // seen.
    EXPECT_TRUE(SessionMaintainer::getInstance()->isOnline());
}

TEST_F(AccountAndGroupManagersTest, RemovingMembersAndMutingAGroupChangeTheStoreAndAreAnnounced) {
    const int64_t group = groups.createGroup(kMobile, "team", {{{"loginName", kPeer}}, {{"loginName", kThird}}});
    // Without a session the removal is reported as a transport failure.
    QunManager().removeMemberByConverGroupWithID(group, {kThird});
    waitFor([&] { return postsOf(QunManager::kRemoveMember).size() == 1; }, "the refusal");
    EXPECT_EQ(postsOf(QunManager::kRemoveMember)[0],
              (nlohmann::json{{"stateCode", 404}, {"stateDesc", "网络异常，请稍后再试！"}, {"groupid", group}}));

    signIn();
    HVMessageGroupBuzManager groupManager;
    // Three members are the creator and the two invited. Waiting for them makes sure the group is
    // readable before the next removal is asked for.
    waitFor([&] { return groupManager.getMemberCount(group) == 3; }, "the group");
    service.on(9104, Script::answerState(0, ""));
    QunManager().removeMemberByConverGroupWithID(group, {kThird});
    waitFor([&] { return postsOf(QunManager::kRemoveMember).size() == 2; }, "the removal");
    EXPECT_EQ(postsOf(QunManager::kRemoveMember)[1], (nlohmann::json{{"stateCode", 0}, {"groupid", group}, {"stateDesc", ""}}));
    const auto removed = groupManager.getMemberByMobile(kThird, group);
    // Two outcomes pass: the member is no longer found, or is kept with status 1.
    EXPECT_TRUE(!removed || removed->status() == 1) << "the removed member is marked";

    service.on(9109, Script::answerState(0, ""));
    // 1 has to set forbidSmsDown and 3 has to clear it, so running them in this order makes the
    // second round a real change back.
    for (const int32_t mute : {1, 3}) {
        SCOPED_TRACE(mute);
        // The first round leaves its own update behind, so the wait looks for growth over this
        // count and not for a fixed number.
        const size_t before = postsOf(HVMessageGroupBuzManager::kMsgGroupUpdate).size();
        QunManager().updateDataMuteConverGroup(group, mute);
        waitFor([&] { return postsOf(HVMessageGroupBuzManager::kMsgGroupUpdate).size() > before; }, "the update");
        EXPECT_EQ(groupManager.getMemberByMobile(kMobile, group)->forbidSmsDown(), mute == 1 ? 1 : 0);
    }
}

}  // namespace
}  // namespace quenta::test
