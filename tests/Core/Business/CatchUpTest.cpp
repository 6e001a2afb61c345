#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/RunCaps.h"
#include "Core/Business/SynchManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "tests/Core/Business/CatchUpReplies.h"
#include "tests/Core/Business/MessagingFixture.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
namespace Script = service::Script;

// The message synchronisation against the local service: a backlog in pages, orders to
// synchronise again, the cap of a run and replies at the size limits.
class CatchUpTest : public MessagingFixture {
protected:
    CatchUpTest() {
        SynchManager::getInstance().reset();
        HVNotificationCenter::addObserver(
            &statusLines, [this](const Notification&) {
                const auto settings = HVSettings::getInstance();
                statusLines.push_back(std::to_string(settings->sysStatus()) + " " + settings->sysDesc());
            },
            HVSettings::kSysStatusNotification);
    }
    ~CatchUpTest() override {
        HVNotificationCenter::removeObserver(&statusLines);
        SynchManager::getInstance().reset();
        RunCaps::setCurrent({});
        PacketLimits::setCurrent({});
    }

    // `count` messages of kPeer kept for the signed-out user; their ids, oldest first.
    std::vector<int64_t> backlog(int count) {
        std::vector<int64_t> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(messages.send(kPeer, peerMessage("offline " + std::to_string(i)))["userMessageId"].get<int64_t>());
        }
        return ids;
    }
    int64_t storedCount() const {
        return HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getUnreadCountByMobile(std::string(kPeer));
    }
    // The service ids of the messages stored with kPeer, in the order they were stored.
    std::vector<int64_t> storedIds() const {
        SQLiteDatabase file(DataLocations::documents() / kMobile / "Halvo18.db");
        std::vector<int64_t> ids;
        if (!file.open(SQLiteDatabase::OpenMode::ReadOnly)) return ids;
        auto rows = file.executeQuery("select server_id from message_personal order by id");
        while (rows.next()) ids.push_back(rows.longForColumn(0));
        return ids;
    }
    // The "lastSynchTime" of each message synchronisation received (0 when absent).
    std::vector<int64_t> syncTimesAsked() const {
        std::vector<int64_t> times;
        for (const auto& frame : service.receivedFrames()) {
            if (frame.packet.command == 4102) times.push_back(frame.packet.body.value("lastSynchTime", int64_t{0}));
        }
        return times;
    }
    bool asked(uint32_t command) const {
        for (const auto& frame : service.receivedFrames()) {
            if (frame.packet.command == command) return true;
        }
        return false;
    }
    int64_t storedSyncTime() const {
        return std::stoll("0" + HVSettings::getInstance()->getPrivateSettings("syncMsgTime"));
    }
    int64_t sendTimeOf(int64_t id) const {
        for (const auto& kept : messages.keptFor(kMobile)) {
            if (kept["id"] == id) return kept["sendTime"].get<int64_t>();
        }
        return -1;
    }

    // Waits for the end of a catch-up of compressedCatchUp(): all of its `count` texts are stored,
    // with its time.
    void expectCatchUpStoredWhole(int64_t count) {
        waitFor([] { return SynchManager::getInstance().runState() != SynchManager::RunState::Waiting; },
                "the end of the catch-up");
        settleBackgroundWork();
        EXPECT_EQ(storedCount(), count);
        EXPECT_EQ(storedSyncTime(), 900000);
    }

    std::vector<std::string> statusLines;
};

TEST_F(CatchUpTest, ABacklogArrivesPageByPageInOrderEachMessageStoredOnceWithTheTimeOfWhatIsStored) {
    messages.setSyncPageSize(7);
    const auto ids = backlog(50);
    signIn();
    waitFor([&] { return storedCount() == 50; }, "the whole backlog");
    settleBackgroundWork();
    EXPECT_EQ(storedIds(), ids);
    EXPECT_EQ(storedSyncTime(), sendTimeOf(ids.back()));
    // One synchronisation after the other, each from the time the one before stored: the time of
    // the last message of its page.
    std::vector<int64_t> expected = {0};
    for (size_t stored = 7; stored < ids.size(); stored += 7) expected.push_back(sendTimeOf(ids[stored - 1]));
    EXPECT_EQ(syncTimesAsked(), expected);
    EXPECT_EQ(SynchManager::getInstance().runState(), SynchManager::RunState::Stored);

    // The next order finds nothing new and stores nothing twice.
    service.push(4201, {{"synchType", 3}});
    waitFor([&] { return SynchManager::getInstance().runState() == SynchManager::RunState::CaughtUp; },
            "the ordered synchronisation");
    settleBackgroundWork();
    EXPECT_EQ(syncTimesAsked().size(), expected.size() + 1);
    EXPECT_EQ(storedIds(), ids);

    // An order whose time was read before the last page was stored asks from the stored time.
    SynchManager::getInstance().syncUserMsgWithLastSyncTime(expected.back());
    waitFor([&] { return syncTimesAsked().size() == expected.size() + 2; }, "the order with an older time");
    EXPECT_EQ(syncTimesAsked().back(), storedSyncTime());
}

