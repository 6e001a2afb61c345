#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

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
        const std::string random = std::string("5a-") + mobile;
        signed_.sessionId = ask(signed_, 3106, {{"loginName", mobile}, {"random", random}, {"timestamp", timestamp},
                                                {"authToken", SessionDesk::authToken(random, timestamp, SessionDesk::passwordDigest(DemoData::kPassword))}})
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
    ResourceDesk resources{service, sessions};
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

// What the demo account's screens show leads on: the activity can be answered, the group reads a
// capacity, exported favourites become a document of its list, and every one is named.
TEST_F(DemoDataTest, TheDemoAccountsScreensLeadOn) {
    Signed account = signIn(DemoData::kMobile);
    ASSERT_FALSE(account.sessionId.empty());
    // The start-up's own-card step is followed by the order to synchronise the contact it keeps,
    // whose card is the service's (a server id), so the contact list names it.
    EXPECT_EQ(ask(account, 4104, {{"lastSynchTime", 0}})["stateCode"], 0);
    loop().runPending();
    const auto order = account.client->next();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->command, 4201u);
    EXPECT_EQ(order->body, (nlohmann::json{{"synchType", 1}}));
    const auto contacts = ask(account, 4101, {{"lastSynchTime", 0}})["synchContactCmds"];
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]["contact"]["activeCard"]["name"], DemoData::kPeerName);
    EXPECT_GT(contacts[0]["contact"]["activeCard"].value("id", 0), 0);

    const auto activity = ask(account, 10105, {{"qunId", demo.teamGroup}, {"lastSynchTime", 0}})["activitys"].at(0);
    ASSERT_EQ(activity["activityOptions"].size(), 2u);
    const auto option = activity["activityOptions"][0]["id"];
    EXPECT_EQ(ask(account, 10102, {{"activityId", demo.activity}, {"optionIds", {option}}})["stateCode"], 0);
    EXPECT_EQ(desks.activities.activity(demo.activity)["activityOptions"][0]["number"], 1);

    const auto groups = ask(account, 4106, {{"lastSynchTime", 0}})["synchQunCmds"];
    ASSERT_FALSE(groups.empty());
    for (const auto& command : groups) EXPECT_EQ(command["qun"]["vipCapacity"], GroupDesk::kFreeCapacity);

    const auto favorite = ask(account, 11103, {{"count", 10}})["favorites"].at(0);
    EXPECT_EQ(ask(account, 11105, {{"title", "评审"}, {"favoriteIds", {favorite["id"]}}})["stateCode"], 0);
    const auto documents = ask(account, 13102, {{"count", 10}})["documents"];
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]["documentName"], "评审.txt") << "the newest first";
    const auto file = resources.store().find(documents[0]["resourceId"]);
    ASSERT_TRUE(file && file->data);
    EXPECT_NE(std::string(file->data->begin(), file->data->end()).find("下周一上午十点评审新版登录页"), std::string::npos);
}

// Each demo account is named as its own card names it, in the other's directory, on its own card
// and on the favourites of what it wrote.
TEST_F(DemoDataTest, BothDemoAccountsAreNamed) {
    struct Case {
        const char* mobile;
        const char* name;
    };
    Signed account = signIn(DemoData::kMobile);
    Signed peer = signIn(DemoData::kPeerMobile);
    for (const Case& c : {Case{DemoData::kMobile, DemoData::kName}, Case{DemoData::kPeerMobile, DemoData::kPeerName}}) {
        SCOPED_TRACE(c.mobile);
        Signed& session = std::string(c.mobile) == DemoData::kMobile ? account : peer;
        ASSERT_FALSE(session.sessionId.empty());
        const auto card = ask(session, 4104, {{"lastSynchTime", 0}})["synchSelfCardCmds"];
        ASSERT_EQ(card.size(), 1u);
        EXPECT_EQ(card[0]["card"]["name"], c.name);
        EXPECT_EQ(desks.organisations.memberNameOf(c.mobile), c.name);
    }
    const auto members = ask(peer, 14105, {{"orgIds", {OrganisationDesk::kFirstOrganisationId}}, {"count", 1000}})["orgMembers"];
    std::map<std::string, std::string> names;
    for (const auto& member : members) names[member.value("mobile", "")] = member.value("name", "");
    EXPECT_EQ(names[DemoData::kMobile], DemoData::kName);

    // The peer keeps the demo account's message in their shared group: its author is named.
    const auto sent = desks.messages.send(DemoData::kMobile, {{"messageType", 2},
                                                               {"dialogId", "Qun-" + std::to_string(demo.teamGroup)},
                                                               {"message", "b2s="},
                                                               {"contentType", 0}});
    EXPECT_EQ(ask(peer, 11101, {{"sourceId", sent["userMessageId"]}, {"sourceCategory", 0}})["stateCode"], 0);
    EXPECT_EQ(ask(peer, 11103, {{"count", 10}})["favorites"].at(0)["authorName"], DemoData::kName);
}

