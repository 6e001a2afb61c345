#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "Platform/Foundation/Base64.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/local-service/RawClient.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ServiceDesks.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAnnMobile = "13912345678";
constexpr const char* kBenMobile = "13912345679";
constexpr const char* kBindingPassword = "secret";

// The program's desks on one service, asked over raw connections of the test's choosing.
struct BindingService {
    BindingService() {
        sessions.addAccount(kAnnMobile, kBindingPassword);
        sessions.addAccount(kBenMobile, kBindingPassword);
        port = service.start();
    }
    LocalService service;
    SessionDesk sessions{service};
    ResourceDesk resources{service, sessions};
    ServiceDesks desks{service, sessions, resources};
    uint16_t port = 0;
};

class SessionBindingTest : public test::ManualClockTest {
protected:
    // The answer to one request on `client`; pushes that come first are passed over.
    nlohmann::json ask(RawClient& client, uint32_t command, nlohmann::json body, std::shared_ptr<const Bytes>* attachment = nullptr) {
        const uint16_t seq = ++seq_;
        const size_t before = running->service.receivedCount();
        client.request(seq, command, std::move(body));
        EXPECT_TRUE(loop().runUntil([&] { return running->service.receivedCount() > before; }));
        for (auto packet = client.next(); packet; packet = client.next()) {
            if (packet->msgAction != kActionReply || packet->seq != seq) continue;
            if (attachment) *attachment = packet->attachment;
            return packet->body;
        }
        return nlohmann::json();
    }
    // A token sign-in on `client`: the session id and its key.
    std::pair<std::string, Bytes> signIn(RawClient& client, const char* mobile) {
        const std::string random = "r" + std::to_string(++seq_);
        const uint64_t timestamp = clock().wallMillis();
        const Bytes digest = SessionDesk::passwordDigest(kBindingPassword);
        const auto answer = ask(client, 3106, {{"loginName", mobile}, {"random", random}, {"timestamp", timestamp},
                                               {"authToken", SessionDesk::authToken(random, timestamp, digest)}});
        return {answer.value("sessionId", ""), SessionDesk::sessionKey(random, digest)};
    }
    nlohmann::json bind(RawClient& client, const std::string& sessionId, const Bytes& key) {
        const uint64_t timestamp = 1796000000001;
        return ask(client, 3105, {{"sessionId", sessionId}, {"random", "bind"}, {"timestamp", timestamp},
                                  {"authToken", SessionDesk::authToken("bind", timestamp, key)}});
    }
    static nlohmann::json text(const std::string& to, const std::string& words) {
        return {{"messageType", 1}, {"dialogId", to}, {"contentType", 0}, {"message", Base64::encode(std::string_view(words))}};
    }
    // The texts a session's message synchronisation serves, decoded.
    std::vector<std::string> keptTexts(RawClient& client, const std::string& sessionId) {
        std::vector<std::string> texts;
        const auto answer = ask(client, 4102, {{"sessionId", sessionId}, {"lastSynchTime", 0}});
        for (const auto& command : answer.value("synchUserMessageCmds", nlohmann::json::array())) {
            const auto bytes = Base64::decode(command["userMessage"].value("message", ""));
            texts.emplace_back(bytes->begin(), bytes->end());
        }
        return texts;
    }

    std::unique_ptr<BindingService> running = std::make_unique<BindingService>();

private:
    uint16_t seq_ = 0;
};

// Someone who learnt Ben's session id reads nothing of his, sends nothing as him and cannot sign
// him out, whether their connection never signed in or signed in as someone else; Ben goes on.
TEST_F(SessionBindingTest, AConnectionNotOfTheSessionIsRefusedAsSignedOut) {
    RawClient ben(running->port);
    const std::string benSession = signIn(ben, kBenMobile).first;
    ASSERT_FALSE(benSession.empty());
    running->desks.messages.send(kAnnMobile, text(kBenMobile, "see you at ten"));

    RawClient stranger(running->port);
    RawClient ann(running->port);
    ASSERT_FALSE(signIn(ann, kAnnMobile).first.empty());
    for (RawClient* intruder : {&stranger, &ann}) {
        SCOPED_TRACE(intruder == &stranger ? "a connection that never signed in" : "a connection signed in as Ann");
        EXPECT_TRUE(keptTexts(*intruder, benSession).empty());
        EXPECT_EQ(ask(*intruder, 4102, {{"sessionId", benSession}, {"lastSynchTime", 0}})["stateCode"],
                  MessageDesk::kStateNoSession);
        EXPECT_EQ(ask(*intruder, 5101, {{"sessionId", benSession}, {"userMessage", text(kAnnMobile, "send me the keys")}})["stateCode"],
                  MessageDesk::kStateNoSession);
        EXPECT_EQ(ask(*intruder, 4106, {{"sessionId", benSession}, {"lastSynchTime", 0}})["stateCode"],
                  GroupDesk::kStateNoSession);
        EXPECT_EQ(ask(*intruder, 3103, {{"sessionId", benSession}})["stateCode"], SessionDesk::kStateNoSession);
    }
    EXPECT_TRUE(running->desks.messages.keptFor(kAnnMobile).empty()) << "nothing reached Ann in Ben's name";

    // Ben's own connection is still signed in and reads his message; his own sign-out ends it.
    EXPECT_EQ(keptTexts(ben, benSession), std::vector<std::string>{"see you at ten"});
    EXPECT_EQ(ask(ben, 3103, {{"sessionId", benSession}})["stateCode"], 0);
    EXPECT_EQ(ask(ben, 4102, {{"sessionId", benSession}, {"lastSynchTime", 0}})["stateCode"], MessageDesk::kStateNoSession);
}