TEST_F(CatchUpTest, AFloodOfOrdersToSynchroniseAgainRunsOneSynchronisationAtATime) {
    signIn();
    waitFor([&] { return HVSettings::getInstance()->getPrivateSettings("syncMsgTime") != ""; },
            "the start-up synchronisation stored");
    settleBackgroundWork();
    service.on(4102, Script::delayed(1s, Script::answer({{"stateCode", 0},
                                                         {"stateDesc", ""},
                                                         {"serverSynchTime", 5},
                                                         {"synchUserMessageCmds", nlohmann::json::array()}})));
    for (int i = 0; i < 10000; ++i) service.push(4201, {{"synchType", 3}});
    // A message pushed after the flood: once it is stored, every order has been handed on.
    service.push(5201, {{"userMessage", [&] {
                             auto body = peerMessage("after the flood");
                             body["id"] = 77;
                             body["beenRead"] = 0;
                             body["contactInfos"] = nlohmann::json::array({{{"value", kPeer}}});
                             return body;
                         }()},
                        {"mute", 0}});
    waitFor([&] { return storedCount() == 1; }, "the message after the flood");
    waitFor([&] { return syncTimesAsked().size() == 2; }, "the synchronisation the first order started");
    settleBackgroundWork();
    EXPECT_EQ(syncTimesAsked().size(), 2u);  // still unanswered: the other orders wait for it
    advance(1s);
    waitFor([&] { return syncTimesAsked().size() == 3; }, "the one synchronisation the other orders left");
    EXPECT_EQ(syncTimesAsked().back(), 5);
    advance(1s);
    settleBackgroundWork();
    advance(1s);
    settleBackgroundWork();
    EXPECT_EQ(syncTimesAsked().size(), 3u);
}

TEST_F(CatchUpTest, ASynchronisationThatNeverEndsStopsAtTheCapOfItsRunAndKeepsWhatItStored) {
    RunCaps caps;
    caps.messagesPerSyncRun = 20;
    RunCaps::setCurrent(caps);
    messages.setSyncPageSize(5);
    const auto ids = backlog(60);
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return SynchManager::getInstance().runState() == SynchManager::RunState::Capped; },
            "the order after the fourth page");
    settleBackgroundWork();
    service.push(4201, {{"synchType", 3}});  // orders after the cap change nothing
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(syncTimesAsked().size(), 4u);
    EXPECT_EQ(storedIds(), std::vector<int64_t>(ids.begin(), ids.begin() + 20));
    EXPECT_EQ(storedSyncTime(), sendTimeOf(ids[19]));
    EXPECT_NE(errors.find("more than 20 messages in one run (the cap of messages per synchronisation run)"),
              std::string::npos)
            << errors;

    // The next connection is a new run: it goes on from what was stored.
    service.dropConnections();
    waitFor([&] { return storedCount() == 40; }, "the next run");
    settleBackgroundWork();
    EXPECT_EQ(storedIds(), std::vector<int64_t>(ids.begin(), ids.begin() + 40));
}

// A reply whose body is exactly `size` bytes of JSON text with one message of kPeer.
nlohmann::json replyOfSize(size_t size, int64_t id) {
    nlohmann::json message = {{"messageType", 1},
                              {"dialogId", "13900000002"},
                              {"id", id},
                              {"sendTime", 1000 + id},
                              {"beenRead", 0},
                              {"message", Base64::encode(std::string_view("at the limit"))},
                              {"contactInfos", nlohmann::json::array({{{"value", "13900000002"}}})}};
    nlohmann::json body = {{"stateCode", 0},
                           {"stateDesc", ""},
                           {"serverSynchTime", 1000 + id},
                           {"synchUserMessageCmds", nlohmann::json::array({{{"action", 0}, {"userMessage", message}}})}};
    const size_t bare = body.dump().size();
    body["stateDesc"] = std::string(size - bare, 'x');
    return body;
}

