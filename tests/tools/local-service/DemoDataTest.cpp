#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TestEnvironment.h"
#include "tests/tools/local-service/RawClient.h"
#include "tools/local-service/DemoData.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ServiceDesks.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {
namespace {

// The program's service with the demo data over a small directory, asked as the client asks.
class DemoDataTest : public test::ManualClockTest {
protected:
    DemoDataTest() {
        OrganisationDesk::Size directory;
        directory.organisations = 2;
        directory.branches = 12;
        directory.members = 40;
        demo = DemoData::seed(sessions, desks, resources, directory);
        port = service.start();
    }
    // A session of a demo account on its own connection.
    struct Signed {
        std::unique_ptr<RawClient> client;
        std::string sessionId;
    };
    Signed signIn(const char* mobile) {
        Signed signed_{std::make_unique<RawClient>(port), {}};
        const uint64_t timestamp = 1796000000000;
        signed_.sessionId = ask(signed_, 3106, {{"loginName", mobile}, {"random", "5a"}, {"timestamp", timestamp},
                                                {"authToken", SessionDesk::authToken("5a", timestamp, SessionDesk::passwordDigest(DemoData::kPassword))}})
                                .value("sessionId", "");
        return signed_;
    }
    nlohmann::json ask(Signed& session, uint32_t command, nlohmann::json body) {
        if (!session.sessionId.empty()) body["sessionId"] = session.sessionId;
        const size_t before = service.receivedCount();
        const uint16_t seq = ++seq_;
        session.client->request(seq, command, std::move(body));
        EXPECT_TRUE(loop().runUntil([&] { return service.receivedCount() > before; }));
        for (auto packet = session.client->next(); packet; packet = session.client->next()) {
            if (packet->msgAction == kActionReply && packet->seq == seq) return packet->body;
        }
        return nlohmann::json();
    }
    // The directory branch that holds each mobile's entry in the organisation, as the account reads it.
    std::map<std::string, int64_t> branchesByMobile(Signed& session, int64_t orgId) {
        const auto members = ask(session, 14105, {{"orgIds", {orgId}}, {"count", 1000}})["orgMembers"];
        const auto nodes = ask(session, 14104, {{"orgIds", {orgId}}, {"count", 1000}})["orgStructs"];
        std::map<std::string, int64_t> branches;
        for (const auto& node : nodes) {
            if (node.value("type", 0) != 1) continue;
            for (const auto& member : members) {
                if (member["id"] == node["orgMemberId"]) branches[member.value("mobile", "")] = node["parentId"].get<int64_t>();
            }
        }
        return branches;
    }

    LocalService service;
    SessionDesk sessions{service};
    ResourceDesk resources{service, [this](const std::string& id) { return sessions.sessionKeyOf(id); }, sessions.randoms()};
    ServiceDesks desks{service, sessions, resources};
    DemoData demo;
    uint16_t port = 0;

private:
    uint16_t seq_ = 0;
};

// Each screen the demo account opens finds something to show.
TEST_F(DemoDataTest, TheDemoAccountFindsAMicroblogAnActivityADocumentAndAFavourite) {
    Signed account = signIn(DemoData::kMobile);
    ASSERT_FALSE(account.sessionId.empty());
    const auto posts = ask(account, 5104, {{"dialogId", "Qun-" + std::to_string(demo.microblogGroup)}, {"type", 3}, {"count", 10}});
    EXPECT_EQ(posts["userMessages"].size(), 2u);
    const auto activities = ask(account, 10105, {{"qunId", demo.teamGroup}, {"lastSynchTime", 0}});
    ASSERT_EQ(activities["activitys"].size(), 1u);
    EXPECT_EQ(activities["activitys"][0]["id"], demo.activity);
    const auto documents = ask(account, 13102, {{"count", 10}});
    ASSERT_EQ(documents["documents"].size(), 1u);
    EXPECT_EQ(documents["documents"][0]["documentName"], "季度计划.txt");
    const auto file = resources.store().find(documents["documents"][0]["resourceId"]);
    ASSERT_TRUE(file && file->data);
    EXPECT_FALSE(file->data->empty()) << "the document opens";
    EXPECT_EQ(ask(account, 11103, {{"count", 10}})["favorites"].size(), 1u);
}

// The peer belongs to the demo account's organisations, in the demo account's own branch, so
// both department tabs open on a branch that holds the other.
TEST_F(DemoDataTest, ThePeerStandsInTheDemoAccountsBranch) {
    Signed peer = signIn(DemoData::kPeerMobile);
    ASSERT_FALSE(peer.sessionId.empty());
    const auto organisations = ask(peer, 14102, {{"lastQueryTime", 0}})["orgModifyStatusList"];
    ASSERT_EQ(organisations.size(), 2u);
    for (const auto& organisation : organisations) {
        const auto branches = branchesByMobile(peer, organisation["orgId"].get<int64_t>());
        ASSERT_TRUE(branches.contains(DemoData::kPeerMobile));
        ASSERT_TRUE(branches.contains(DemoData::kMobile));
        EXPECT_EQ(branches.at(DemoData::kPeerMobile), branches.at(DemoData::kMobile));
    }
}

}  // namespace
}  // namespace quenta::service