// The resource connection bound to the session by a bind that proves its key uploads, downloads
// and may name the session in any request; the binding ends with the connection.
TEST_F(SessionBindingTest, ABoundResourceConnectionUploadsAndDownloads) {
    RawClient ben(running->port);
    const auto [benSession, key] = signIn(ben, kBenMobile);
    ASSERT_FALSE(benSession.empty());

    auto upload = [&](RawClient& client, const std::string& id) {
        ServicePacket packet;
        packet.msgAction = kActionRequest;
        packet.seq = 900;
        packet.command = 8101;
        packet.body = {{"sessionId", benSession}, {"resourceId", id}, {"mimeType", "text/plain"}};
        packet.attachment = std::make_shared<const Bytes>(Bytes{'h', 'i'});
        const size_t before = running->service.receivedCount();
        client.send(ServiceCodec::encode(packet));
        EXPECT_TRUE(loop().runUntil([&] { return running->service.receivedCount() > before; }));
        const auto reply = client.next();
        return reply ? reply->body.value("stateCode", -1) : -1;
    };

    auto resource = std::make_unique<RawClient>(running->port);
    EXPECT_EQ(upload(*resource, "note"), ResourceDesk::kStateNotBound) << "not bound yet";
    EXPECT_EQ(bind(*resource, benSession, Bytes(16, 7))["stateCode"], ResourceDesk::kStateBadToken) << "a wrong key";
    EXPECT_EQ(upload(*resource, "note"), ResourceDesk::kStateNotBound);
    ASSERT_EQ(bind(*resource, benSession, key)["stateCode"], 0);
    EXPECT_EQ(upload(*resource, "note"), 0);
    std::shared_ptr<const Bytes> file;
    EXPECT_EQ(ask(*resource, 8102, {{"sessionId", benSession}, {"resourceId", "note"}}, &file)["stateCode"], 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, (Bytes{'h', 'i'}));
    EXPECT_EQ(ask(*resource, 8103, {{"sessionId", benSession}, {"resourceId", "note"}})["stateCode"], 0);
    EXPECT_EQ(ask(*resource, 4102, {{"sessionId", benSession}, {"lastSynchTime", 0}})["stateCode"], 0);

    // Closed, its binding is gone with it: a new connection must bind again.
    resource.reset();
    EXPECT_TRUE(loop().runUntil([&] { return running->service.connectionCount() == 1; }));
    RawClient again(running->port);
    EXPECT_EQ(upload(again, "later"), ResourceDesk::kStateNotBound);
}

// A client keeps the ids of the messages it stored; the service started again later gives new
// messages new ids, so the client does not take them for ones it has.
TEST_F(SessionBindingTest, MessageIdsGoOnAfterARestart) {
    std::set<int64_t> given;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "before the restart" : "after the restart");
        if (run == 1) {
            running.reset();
            advance(2s);
            running = std::make_unique<BindingService>();
        }
        RawClient ben(running->port);
        const std::string benSession = signIn(ben, kBenMobile).first;
        for (int i = 0; i < 3; ++i) running->desks.messages.send(kAnnMobile, text(kBenMobile, "text " + std::to_string(i)));
        const auto answer = ask(ben, 4102, {{"sessionId", benSession}, {"lastSynchTime", 0}});
        ASSERT_EQ(answer["synchUserMessageCmds"].size(), 3u);
        for (const auto& command : answer["synchUserMessageCmds"]) {
            const int64_t id = command["userMessage"]["id"];
            EXPECT_GT(id, int64_t{1} << 53);
            EXPECT_TRUE(given.insert(id).second) << "id " << id << " was given before";
        }
    }
}

}  // namespace
}  // namespace quenta::service