// The reply is read from its temporary file whatever its size: one at the body limit and one a
// byte over it are both stored, on the one connection.
TEST_F(CatchUpTest, RepliesAtAndOverTheBodyLimitAreBothStoredOnTheSameConnection) {
    PacketLimits limits;
    limits.maxInflatedBodySize = 64 * 1024;
    PacketLimits::setCurrent(limits);
    ASSERT_EQ(replyOfSize(limits.maxInflatedBodySize, 1).dump().size(), limits.maxInflatedBodySize);
    service.on(4102, Script::answer(replyOfSize(limits.maxInflatedBodySize, 1)));
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return storedCount() == 1; }, "the reply at the limit");
    settleBackgroundWork();

    service.on(4102, Script::answer(replyOfSize(limits.maxInflatedBodySize + 1, 2)));
    service.push(4201, {{"synchType", 3}});
    waitFor([&] { return storedCount() == 2; }, "the reply over the limit");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(storedSyncTime(), 1002);
    EXPECT_TRUE(disconnectSeconds.empty());
    EXPECT_EQ(signInAttempts().size(), 1u);
    for (const auto& line : statusLines) EXPECT_EQ(line.find(MessageManager::kErrorOversized), std::string::npos) << line;
    EXPECT_EQ(errors.find("skipped a reply"), std::string::npos) << errors;
}

// `size` random letters: a text that compresses no better than a real one.
std::string letters(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, ' ');
    for (char& c : text) c = static_cast<char>('a' + random() % 26);
    return text;
}

// With the limits in force: five texts of 4 MiB kept while the user was away come in pages the
// service cuts by size, and a text of 13 MiB is pushed while online. Neither takes the user
// offline: one connection, one sign-in; each big text kept shows as a line that says it was too
// large, and a later text arrives.
TEST_F(CatchUpTest, BigTextsKeptOrPushedNeverTakeTheUserOfflineAndLaterTextsArrive) {
    for (unsigned i = 0; i < 5; ++i) messages.send(kPeer, peerMessage(letters(4 * 1024 * 1024, i)));
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return storedCount() == 5; }, "the lines of the big texts kept");
    messages.send(kPeer, peerMessage(letters(13 * 1024 * 1024, 9)));
    messages.send(kPeer, peerMessage("after the big ones"));
    waitFor([&] { return storedCount() == 6; }, "the text after the big ones");
    for (int i = 0; i < 6; ++i) {
        advance(10s);
        settleBackgroundWork();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    std::vector<std::string> texts;
    for (const auto& message : storedWith(kPeer)) texts.push_back(message->msgText.value_or(""));
    std::vector<std::string> expected(5, ReceivedMessageCheck::kTooLargeText);
    expected.push_back("after the big ones");
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(disconnectSeconds.empty());
    EXPECT_EQ(signInAttempts().size(), 1u);
    EXPECT_EQ(HVSettings::getInstance()->sysStatus(), 2);
    EXPECT_EQ(syncTimesAsked().size(), 3u);  // pages of two, two and one
    EXPECT_NE(errors.find("a message too large to keep"), std::string::npos) << errors;
    EXPECT_NE(errors.find("skipped a push of command 5201"), std::string::npos) << errors;
}