// Every group names the demo account as the directory does, also in the groups it made itself
// (it was once named by its mobile, so the client's own naming never ran); a creator the
// directory does not hold is left unnamed.
TEST_F(DemoDataTest, GroupsNameTheirCreatorAsTheDirectoryDoes) {
    Signed peer = signIn(DemoData::kPeerMobile);
    Signed account = signIn(DemoData::kMobile);
    std::map<std::string, std::set<std::string>> namesByMobile;
    for (Signed* session : {&peer, &account}) {
        ASSERT_FALSE(session->sessionId.empty());
        const auto commands = ask(*session, 4106, {{"lastSynchTime", 0}})["synchQunCmds"];
        for (const auto& command : commands) {
            for (const auto& member : command["qun"]["members"]) namesByMobile[member["loginName"]].insert(member.value("name", "?"));
        }
    }
    EXPECT_EQ(namesByMobile[DemoData::kMobile], (std::set<std::string>{DemoData::kName}));
    EXPECT_EQ(namesByMobile[DemoData::kPeerMobile], (std::set<std::string>{DemoData::kPeerName}));
    EXPECT_EQ(namesByMobile["13800000002"], (std::set<std::string>{""})) << "not in the directory";

    const int64_t made = desks.groups.createGroup(DemoData::kPeerMobile, "made in the window", {});
    EXPECT_EQ(desks.groups.groupBody(made)["members"][0]["name"], DemoData::kPeerName);
}

// A new own head photo (4105) reaches the account's entry in each of its groups: the members online
// are told at once (9207), and a member's next group synchronisation carries it.
TEST_F(DemoDataTest, ANewHeadPhotoReachesTheAccountsEntryInItsGroups) {
    Signed peer = signIn(DemoData::kPeerMobile);
    Signed account = signIn(DemoData::kMobile);
    const uint64_t synced = ask(peer, 4106, {{"lastSynchTime", 0}})["serverSynchTime"].get<uint64_t>();

    const nlohmann::json photo{{"action", 2}, {"serverRecId", 900}, {"photoInfo", {{"cardId", 900}, {"photoType", -1}, {"resourceId", "new-head"}}}};
    ASSERT_EQ(ask(account, 4105, {{"lastSynchTime", 0}, {"synchPhotoInfoCmds", {photo}}})["stateCode"], 0);
    loop().runPending();
    std::set<int64_t> told;
    for (auto packet = peer.client->next(nullptr, 1000); packet; packet = peer.client->next(nullptr, 1000)) {
        if (packet->command != 9207 || packet->body["qunMember"]["loginName"] != DemoData::kMobile) continue;
        EXPECT_EQ(packet->body["qunMember"]["photoResId"], "new-head");
        told.insert(packet->body["qunId"].get<int64_t>());
    }
    EXPECT_TRUE(told.contains(demo.teamGroup) && told.contains(demo.microblogGroup)) << "the groups the peer shares";

    const auto changed = ask(peer, 4106, {{"lastSynchTime", synced}})["synchQunCmds"];
    std::set<int64_t> carried;
    for (const auto& command : changed) {
        for (const auto& member : command["qun"]["members"]) {
            if (member["loginName"] == DemoData::kMobile && member.value("photoResId", "") == "new-head")
                carried.insert(command["qun"]["id"].get<int64_t>());
        }
    }
    EXPECT_EQ(carried, (std::set<int64_t>{demo.teamGroup, demo.microblogGroup}));
}

// A new own head photo (4105) reaches the account's directory records: the next directory download
// finds their members changed and carries it, and a group made afterwards shows it on the
// account's entry, whoever made the group.
TEST_F(DemoDataTest, ANewHeadPhotoReachesTheDirectoryAndTheGroupsMadeAfterwards) {
    Signed peer = signIn(DemoData::kPeerMobile);
    Signed account = signIn(DemoData::kMobile);
    const auto downloaded = ask(peer, 14102, {{"lastQueryTime", 0}});
    const int64_t since = downloaded["serverTime"].get<int64_t>();
    std::vector<int64_t> organisations;
    for (const auto& status : downloaded["orgModifyStatusList"]) organisations.push_back(status["orgId"].get<int64_t>());
    ASSERT_EQ(organisations.size(), 2u);

    const nlohmann::json photo{{"action", 2}, {"serverRecId", 900}, {"photoInfo", {{"cardId", 900}, {"photoType", -1}, {"resourceId", "new-head"}}}};
    ASSERT_EQ(ask(account, 4105, {{"lastSynchTime", 0}, {"synchPhotoInfoCmds", {photo}}})["stateCode"], 0);

    const auto statuses = ask(peer, 14102, {{"lastQueryTime", since}})["orgModifyStatusList"];
    ASSERT_EQ(statuses.size(), 2u);
    for (const auto& status : statuses) EXPECT_EQ(status["isMemberModified"], 1) << status;
    for (const int64_t orgId : organisations) {
        SCOPED_TRACE(orgId);
        std::map<std::string, std::string> photos;
        const auto members = ask(peer, 14105, {{"orgIds", {orgId}}, {"count", 1000}})["orgMembers"];
        for (const auto& member : members) photos[member.value("mobile", "")] = member.value("photoResId", "");
        EXPECT_EQ(photos[DemoData::kMobile], "new-head");
        EXPECT_EQ(photos[DemoData::kPeerMobile], "");
    }
    const auto headOfTheAccount = [](const nlohmann::json& group) {
        for (const auto& member : group["members"]) {
            if (member["loginName"] == DemoData::kMobile) return member.value("photoResId", "");
        }
        return std::string("not a member");
    };
    EXPECT_EQ(headOfTheAccount(desks.groups.groupBody(desks.groups.createGroup(DemoData::kMobile, "made by the account", {}))),
              "new-head");
    EXPECT_EQ(headOfTheAccount(desks.groups.groupBody(
                  desks.groups.createGroup(DemoData::kPeerMobile, "made by the peer", {{{"loginName", DemoData::kMobile}}}))),
              "new-head");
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
