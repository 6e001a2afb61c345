/*
 * Drives the local service's desks with command packets from a raw client and checks the replies,
 * the pushes and what the desks themselves then hold. One fixture sets the feature desks up
 * singly, while the other takes them from ServiceDesks, for the tests in which posts, messages,
 * groups and favourites work together. Apart from the refusal test, the tests sign in first and
 * send the sessionId they got in each later body. Replies are matched to requests by sequence
 * number: the sign-in uses 1, so the tests count on from 2 and give each request a number of its
 * own.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Platform/Foundation/Base64.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/local-service/RawClient.h"
#include "tools/local-service/ActivityDesk.h"
#include "tools/local-service/CommentDesk.h"
#include "tools/local-service/ConferenceDesk.h"
#include "tools/local-service/DeskReply.h"
#include "tools/local-service/DocumentDesk.h"
#include "tools/local-service/FavoriteDesk.h"
#include "tools/local-service/MicroblogDesk.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ResourceStore.h"
#include "tools/local-service/ServiceDesks.h"
#include "tools/local-service/SessionDesk.h"
#include "tools/local-service/SysMessageDesk.h"

namespace quenta::service {
namespace {

constexpr const char* kAccountMobile = "13912345678";
constexpr const char* kAccountPassword = "secret";

// A service with one account, reached by a raw client.
class RawClientTest : public test::ManualClockTest {
protected:
    // The base constructor runs before the members of the derived fixtures exist, so their desks
    // are made after the service has started. No command is sent until a test body runs, by which
    // time the desks are in place.
    RawClientTest() {
        sessions.addAccount(kAccountMobile, kAccountPassword);
        client = std::make_unique<RawClient>(service.start());
    }
    // Sends one request, runs the loop until the service has received something more, and returns
    // the body of the matching reply, or a null value when there is none. Packets that come before
    // the reply are dropped, so a test that needs a push has to read the client itself. Packets
    // after it stay queued for the next call.
    nlohmann::json ask(uint16_t seq, uint32_t command, nlohmann::json body) {
        const size_t before = service.receivedCount();
        client->request(seq, command, std::move(body));
        EXPECT_TRUE(loop().runUntil([&] { return service.receivedCount() > before; }));
        // The reply to this request: pushes (a group's creation told to its creator at sign-in)
        // may come first.
        for (auto packet = client->next(); packet; packet = client->next()) {
            // Both conditions count: the action rules out pushes, and the number rules out a reply
            // to an earlier request that was still queued.
            if (packet->msgAction == kActionReply && packet->seq == seq) return packet->body;
        }
        return nlohmann::json();
    }
    // The token is computed from the same random text and timestamp that the body carries, and
    // from the password's digest instead of the password. A reply without a sessionId gives an
    // empty string, which the tests assert against before they go on.
    std::string signIn() {
        const uint64_t timestamp = 1796000000000;
        const auto answer = ask(1, 3106, {{"loginName", kAccountMobile}, {"random", "5a"}, {"timestamp", timestamp},
                                          {"authToken", SessionDesk::authToken("5a", timestamp, SessionDesk::passwordDigest(kAccountPassword))}});
        return answer.value("sessionId", "");
    }

    // The order matters: the session desk refers to the service, so it is made after it and
    // destroyed before it, and the client goes first of all.
    LocalService service;
    SessionDesk sessions{service};
    std::unique_ptr<RawClient> client;
};

// Every feature desk on one service.
class FeatureDesksTest : public RawClientTest {
protected:
    ResourceStore files;
    ActivityDesk activities{service, sessions};
    // The comment desk has to precede the microblog desk, which holds on to it for the comment
    // counts of its posts, just as the file store above precedes the document desk.
    CommentDesk comments{service, sessions};
    MicroblogDesk microblogs{service, sessions, comments};
    FavoriteDesk favorites{service, sessions};
    DocumentDesk documents{service, sessions, files};
    ConferenceDesk conferences{service, sessions};
    SysMessageDesk sysMessages{service, sessions};
};

// The desks as the service program makes them.
class ProgramDesksTest : public RawClientTest {
protected:
    ResourceDesk resources{service, sessions};
    ServiceDesks desks{service, sessions, resources};
};

// The commands that the two tests below send. One that is left out here is checked neither for its
// refusal without a session nor for its handling of odd bodies.
const std::vector<uint32_t> kCommands{5101,  5104,  6102,  6103,  10101, 10102, 10103, 10104, 10105, 10106,
                                      10107, 10108, 10109, 10110, 10111, 10112, 11101, 11102, 11103, 11104,
                                      11105, 12101, 12102, 12103, 13101, 13102, 13103, 13104, 15101, 15102,
                                      15103, 15104, 15105, 15106, 15107, 15108};

// Nobody signs in here, so the session named in the bodies was never issued. The commands carry no
// other field, which means that the session has to be checked before missing fields are complained
// about.
TEST_F(FeatureDesksTest, EveryCommandWithoutASignedInSessionIsRefused) {
    uint16_t seq = 1;
    for (const uint32_t command : kCommands) {
        SCOPED_TRACE(command);
        EXPECT_EQ(ask(++seq, command, {{"sessionId", "forged"}})["stateCode"], DeskReply::kStateNoSession);
    }
}

TEST_F(FeatureDesksTest, BodiesOfTheWrongShapeAreAnsweredAndChangeNothing) {
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());
    // The first body lacks everything but the session. The second puts strings, numbers and
    // fractions where other types belong. The third covers further fields and also nests wrong
    // types inside an audioCon and a userMessage of the right outer shape, so that code which
    // checks just the outer object is reached as well.
    const std::vector<nlohmann::json> oddBodies{
        {{"sessionId", sessionId}},
        {{"sessionId", sessionId}, {"activityId", "1"}, {"options", 5}, {"optionIds", {"x"}}, {"survey", 3},
         {"audioCon", "x"}, {"conMemberList", 4}, {"userMessage", 1}, {"count", -3}, {"conId", 1.5}},
        {{"sessionId", sessionId}, {"content", 5}, {"documentName", 3}, {"opcode", 1}, {"resourceId", 2},
         {"dialogId", 5}, {"sysMessageId", "x"}, {"activityRecords", 4}, {"qunId", "7"}, {"mimeType", {1}},
         {"audioCon", {{"conMemberList", {1, "x"}}}}, {"userMessage", {{"messageType", 3}, {"dialogId", 1}}}},
    };
    uint16_t seq = 1;
    for (const auto& body : oddBodies) {
        for (const uint32_t command : kCommands) {
            SCOPED_TRACE(command);
            const auto answer = ask(++seq, command, body);
            // Any state will do, because a body with missing fields can still be a valid request
            // for some commands. What counts is that an odd body gets an answer at all.
            EXPECT_TRUE(answer.contains("stateCode"));
        }
    }
    // The 36 commands with three bodies each make 108 requests. None of them may leave a document,
    // and at most one favourite may remain.
    EXPECT_TRUE(documents.documentsOf(kAccountMobile).empty());
    EXPECT_TRUE(favorites.favoritesOf(kAccountMobile).size() <= 1);
}

// A post's history entry counts the comments written on it (category 6) as they are added; comments
// on another source, or on the same id under another category, are not its own.
TEST_F(FeatureDesksTest, APostCountsTheCommentsAddedToIt) {
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());
    // The posts are added on the desk directly and share one dialog. The quiet one is the control:
    // its count has to stay at 0 while the other's grows.
    const int64_t quiet = microblogs.addPost({{"dialogId", "Qun-5"}, {"selfInfo", kAccountMobile}});
    const int64_t discussed = microblogs.addPost({{"dialogId", "Qun-5"}, {"selfInfo", kAccountMobile}});
    const auto countsByPost = [&](uint16_t seq) {
        std::map<int64_t, int64_t> counts;
        const auto page = ask(seq, 5104, {{"sessionId", sessionId}, {"dialogId", "Qun-5"}, {"type", 3}, {"count", 10}});
        // A post without a count reads as -1, so a missing field cannot pass for a count of 0.
        for (const auto& post : page["userMessages"]) counts[post["id"].get<int64_t>()] = post.value("commentCount", -1);
        return counts;
    };
    EXPECT_EQ(countsByPost(2), (std::map<int64_t, int64_t>{{quiet, 0}, {discussed, 0}}));

    uint16_t seq = 3;
    // Two comments under category 6 and one under category 1 all name the same post, so its count
    // must come to 2 and not 3.
    for (const int64_t category : {6, 6, 1}) {
        const auto created = ask(seq++, 12101, {{"sessionId", sessionId}, {"sourceId", discussed},
                                                {"sourceCategory", category}, {"content", "agreed"}});
        EXPECT_EQ(created["stateCode"], 0);
    }
    // Here the category is right and the source differs, the reverse of the third comment above.
    // Between them they show that both parts of the key are compared.
    comments.add(discussed + 100, 6, kAccountMobile, "on a post of another group");
    EXPECT_EQ(countsByPost(seq), (std::map<int64_t, int64_t>{{quiet, 0}, {discussed, 2}}));
}

// A conference's records list each of its participants once: the one who hung up when they did,
// the others when the conference ended (it once wrote records only on a hang-up or removal). A
// member whose call failed took no part.
TEST_F(FeatureDesksTest, TheEndOfAConferenceWritesTheRecordOfEachParticipantStillInIt) {
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());
    nlohmann::json members = nlohmann::json::array();
    // The phone number repeats the name, so a record that mixes up two members shows in the
    // comparison.
    for (const char* name : {"甲", "乙", "丙", "丁"}) members.push_back({{"name", name}, {"phoneNumber", std::string("139-") + name}});
    const auto created = ask(2, 15101, {{"sessionId", sessionId}, {"audioCon", {{"qunId", 5}, {"conMemberList", members}}}});
    const int64_t conId = created["audioCon"]["id"].get<int64_t>();
    std::map<std::string, int64_t> ids;
    // The service hands out the member ids, so they are looked up by name from its answer.
    for (const auto& member : created["audioCon"]["conMemberList"]) ids[member["name"]] = member["id"].get<int64_t>();
    // The four members take different courses: 乙 enters, 丁 fails to be reached, 丙 is hung up by
    // request, and 甲 gets no event at all. Having no event does not count as a failed call, so 甲
    // is still expected in the records.
    conferences.memberEvent(conId, ids["乙"], "MemberEnter");
    conferences.memberEvent(conId, ids["丁"], "InviteFailure");
    EXPECT_EQ(ask(3, 15106, {{"sessionId", sessionId}, {"conId", conId}, {"memberId", ids["丙"]}, {"opcode", "hangup"}})["stateCode"], 0);
    EXPECT_EQ(ask(4, 15105, {{"sessionId", sessionId}, {"conId", conId}, {"opcode", "end"}})["stateCode"], 0);

    // A multiset keeps duplicates, so if the end of the conference recorded 丙 a second time after
    // the hang-up, the comparison would fail.
    std::multiset<std::string> recorded;
    const auto records = ask(5, 15108, {{"sessionId", sessionId}, {"conId", conId}})["audioConRecordList"];
    for (const auto& record : records) {
        recorded.insert(record.value("name", "") + " " + record.value("phoneNumber", ""));
        EXPECT_EQ(record["conId"], conId);
    }
    EXPECT_EQ(recorded, (std::multiset<std::string>{"甲 139-甲", "乙 139-乙", "丙 139-丙"}));
    const auto conference = conferences.conference(conId);
    for (const auto& member : conference["conMemberList"]) {
        // The three who are recorded finish with the same status, whether they hung up or stayed
        // to the end; the one whose call failed finishes with another.
        const bool reached = member["name"] != "丁";
        EXPECT_EQ(member["status"], reached ? 1 : 4) << member["name"];
    }
}

TEST_F(ProgramDesksTest, APublishedPostComesBackWithTheGroupsPostsAndAMessageGoesToTheMessageDesk) {
    const int64_t group = desks.groups.createGroup(kAccountMobile, "Team", {});
    const std::string dialogId = "Qun-" + std::to_string(group);
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());

    // Both requests use command 5101 and the same dialog, and the messageType decides where they
    // go: 3 makes a post, 2 an ordinary group message.
    const auto posted = ask(2, 5101, {{"sessionId", sessionId},
                                      {"userMessage", {{"messageType", 3}, {"dialogId", dialogId}, {"msgText", "cG9zdA=="}}}});
    EXPECT_EQ(posted["stateCode"], 0);
    const auto sent = ask(3, 5101, {{"sessionId", sessionId},
                                    {"userMessage", {{"messageType", 2}, {"groupId", group}, {"dialogId", dialogId}, {"msgText", "aGk="}}}});
    EXPECT_EQ(sent["stateCode"], 0);

    const auto page = ask(4, 5104, {{"sessionId", sessionId}, {"dialogId", dialogId}, {"type", 3}, {"count", 10}});
    ASSERT_EQ(page["userMessages"].size(), 1u);
    EXPECT_EQ(page["userMessages"][0]["msgText"], "cG9zdA==");
    // The desk is asked as well as the client, which shows that the message was not stored as a
    // post and then merely filtered out of the page.
    EXPECT_EQ(desks.microblogs.postsOf(dialogId).size(), 1u);
}

// What a member sends into a group is kept by the archive, filed by its attachment: the group's
// album and documents page and count it.
TEST_F(ProgramDesksTest, MessagesSentIntoAGroupArePagedAndCountedByTheirAttachment) {
    const int64_t group = desks.groups.createGroup(kAccountMobile, "Team", {});
    const std::string dialogId = "Qun-" + std::to_string(group);
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());
    const std::vector<nlohmann::json> sent{
        {{"msgText", "aGk="}},
        {{"attachmentResId", "pic"}, {"mimeType", "image/jpeg"}, {"attachmentName", "a.jpg,3KB"}},
        {{"attachmentResId", "plan"}, {"mimeType", "application/pdf"}, {"attachmentName", "plan.pdf,9KB"}},
        {{"attachmentResId", "talk"}, {"mimeType", "voice"}, {"attachmentName", "talk.amr,2KB"}},
    };
    uint16_t seq = 2;
    // Each message is taken by copy, because the fields that address it to the group are added to
    // it before it is sent.
    for (nlohmann::json message : sent) {
        message.update({{"messageType", 2}, {"groupId", group}, {"dialogId", dialogId}});
        ASSERT_EQ(ask(seq++, 5101, {{"sessionId", sessionId}, {"userMessage", message}})["stateCode"], 0);
    }

    const struct {
        // The expected lists run from the newest to the oldest, the reverse of the order of
        // sending. The last case has no filter, so it also holds the voice message, which neither
        // filter matches, and the plain text, whose missing attachment reads as an empty string.
        const char* attachmentType;
        std::vector<std::string> resources;
    } cases[]{{"image", {"pic"}}, {"doc", {"plan"}}, {"", {"talk", "plan", "pic", ""}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attachmentType);
        // Both paging commands are given the same body and must return the same messages in the
        // same order.
        for (const uint32_t command : {5104u, 5105u}) {
            nlohmann::json body{{"sessionId", sessionId}, {"dialogId", dialogId}, {"type", 1}, {"count", 10}};
            if (*c.attachmentType) body["attachmentType"] = c.attachmentType;
            const auto page = ask(seq++, command, body);
            std::vector<std::string> resources;
            for (const auto& message : page["userMessages"]) resources.push_back(message.value("attachmentResId", ""));
            EXPECT_EQ(resources, c.resources) << command;
        }
        // The count is asked for with a filter only; one image and one document were sent, so both
        // filtered cases expect 1.
        if (!*c.attachmentType) continue;
        const auto count = ask(seq++, 5109, {{"sessionId", sessionId}, {"dialogId", dialogId}, {"type", 1},
                                             {"attachmentType", c.attachmentType}});
        EXPECT_EQ(count["count"], 1);
    }
}

// A favorite keeps what its account saw of the message it names: the group's name, the author's
// name and head picture from the member list, the text, the attachment and the time it was
// written. A message the account cannot see, or an unknown one, is refused and nothing is kept.
TEST_F(ProgramDesksTest, AFavoriteKeepsTheMessageItNamesAsItsAccountSawIt) {
    constexpr const char* kAuthor = "13700000009";
    sessions.addAccount(kAuthor, kAccountPassword);
    // The author's name and picture are given in the member list alone. The message below carries
    // neither, so the favourite can have them only from the group.
    const int64_t group = desks.groups.createGroup(
        kAccountMobile, "Team", {{{"loginName", kAuthor}, {"name", "林"}, {"photoResId", "head-lin"}}});
    const std::string dialogId = "Qun-" + std::to_string(group);
    const auto picture = desks.messages.send(kAuthor, {{"messageType", 2}, {"dialogId", dialogId},
                                                       {"message", Base64::encode(std::string_view("看"))},
                                                       {"attachmentResId", "pic-1"}, {"mimeType", "image/png"},
                                                       {"attachmentName", "a.png,3KB"}});
    // This message exists, but it runs between the author and a third number. The account is
    // neither its sender nor its receiver.
    const auto elsewhere = desks.messages.send(kAuthor, {{"messageType", 1}, {"dialogId", "13700000010"},
                                                         {"message", Base64::encode(std::string_view("私信"))}});
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());

    const struct {
        const char* what;
        int64_t sourceId;
        // A hidden message and an unknown one must give the same state, so the answer does not
        // reveal that the hidden one exists.
        int64_t state;
    } cases[]{{"the group's picture", picture["userMessageId"].get<int64_t>(), 0},
              {"another's one-to-one message", elsewhere["userMessageId"].get<int64_t>(), FavoriteDesk::kStateNoSource},
              {"no such message", 42, FavoriteDesk::kStateNoSource}};
    uint16_t seq = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = ask(seq++, 11101, {{"sessionId", sessionId}, {"sourceId", c.sourceId}, {"sourceCategory", 0}});
        EXPECT_EQ(answer["stateCode"], c.state);
    }
    // One favourite after three requests shows that the two refused ones left nothing behind.
    const auto kept = desks.favorites.favoritesOf(kAccountMobile);
    ASSERT_EQ(kept.size(), 1u);
    const auto page = ask(seq++, 11103, {{"sessionId", sessionId}, {"favoriteId", 0}, {"count", 30}});
    ASSERT_EQ(page["favorites"].size(), 1u);
    const auto& favorite = page["favorites"][0];
    EXPECT_EQ(favorite["title"], "Team");
    EXPECT_EQ(favorite["qunId"], group);
    EXPECT_EQ(favorite["authorName"], "林");
    EXPECT_EQ(favorite["authorResId"], "head-lin");
    // The message was sent as Base64, while the favourite holds the plain text, so the text is
    // decoded on the way.
    EXPECT_EQ(favorite["content"], "看");
    EXPECT_EQ(favorite["resId"], "pic-1");
    EXPECT_EQ(favorite["mimeType"], "image/png");
    EXPECT_EQ(favorite["attachmentName"], "a.png,3KB");
    // This is the time the service gave the message when it was sent, not the time at which the
    // favourite was made.
    EXPECT_EQ(favorite["sourceCreateTime"], picture["serverTime"]);
}

// The creation's notice carries the settings the creator chose, as the creator's answer does: the
// other members learn of a microblog group as one.
TEST_F(ProgramDesksTest, AGroupsCreationNoticeCarriesItsSettings) {
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());
    // The request is sent by hand because ask() would throw away the notice that comes ahead of
    // the reply.
    const size_t before = service.receivedCount();
    client->request(2, 9101, {{"sessionId", sessionId}, {"name", "News"}, {"mode", 11}, {"qunMembers", nlohmann::json::array()}});
    ASSERT_TRUE(loop().runUntil([&] { return service.receivedCount() > before; }));
    nlohmann::json notice;
    nlohmann::json answer;
    // The loop ends once the reply is found, so the notice is seen only if it arrives first. If it
    // does not, it stays null and the checks below fail.
    for (auto packet = client->next(); packet && answer.is_null(); packet = client->next()) {
        if (packet->msgAction == kActionReply) answer = packet->body;
        else if (packet->command == 9201) notice = packet->body;
    }
    EXPECT_EQ(answer["qun"]["mode"], 11);
    EXPECT_EQ(notice["qun"]["mode"], 11);
    EXPECT_EQ(notice["qun"]["name"], "News");
}

// Members are told of as registered by whether their number has an account at the time of the
// telling: the member table counts its registered members from this.
TEST_F(ProgramDesksTest, GroupMembersAreToldOfAsRegisteredExactlyWhenTheirNumberHasAnAccount) {
    constexpr const char* kPeer = "13912340000";
    constexpr const char* kLater = "13700000000";
    constexpr const char* kNever = "13600000000";
    // The three numbers cover the cases: this one has an account before the group is made, the
    // next gets one later, and the last never does.
    sessions.addAccount(kPeer, "peer");
    const std::string sessionId = signIn();
    ASSERT_FALSE(sessionId.empty());
    const auto registration = [](const nlohmann::json& members) {
        std::map<std::string, int> found;
        // A member without the flag reads as -1, which matches neither expected value.
        for (const auto& member : members) found[member.value("loginName", "")] = member.value("registered", -1);
        return found;
    };
    // The request claims that the second member is registered, yet 0 is expected for it: the
    // service goes by its accounts and not by what the client says. The creator is not in the
    // request but is expected among the members.
    const auto created = ask(2, 9101, {{"sessionId", sessionId}, {"name", "Team"},
                                       {"qunMembers", {{{"loginName", kPeer}}, {{"loginName", kLater}, {"registered", 1}}}}});
    ASSERT_EQ(created["stateCode"], 0);
    EXPECT_EQ(registration(created["qun"]["members"]), (std::map<std::string, int>{{kAccountMobile, 1}, {kPeer, 1}, {kLater, 0}}));
    const int64_t group = created["qun"]["id"];

    const auto added = ask(3, 9102, {{"sessionId", sessionId}, {"qunId", group}, {"qunMembers", {{{"loginName", kNever}}}}});
    ASSERT_EQ(added["stateCode"], 0);
    // The reply lists just the member added, not the whole group.
    EXPECT_EQ(registration(added["qunMembers"]), (std::map<std::string, int>{{kNever, 0}}));

    // The group itself is not touched after this, so the change from 0 to 1 in both the query and
    // the group's body can come only from looking the account up at that moment.
    sessions.addAccount(kLater, "later");
    const auto queried = ask(4, 9112, {{"sessionId", sessionId}, {"qunId", group}, {"mobiles", {kLater, kNever}}});
    EXPECT_EQ(registration(queried["qunMembers"]), (std::map<std::string, int>{{kLater, 1}, {kNever, 0}}));
    EXPECT_EQ(registration(desks.groups.groupBody(group)["members"]),
              (std::map<std::string, int>{{kAccountMobile, 1}, {kPeer, 1}, {kLater, 1}, {kNever, 0}}));
}

}  // namespace
}  // namespace quenta::service