// A catch-up reply of `texts` of kPeer (ids from `firstId`), with `serverTime` as its time.
nlohmann::json catchUpReply(const std::vector<std::string>& texts, int64_t firstId, int64_t serverTime) {
    nlohmann::json commands = nlohmann::json::array();
    for (size_t i = 0; i < texts.size(); ++i) {
        const int64_t id = firstId + static_cast<int64_t>(i);
        commands.push_back({{"action", 0},
                            {"serverRecId", id},
                            {"userMessage",
                             {{"messageType", 1},
                              {"dialogId", "13900000002"},
                              {"id", id},
                              {"sendTime", 1000 + id},
                              {"beenRead", 0},
                              {"message", Base64::encode(std::string_view(texts[i]))},
                              {"contactInfos", nlohmann::json::array({{{"value", "13900000002"}}})}}}});
    }
    return {{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", serverTime}, {"synchUserMessageCmds", commands}};
}

// A service may answer the catch-up in one reply over the client's body bound (the wire has no
// paging): every text within the cap in it is stored, with the reply's time.
TEST_F(CatchUpTest, SeventyTextsJustUnderTheCapInOneReplyOverTheBodyBoundAreAllStored) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < 70; ++i) texts.push_back(letters(250'000, i));
    texts.push_back("the short one after them");
    const nlohmann::json reply = catchUpReply(texts, 1, 900'000);
    ASSERT_GT(reply.dump().size(), PacketLimits::current().maxInflatedBodySize);
    service.on(4102, Script::answer(reply));
    signIn();
    waitFor([&] { return storedCount() == 71; }, "the 71 texts of the reply");
    settleBackgroundWork();
    SQLiteDatabase file(DataLocations::documents() / kMobile / "Halvo18.db");
    ASSERT_TRUE(file.open(SQLiteDatabase::OpenMode::ReadOnly));
    auto rows = file.executeQuery("select length(text), server_id from message_personal order by id");
    std::vector<std::pair<int64_t, int64_t>> stored;
    while (rows.next()) stored.emplace_back(rows.longForColumn(0), rows.longForColumn(1));
    std::vector<std::pair<int64_t, int64_t>> expected;
    for (size_t i = 0; i < texts.size(); ++i) expected.emplace_back(texts[i].size(), i + 1);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(storedSyncTime(), 900'000);
}

// Texts over the cap in a reply do not cost the rest of it: the short text is stored, each big one
// is a line that says it was too large (and is named on standard error), the reply's time is
// stored with them, and the next sign-in asks from that time and gets the later text.
TEST_F(CatchUpTest, TextsOverTheCapInAReplyLeaveLinesAndTheNextSignInGoesOnFromItsTime) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < 5; ++i) texts.push_back(letters(4 * 1024 * 1024, 20 + i));
    texts.push_back("short");
    const auto deskHandler = service.handlerOf(4102);
    service.on(4102, Script::answer(catchUpReply(texts, 1, 7'000)));
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return storedCount() == 6; }, "the reply with the big texts");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::vector<std::string> shown;
    for (const auto& message : storedWith(kPeer)) shown.push_back(message->msgText.value_or(""));
    std::vector<std::string> expected(5, ReceivedMessageCheck::kTooLargeText);
    expected.push_back("short");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(storedSyncTime(), 7'000);
    for (int id = 1; id <= 5; ++id) {
        EXPECT_NE(errors.find("a message too large to keep (id " + std::to_string(id) + ", from 13900000002"),
                  std::string::npos)
                << errors;
    }

    // The next sign-in asks from the stored time and gets what was kept since.
    service.on(4102, deskHandler);
    service.dropConnections();
    messages.send(kPeer, peerMessage("later"));
    waitFor([&] { return storedCount() == 7; }, "the later text");
    waitFor([&] { return syncTimesAsked().size() == 2; }, "the catch-up of the next sign-in");
    EXPECT_EQ(syncTimesAsked().back(), 7'000);
    EXPECT_EQ(storedWith(kPeer).back()->msgText, "later");
}

// A value over the cap costs its message the text only under a key the client reads: a command
// whose only such value stands under a key it does not read keeps its text, as a pushed message
// does. The value still counts as text read but not kept: a reply of many ends at that bound.
TEST_F(CatchUpTest, AValueOverTheCapUnderAKeyTheClientDoesNotReadCostsOnlyItself) {
    const std::string huge(1'000'000, 'v');
    struct Row {
        const char* where;
        std::function<void(nlohmann::json& command)> put;
        bool keepsText;
    };
    const Row rows[] = {
        {"a key of the command", [&](auto& command) { command["note"] = huge; }, true},
        {"the sender's user id", [&](auto& command) { command["userMessage"]["userId"] = huge; }, true},
        {"an object within", [&](auto& command) { command["userMessage"]["extra"] = {{"list", {huge}}}; }, true},
        {"a recipient's result", [&](auto& command) { command["userMessage"]["contactInfos"][0]["sendResult"] = huge; }, true},
        {"a key of that length", [&](auto& command) { command["userMessage"][huge] = 1; }, true},
        {"the sender's own number (read)", [&](auto& command) { command["userMessage"]["selfInfo"] = huge; }, false},
        {"the mime type (read)", [&](auto& command) { command["userMessage"]["mimeType"] = huge; }, false},
    };
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(std::string("beside ") + row.where);
    nlohmann::json reply = catchUpReply(texts, 1, 8'000);
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(rows); ++i) {
        rows[i].put(reply["synchUserMessageCmds"][i]);
        expected.push_back(rows[i].keepsText ? texts[i] : ReceivedMessageCheck::kTooLargeText);
    }
    service.on(4102, Script::answer(reply));
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return storedCount() == static_cast<int64_t>(std::size(rows)); }, "the reply with the long values");
    settleBackgroundWork();
    std::string errors = testing::internal::GetCapturedStderr();
    std::vector<std::string> shown;
    for (const auto& message : storedWith(kPeer)) shown.push_back(message->msgText.value_or(""));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(storedSyncTime(), 8'000);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const bool named = errors.find("a message too large to keep (id " + std::to_string(i + 1) + ",") != std::string::npos;
        EXPECT_EQ(named, !rows[i].keepsText) << rows[i].where;
    }

    PacketLimits limits;
    limits.maxSpooledUnkeptText = 3'000'000;
    PacketLimits::setCurrent(limits);
    std::vector<std::string> later(5, "beside a long value not read");
    nlohmann::json unread = catchUpReply(later, 11, 9'000);
    for (auto& command : unread["synchUserMessageCmds"]) command["note"] = huge;
    service.on(4102, Script::answer(unread));
    testing::internal::CaptureStderr();
    service.push(4201, {{"synchType", 3}});
    waitFor([&] { return SynchManager::getInstance().runState() == SynchManager::RunState::Failed; },
            "the end of the reply at its bound");
    settleBackgroundWork();
    errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(storedCount(), static_cast<int64_t>(std::size(rows)));
    EXPECT_EQ(storedSyncTime(), 8'000);
    EXPECT_NE(errors.find("its reply passed 3,000,000 bytes of text read but not kept"), std::string::npos) << errors;
}

// Without a folder for temporary files a reply over the body bound cannot be kept and its
// synchronisation fails; it is asked for again at every sign-in, never given up, and arrives
// once it can be read.
TEST_F(CatchUpTest, AReplyThatCannotBeReadIsAskedForAgainAtEverySignInUntilItArrives) {
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    setenv("TMPDIR", "/nonexistent/quenta-no-temporary-folder", 1);
    std::vector<std::string> texts;
    for (unsigned i = 0; i < 70; ++i) texts.push_back(letters(250'000, 60 + i));
    service.on(4102, Script::answer(catchUpReply(texts, 1, 800'000)));
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return SynchManager::getInstance().runState() == SynchManager::RunState::Failed; }, "the skipped reply");
    // The service ends a connection that lived a heart-beat interval, so the client connects and
    // signs in again at once, with the clock standing still: no guard, resend or heart-beat time
    // runs out while the sign-in and its catch-up are on their way, however slow the machine.
    const auto signInAgain = [&] {
        advance(SessionMaintainer::kHeartBeatInterval);
        const size_t drops = disconnectSeconds.size();
        service.dropConnections();
        waitFor([&] { return disconnectSeconds.size() > drops; }, "the end of the connection");
    };
    for (size_t asked = 2; asked <= 3; ++asked) {
        signInAgain();
        waitFor([&] { return syncTimesAsked().size() == asked &&
                             SynchManager::getInstance().runState() == SynchManager::RunState::Failed; },
                "the catch-up of the next sign-in");
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot keep a reply of "), std::string::npos) << errors;
    EXPECT_EQ(storedCount(), 0);

    if (before) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    signInAgain();
    waitFor([&] { return storedCount() == 70; }, "the reply once it can be read");
    EXPECT_EQ(syncTimesAsked(), std::vector<int64_t>(4, 0));
    EXPECT_EQ(storedSyncTime(), 800'000);
}

// The local service cuts its catch-up by size to stay under the body bound, and orders the next
// page at once: the rest arrives on the same connection, page after page from the time of the
// last message of the page before.
TEST_F(CatchUpTest, AReplyTheServiceCutsBySizeIsFollowedByTheOrderAndTheRestArrivesWithoutANewSignIn) {
    messages.setSyncPageBytes(1024 * 1024);
    std::vector<int64_t> ids;
    for (unsigned i = 0; i < 10; ++i) {
        ids.push_back(messages.send(kPeer, peerMessage(letters(250'000, 40 + i)))["userMessageId"].get<int64_t>());
    }
    signIn();
    waitFor([&] { return storedCount() == 10; }, "the whole backlog");
    settleBackgroundWork();
    EXPECT_EQ(storedIds(), ids);
    // Three texts of 250,000 bytes (333,336 as Base64) fit a page of 1 MiB.
    EXPECT_EQ(syncTimesAsked(),
              (std::vector<int64_t>{0, sendTimeOf(ids[2]), sendTimeOf(ids[5]), sendTimeOf(ids[8])}));
    EXPECT_EQ(signInAttempts().size(), 1u);
    EXPECT_TRUE(disconnectSeconds.empty());
    EXPECT_EQ(storedSyncTime(), sendTimeOf(ids.back()));
}

// `count` texts of `size` bytes of kPeer under ids 1..count, as a compressed catch-up reply of time
// 900000, made without holding its text.
Bytes compressedCatchUp(int64_t count, size_t size) {
    CatchUpReplies::GzipBuilder reply;
    reply.add(CatchUpReplies::kHead);
    for (int64_t id = 1; id <= count; ++id) {
        std::string text = "text " + std::to_string(1000000 + id);
        text.resize(size, 'a');
        reply.add(CatchUpReplies::command(id, Base64::encode(std::string_view(text)), id == 1));
    }
    reply.add("]}");
    return reply.finish();
}

// A catch-up of 1,000 texts holds the user's file for one of its transactions at a time: the
// group synchronisation and the directory download, answered once it is being stored, keep their
// replies and are announced before its last transaction keeps its time.
TEST_F(CatchUpTest, ABigCatchUpLetsTheGroupsAndTheDirectoryLandBeforeItsLastTransaction) {
    service::OrganisationDesk directory{service, desk};
    directory.generate(kMobile, "Tester", {2, 20, 300, 5});
    const Bytes reply = compressedCatchUp(1000, 64 * 1024);
    service.on(4102, [&](const service::ReceivedFrame& request) {
        service.sendRaw(CatchUpReplies::frame(reply, request.packet.seq));
        return std::vector<service::ServiceReply>{};
    });
    service.on(4106, Script::delayed(1s, service.handlerOf(4106)));
    service.on(14102, Script::delayed(1s, service.handlerOf(14102)));
    std::vector<std::string> events;
    const auto note = [&](const std::string& what) {
        const bool timeKept = !HVSettings::getInstance()->getPrivateSettings("syncMsgTime").empty();
        events.push_back(what + (timeKept ? " after" : " before") + " the catch-up's last transaction");
    };
    HVNotificationCenter::addObserver(&events, [&](const Notification&) { note("groups stored"); },
                                      HVMessageGroupBuzManager::kSyncGroupEnd);
    HVNotificationCenter::addObserver(&events, [&](const Notification&) { note("directory announced"); },
                                      HVOrganizaionManager::kDownloaded);
    signIn();
    waitFor([] { return SynchManager::getInstance().applying(); }, "the catch-up being stored");
    // The directory is asked once its pages' queue has made its tables: both questions are in
    // before the clock moves, or their delayed answers would wait for another move.
    waitFor([&] { return asked(4106) && asked(14102); }, "the group and directory questions");
    advance(1s);  // the group and directory answers go out now
    expectCatchUpStoredWhole(1000);
    HVNotificationCenter::removeObserver(&events);
    EXPECT_EQ(events, (std::vector<std::string>{"groups stored before the catch-up's last transaction",
                                                "directory announced before the catch-up's last transaction"}));
}

// The group synchronisation's answer arrives in the same received chunk as a catch-up of 1,000
// texts, right behind it: the groups are stored while the catch-up stores, not after it.
TEST_F(CatchUpTest, AGroupAnswerInTheChunkOfABigCatchUpIsStoredBeforeTheCatchUpsLastTransaction) {
    const int64_t team = groups.createGroup(kMobile, "team", {{{"loginName", kPeer}}});
    const Bytes reply = compressedCatchUp(1000, 64 * 1024);
    service.on(4102, [&](const service::ReceivedFrame& request) {
        service::ServiceReply catchUp;
        catchUp.frame = std::make_shared<const Bytes>(CatchUpReplies::frame(reply, request.packet.seq));
        return std::vector<service::ServiceReply>{catchUp};
    });
    service.answerTogether({4102, 4106});
    std::vector<std::string> events;
    HVNotificationCenter::addObserver(
        &events, [&](const Notification&) {
            const bool timeKept = !HVSettings::getInstance()->getPrivateSettings("syncMsgTime").empty();
            const bool stored = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(team) != nullptr;
            events.push_back(std::string(stored ? "group stored" : "no group") +
                             (timeKept ? " after" : " before") + " the catch-up's last transaction");
        },
        HVMessageGroupBuzManager::kSyncGroupEnd);
    signIn();
    expectCatchUpStoredWhole(1000);
    HVNotificationCenter::removeObserver(&events);
    EXPECT_EQ(events, std::vector<std::string>{"group stored before the catch-up's last transaction"});
}

// A reply read from its temporary file is stored only after its status says success, wherever
// the status stands: its transactions are kept as it is read (100 texts of 250,000 bytes take
// two), so a status after the list is read before the list is stored.
struct StatusCase {
    const char* name;
    bool statusFirst;
    int stateCode;
    friend void PrintTo(const StatusCase& status, std::ostream* out) { *out << status.name; }
};
class CatchUpStatusTest : public CatchUpTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(CatchUpStatusTest, AReplyOverTheBodyBoundIsStoredOnlyWhenItsStatusIsSuccess) {
    PacketLimits limits;
    limits.maxInflatedBodySize = 64 * 1024;
    PacketLimits::setCurrent(limits);
    const StatusCase& status = GetParam();
    const std::string members = R"("serverSynchTime":900,"stateCode":)" + std::to_string(status.stateCode);
    CatchUpReplies::GzipBuilder gzip;
    gzip.add(status.statusFirst ? "{" + members + R"(,"synchUserMessageCmds":[)" : R"({"synchUserMessageCmds":[)");
    std::vector<int64_t> ids;
    for (int64_t id = 1; id <= 100; ++id) {
        gzip.add(CatchUpReplies::command(id, CatchUpReplies::distinctText(id), id == 1));
        ids.push_back(id);
    }
    gzip.add(status.statusFirst ? "]}" : "]," + members + "}");
    const Bytes reply = gzip.finish();
    service.on(4102, [&](const service::ReceivedFrame& request) {
        service.sendRaw(CatchUpReplies::frame(reply, request.packet.seq));
        return std::vector<service::ServiceReply>{};
    });
    signIn();
    waitFor([] { return SynchManager::getInstance().runState() != SynchManager::RunState::Waiting; },
            "the end of the catch-up");
    settleBackgroundWork();
    const bool success = status.stateCode == 0;
    EXPECT_EQ(storedIds(), success ? ids : std::vector<int64_t>{});
    EXPECT_EQ(storedSyncTime(), success ? 900 : 0);
}

INSTANTIATE_TEST_SUITE_P(StatusBeforeOrAfterTheList, CatchUpStatusTest,
                         testing::Values(StatusCase{"SuccessAfterTheList", false, 0},
                                         StatusCase{"FailureAfterTheList", false, 7},
                                         StatusCase{"FailureBeforeTheList", true, 7}),
                         [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(CatchUpTest, AHistoryAnswerPastItsCapOfPagesKeepsOnlyTheMessagesBeforeTheCap) {
    RunCaps caps;
    caps.historyPagesPerRequest = 2;
    RunCaps::setCurrent(caps);
    constexpr int64_t kGroup = 5;
    nlohmann::json list = nlohmann::json::array();
    for (int64_t id = 1; id <= 7; ++id) {
        list.push_back({{"id", id},
                        {"messageType", 2},
                        {"dialogId", "Qun-5"},
                        {"sendTime", 1000 + id},
                        {"message", Base64::encode(std::string_view("old"))},
                        {"contactInfos", nlohmann::json::array({{{"value", kPeer}}})}});
    }
    service.on(5104, Script::answer({{"stateCode", 0}, {"stateDesc", ""}, {"userMessages", list}}));
    signIn();
    settleBackgroundWork();
    testing::internal::CaptureStderr();
    QunManager().queryConverGroupMsg("Qun-5", 3, 0);
    const auto stored = [&] {
        return HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().getMoreLocalMessages({}, kGroup).size();
    };
    waitFor([&] { return stored() > 0; }, "the history answer");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stored(), 6u);
    EXPECT_NE(errors.find("7 messages for 3 asked, more than 2 pages (the cap of pages per history request)"),
              std::string::npos)
            << errors;
}

}  // namespace
}  // namespace quenta::test
