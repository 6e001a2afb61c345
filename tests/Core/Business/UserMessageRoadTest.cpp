#include <algorithm>
#include <atomic>
#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/PushedMessageQueue.h"
#include "Core/Business/SynchManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
namespace Script = service::Script;

constexpr int64_t kSending = 1;
constexpr int64_t kSent = 0;
constexpr int64_t kFailed = -2;

class UserMessageRoadTest : public MessagingFixture {
protected:
    // Signs in, locks the store once it is idle, and has kPeer push the texts until the store
    // refuses their write; the lock.
    std::unique_ptr<StoreLock> pushedWhileLocked(const std::vector<std::string>& texts) {
        signIn();
        waitFor([&] { return framesOf(4102) >= 1; }, "the start-up synchronisation");
        auto lock = lockStoreWhenIdle();
        int refusals = 0;
        HVNotificationCenter::addObserver(&refusals, [&](const Notification&) { ++refusals; }, HVDbHelper::kStoreRefusedWrite);
        for (const auto& text : texts) messages.send(kPeer, peerMessage(text));
        waitFor([&] { return refusals > 0; }, "the refused write");
        HVNotificationCenter::removeObserver(&refusals);
        return lock;
    }
};

size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(UserMessageRoadTest, TextPictureFileAndVoiceReachAnOfflinePeerOnceAtItsNextSignIn) {
    signIn();
    const std::vector<std::shared_ptr<HVModelMessage>> sent = {
        send(kPeer, "hello"), send(kPeer, "", Attachment::picture), send(kPeer, "", Attachment::file),
        send(kPeer, "", Attachment::voice)};
    waitFor([&] { return std::all_of(sent.begin(), sent.end(), [&](const auto& m) { return stored(m)->state == kSent; }); },
            "the four answers");
    // Each attachment was asked about, found unknown (803) and uploaded once before its message.
    EXPECT_EQ(framesOf(8103), 3u);
    EXPECT_EQ(framesOf(8101), 3u);
    EXPECT_EQ(framesOf(5101), 4u);
    // The service may take them in another order: they are matched by the id it gave.
    const auto kept = messages.keptFor(kPeer);
    ASSERT_EQ(kept.size(), 4u);
    const auto keptCopy = [&](int64_t id) {
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& m) { return m["id"] == id; });
        return found == kept.end() ? nlohmann::json() : *found;
    };
    std::vector<int64_t> serverIds;
    for (const auto& message : sent) {
        const auto mine = stored(message);
        serverIds.push_back(mine->serverID.value_or(0));
        const auto copy = keptCopy(mine->serverID.value_or(0));  // above 2^53
        ASSERT_TRUE(copy.is_object());
        EXPECT_EQ(mine->date, copy["sendTime"].get<int64_t>());
        EXPECT_EQ(mine->readed, 1);
        EXPECT_EQ(copy.value("attachmentResId", ""), message->attachResID.value_or(""));
        if (message->attachResID) {
            EXPECT_TRUE(resources.store().contains(*message->attachResID));
        }
    }
    EXPECT_TRUE(toasts().empty());

    const size_t before = recorded().size();
    switchTo(kPeer, kPeerPassword);
    waitFor([&] { return storedWith(kMobile).size() == 4; }, "the kept messages");
    // The catch-up announces them once it has stored them, on its own queue.
    waitFor([] { return SynchManager::getInstance().runState() != SynchManager::RunState::Waiting; },
            "the end of the catch-up");
    for (size_t i = 0; i < sent.size(); ++i) {
        const auto& message = sent[i];
        const auto theirs = userMessages.getMessageByServerID(serverIds[i], MessageKind::personal);
        ASSERT_TRUE(theirs);
        EXPECT_EQ(theirs->dialogId, kMobile);
        EXPECT_EQ(theirs->address, kMobile);
        EXPECT_EQ(theirs->flags, 2);
        EXPECT_EQ(theirs->readed, 0);
        EXPECT_EQ(theirs->msgText, message->msgText);
        EXPECT_EQ(theirs->attachResID, message->attachResID);
        EXPECT_EQ(theirs->attachmentName, message->attachmentName);
        EXPECT_EQ(theirs->mimeType, message->mimeType);
    }
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kMobile)->unReadCount, 4);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 4);
    int64_t newest = 0;
    for (const auto& copy : kept) newest = std::max(newest, copy["sendTime"].get<int64_t>());
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), std::to_string(newest));
    settleBackgroundWork();
    const auto lines = recorded();
    const std::vector<std::string> afterSwitch(lines.begin() + static_cast<long>(before), lines.end());
    // Announced without an open dialog; a synchronisation that finds nothing new announces too, and
    // one may follow the first at sign-in, so the count is not fixed.
    EXPECT_GE(count(afterSwitch, "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE -"), 1u);
    EXPECT_GE(count(afterSwitch, "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED"), 1u);
    EXPECT_GE(count(afterSwitch, "HVNOTIFY_MSGGROUP_LIST"), 1u);
    // The voice file is fetched at once.
    HVResourceInfo voice;
    voice.setResID(sent[3]->attachResID);
    voice.setResName("hello.amr");
    voice.setResMimeType("voice");
    waitFor([&] { return CoreUtils::fileIsExist(CoreUtils::getDocFileNameWithResInfo(voice)); }, "the voice file");

    // A later sign-in asks from the kept time and stores nothing twice.
    const size_t syncs = framesOf(4102);
    service.dropConnections();
    waitFor([&] { return framesOf(4102) > syncs; }, "the next message synchronisation");
    settleBackgroundWork();
    EXPECT_EQ(storedWith(kMobile).size(), 4u);
}

TEST_F(UserMessageRoadTest, ABatchSyncOrderAsksForTheMessagesSinceTheStoredTime) {
    messages.send(kPeer, peerMessage("kept while offline"));
    signIn();
    waitFor([&] { return storedWith(kPeer).size() == 1; }, "the start-up synchronisation");
    const std::string stored = HVSettings::getInstance()->getPrivateSettings("syncMsgTime");
    ASSERT_NE(stored, "");
    service.push(4201, {{"synchType", 3}});
    waitFor([&] { return framesOf(4102) == 2; }, "the ordered synchronisation");
    const auto frames = service.receivedFrames();
    const auto last = std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) { return f.packet.command == 4102; });
    EXPECT_EQ(std::to_string(last->packet.body["lastSynchTime"].get<int64_t>()), stored);
    settleBackgroundWork();
    EXPECT_EQ(storedWith(kPeer).size(), 1u);
}

TEST_F(UserMessageRoadTest, APushedMessageIsStoredAndAnnouncedOnceAndAnOlderOneKeepsTheLastMessage) {
    signIn();
    // The start-up synchronisation answered first: one answered later would hold the pushed
    // message too and store it in its batch, announced for the open dialog.
    waitFor([&] { return framesOf(4102) >= 1; }, "the start-up synchronisation");
    settleBackgroundWork();
    const auto answer = messages.send(kPeer, peerMessage("first"));
    ASSERT_EQ(answer["stateCode"], 0);
    waitFor([&] { return storedWith(kPeer).size() == 1; }, "the pushed message");
    const auto copy = messages.keptFor(kMobile).at(0);
    // The same push again, then an older message, then a newer one to know the others were handled.
    service.push(5201, {{"userMessage", copy}, {"mute", 0}});
    auto older = copy;
    older["id"] = copy["id"].get<int64_t>() + 100;
    older["sendTime"] = copy["sendTime"].get<int64_t>() - 1000;
    service.push(5201, {{"userMessage", older}, {"mute", 0}});
    messages.send(kPeer, peerMessage("third"));
    waitFor([&] { return storedWith(kPeer).size() == 3; }, "the later messages");
    settleBackgroundWork();
    EXPECT_EQ(count(recorded(), "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE " + std::string(kPeer)), 3u);
    const auto conversation = userMessages.getPersonalMsgGroupByMobile(kPeer);
    EXPECT_EQ(conversation->lastMessage->msgText, "third");
    EXPECT_EQ(conversation->unReadCount, 3);
}

// Texts pushed while another program keeps the user's file locked are kept, not lost: once the
// lock goes they are stored and announced, and the conversation counts them.
TEST_F(UserMessageRoadTest, TextsPushedWhileTheStoreIsLockedAreStoredOnceTheLockGoes) {
    const auto lock = pushedWhileLocked({"first", "second"});
    settleBackgroundWork();
    EXPECT_TRUE(storedWith(kPeer).empty());
    lock->release();

    advance(PushedMessageQueue::kRetryInterval);
    waitFor([&] { return storedWith(kPeer).size() == 2; }, "the kept texts");
    settleBackgroundWork();
    std::vector<std::string> texts;
    for (const auto& message : storedWith(kPeer)) texts.push_back(message->msgText.value_or(""));
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(count(recorded(), "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE " + std::string(kPeer)), 2u);
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->unReadCount, 2);
}

// The texts of the sends (5101) the service received, in order; it refuses them while `refusing`.
class SendsReceived {
public:
    explicit SendsReceived(service::LocalService& service) {
        service.on(5101, [this, desk = service.handlerOf(5101), refuse = Script::answerState(9, "对方拒收")](
                                 const service::ReceivedFrame& frame) {
            const auto text = Base64::decode(frame.packet.body.value("userMessage", nlohmann::json::object()).value("message", ""));
            std::lock_guard lock(mutex_);
            texts_.emplace_back(text ? std::string(text->begin(), text->end()) : "");
            return refusing ? refuse(frame) : desk(frame);
        });
    }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    std::atomic<bool> refusing{false};

private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

// "text state" of each message the open conversation shows.
std::vector<std::string> shownWith(const std::string& dialogId) {
    std::vector<std::string> shown;
    const auto list = HVUserMessageBuzManager::defaultDialogMsgCache().getMessageList(dialogId);
    for (const auto& message : *list) {
        shown.push_back(message->msgText.value_or("") + " " + std::to_string(message->state.value_or(0)));
    }
    return shown;
}

// Messages the user sends while another program locks the file are sent at once, in order, and
// their bubbles show the service's answer; once the lock goes each is stored once, with the id
// and state the service gave, or as failed, and a failed one is sent again.
TEST_F(UserMessageRoadTest, MessagesSentWhileTheStoreIsLockedReachTheServiceInOrderAndAreStoredOnceAfterIt) {
    SendsReceived sends(service);
    signIn();
    waitFor([&] { return framesOf(4102) >= 1; }, "the start-up synchronisation");
    userMessages.getMessageList(DialogId::parse(kPeer).value());
    const auto lock = lockStoreWhenIdle();
    testing::internal::CaptureStderr();
    sendFromScreen(kPeer, "first");
    sendFromScreen(kPeer, "second");
    waitFor([&] { return shownWith(kPeer) == std::vector<std::string>{"first 0", "second 0"}; }, "both answers shown");
    sends.refusing = true;
    sendFromScreen(kPeer, "refused");
    waitFor([&] { return shownWith(kPeer).size() == 3 && shownWith(kPeer)[2] == "refused -2"; }, "the refusal shown");
    settleBackgroundWork();
    EXPECT_EQ(sends.texts(), (std::vector<std::string>{"first", "second", "refused"}));
    EXPECT_TRUE(storedWith(kPeer).empty());
    // Shown again when the conversation opens again.
    userMessages.getMessageList(DialogId::parse(kThird).value());
    userMessages.getMessageList(DialogId::parse(kPeer).value());
    EXPECT_EQ(shownWith(kPeer), (std::vector<std::string>{"first 0", "second 0", "refused -2"}));
    lock->release();

    advance(PushedMessageQueue::kRetryInterval);
    waitFor([&] { return storedWith(kPeer).size() == 3; }, "the kept messages stored");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::vector<std::string> stored;
    for (const auto& message : storedWith(kPeer)) {
        stored.push_back(message->msgText.value_or("") + " " + std::to_string(message->state.value_or(1)) + " " +
                         std::to_string(message->serverID.value_or(0)));
    }
    const auto peerCopies = messages.keptFor(kPeer);
    ASSERT_EQ(peerCopies.size(), 2u);
    const auto idOf = [&](size_t i) { return std::to_string(peerCopies[i].value("id", int64_t{0})); };
    // Ordered by their dates: the service's for those it took, the device's for the refused one.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"first 0 " + idOf(0), "refused -2 0", "second 0 " + idOf(1)}));
    auto shown = shownWith(kPeer);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"first 0", "refused -2", "second 0"}));
    EXPECT_NE(errors.find("messages are kept in memory until"), std::string::npos) << errors;

    // Sent again as the screens do, with the store taking writes.
    sends.refusing = false;
    sendFromScreen(kPeer, "refused");
    waitFor([&] { return storedWith(kPeer).size() == 4; }, "the resend stored");
    waitFor([&] { return messages.keptFor(kPeer).size() == 3; }, "the resend taken");
    EXPECT_EQ(sends.texts(), (std::vector<std::string>{"first", "second", "refused", "refused"}));
}

// Texts kept for a file that another user's has replaced are let go, and what is pushed to the
// new user is stored at once.
TEST_F(UserMessageRoadTest, AfterAUserSwitchDuringALockTheNewUsersTextsAreStored) {
    const auto lock = pushedWhileLocked({"to the first user"});
    switchTo(kPeer, kPeerPassword);
    advance(PushedMessageQueue::kRetryInterval);
    settleBackgroundWork();

    messages.send(kMobile, peerMessage("to the second user", kPeer));
    waitFor([&] { return storedWith(kMobile).size() == 1; }, "the second user's text");
    EXPECT_EQ(storedWith(kMobile).front()->msgText, "to the second user");
}

// Two peers push texts back to back, faster than one at a time is stored: every text is stored
// once and announced with its own conversation, and the unread counts the list rows and the badge
// show are the store's.
TEST_F(UserMessageRoadTest, ABurstOfPushesFromTwoPeersIsStoredWholeWithTheStoresUnreadCounts) {
    desk.addAccount(kThird, "third");
    // Kept while offline: once it is stored the start-up synchronisation is over, and every later
    // text comes as a push.
    messages.send(kThird, peerMessage("before"));
    signIn();
    const auto store = HVDatabaseManager::getInstance()->getPersonalMessageDatabase();
    const auto storedFrom = [&](const char* peer) { return store.getUnreadCountByMobile(std::string(peer)); };
    waitFor([&] { return storedFrom(kThird) == 1; }, "the start-up synchronisation");
    settleBackgroundWork();
    constexpr int kFromPeer = 300;
    constexpr int kFromThird = 100;
    for (int i = 0; i < kFromPeer; ++i) {
        messages.send(kPeer, peerMessage("burst " + std::to_string(i)));
        if (i % 3 == 0) messages.send(kThird, peerMessage("aside " + std::to_string(i)));
    }
    waitFor([&] { return storedFrom(kPeer) == kFromPeer && storedFrom(kThird) == 1 + kFromThird; }, "the burst");
    settleBackgroundWork();
    EXPECT_EQ(store.getMessageCount(), 1 + kFromPeer + kFromThird);
    const auto lines = recorded();
    EXPECT_EQ(count(lines, "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE " + std::string(kPeer)), static_cast<size_t>(kFromPeer));
    EXPECT_EQ(count(lines, "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE " + std::string(kThird)), static_cast<size_t>(kFromThird));
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->unReadCount, kFromPeer);
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kThird)->unReadCount, 1 + kFromThird);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 1 + kFromPeer + kFromThird);
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->lastMessage->msgText, "burst " + std::to_string(kFromPeer - 1));
}

// A peer's text with a lone surrogate in CESU-8 (nine bytes, three of them bad) is stored and
// shown with its readable characters and U+FFFD in place of each bad byte.
TEST_F(UserMessageRoadTest, AReceivedTextWithBadSequencesKeepsItsReadableCharacters) {
    signIn();
    messages.send(kPeer, peerMessage("\xE4\xB8\xAD\xED\xA0\x80\xE6\x96\x87"));
    waitFor([&] { return storedWith(kPeer).size() == 1; }, "the pushed message");
    settleBackgroundWork();
    EXPECT_EQ(storedWith(kPeer).at(0)->msgText, "中\uFFFD\uFFFD\uFFFD文");
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->lastMessage->msgText, "中\uFFFD\uFFFD\uFFFD文");
}

TEST_F(UserMessageRoadTest, AGroupMessageReachesEveryOtherMemberAndTheSendersCopyIsRead) {
    desk.addAccount(kThird, "third");
    const int64_t group = groups.createGroup(kPeer, "team", {{{"loginName", kMobile}}, {{"loginName", kThird}}});
    const std::string dialog = "Qun-" + std::to_string(group);
    signIn();
    waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group) != nullptr; }, "the group");
    const auto mine = send(dialog, "to everyone");
    waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group)->msgNewest->state == kSent; },
            "the answer in the conversation");
    EXPECT_EQ(messages.keptFor(kPeer).size(), 1u);
    EXPECT_EQ(messages.keptFor(kThird).size(), 1u);
    EXPECT_TRUE(messages.keptFor(kMobile).empty());
    EXPECT_EQ(messages.keptFor(kThird)[0]["dialogId"], dialog);
    auto cached = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group);
    EXPECT_EQ(cached->unReadedCount.value_or(0), 0);
    EXPECT_EQ(cached->msgNewest->msgText, "to everyone");

    messages.send(kPeer, peerMessage("reply", dialog));
    waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group)->unReadedCount == 1; },
            "the member's reply");
    cached = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group);
    EXPECT_EQ(cached->msgNewest->address, kPeer);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 1);
    // Someone outside the group cannot send to it.
    EXPECT_EQ(messages.send("13900000009", peerMessage("intruder", dialog))["stateCode"], service::MessageDesk::kStateNotMember);
}

TEST_F(UserMessageRoadTest, HistoryPagesBackThroughTheStoreThenAsksTheServiceFromTheOldestServerId) {
    signIn();
    const auto store = HVDatabaseManager::getInstance()->getPersonalMessageDatabase();
    for (int i = 0; i < 60; ++i) {
        HVModelMessage message;
        message.messageType = 1;
        message.address = kPeer;
        message.date = 10000 + i;
        message.readed = 1;
        message.flags = i == 0 ? 1 : 2;
        message.state = i == 0 ? kFailed : kSent;  // the oldest never reached the service
        if (i > 0) message.serverID = 5000 + i;
        store.insertMessage(message);
    }
    std::vector<nlohmann::json> queries;
    service.on(5104, [&](const service::ReceivedFrame& request) {
        queries.push_back(request.packet.body);
        service::ServiceReply reply;
        nlohmann::json older = peerMessage("older", kMobile);
        older["id"] = 4000;
        older["sendTime"] = 9000;
        older["contactInfos"] = nlohmann::json::array({{{"value", kPeer}}});
        reply.body = {{"stateCode", 0}, {"userMessages", nlohmann::json::array({older})}};
        return std::vector<service::ServiceReply>{reply};
    });
    EXPECT_TRUE(userMessages.getMessageList(DialogId::personal(kPeer))->empty());
    for (const size_t expected : {25u, 50u, 60u}) {
        userMessages.getMoreHistoryMessage(DialogId::personal(kPeer));
        EXPECT_EQ(userMessages.getMessageList(DialogId::personal(kPeer))->size(), expected);
    }
    EXPECT_EQ(framesOf(5104), 0u);
    userMessages.getMoreHistoryMessage(DialogId::personal(kPeer));
    waitFor([&] { return userMessages.getMessageList(DialogId::personal(kPeer))->size() == 61; }, "the service's page");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0]["userMessageId"], 5001);
    EXPECT_EQ(queries[0]["count"], 25);
    EXPECT_EQ(queries[0]["dialogId"], kPeer);
    EXPECT_EQ(queries[0]["type"], 0);
    EXPECT_EQ(userMessages.getMessageByServerID(4000, MessageKind::personal)->readed, 1);
    settleBackgroundWork();
    EXPECT_EQ(count(recorded(), "HVNOTIFY_MSGGROUP_HISTORY_MESSAGE " + std::string(kPeer)), 4u);
}

TEST_F(UserMessageRoadTest, ALinkDroppedBeforeTheSendIsAnsweredFailsTheMessageOnceAndNeverSendsItAgain) {
    signIn();
    service.on(5101, [&](const service::ReceivedFrame&) {
        service.dropConnections();
        return std::vector<service::ServiceReply>{};
    });
    const auto picture = send(kPeer, "", Attachment::picture);
    waitFor([&] { return framesOf(5101) == 1; }, "the send");
    EXPECT_EQ(framesOf(8101), 1u);
    // Its session ends with its connection: it fails at the drop, before any time passes.
    waitFor([&] { return stored(picture)->state == kFailed; }, "the failure at the drop");
    // The client signs in again on a new connection; the message is not written there.
    const auto online = [] { return SessionMaintainer::getInstance()->isOnline(); };
    for (int second = 0; second < 30 && !online(); ++second) {
        settleBackgroundWork();
        if (!online()) advance(1s);
        loop().runUntil(online, loop().clock().now());
    }
    waitFor(online, "the new sign-in");
    while (seconds() < 200) {
        advance(1s);
        settleBackgroundWork();
    }
    settleBackgroundWork();
    EXPECT_EQ(stored(picture)->state, kFailed);
    EXPECT_EQ(framesOf(5101), 1u);
    // It failed for want of a connection, once.
    EXPECT_EQ(toasts(), std::vector<std::string>{MessageManager::kErrorNotConnected});
    // Stored when made, then once as failed.
    EXPECT_EQ(count(recorded(), "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE " + std::string(kPeer)), 2u);
}

TEST_F(UserMessageRoadTest, AResourceCheckAnsweredNeitherStoredNorUnknownFailsTheMessageAndTellsTheUser) {
    signIn();
    service.on(8103, Script::answerState(5, "资源服务不可用"));
    const auto file = send(kPeer, "", Attachment::file);
    waitFor([&] { return stored(file)->state == kFailed; }, "the failure");
    settleBackgroundWork();
    EXPECT_EQ(toasts(), std::vector<std::string>{"资源服务不可用"});
    EXPECT_EQ(framesOf(8101), 0u);
    EXPECT_EQ(framesOf(5101), 0u);
}

TEST_F(UserMessageRoadTest, TheSendAnswerSetsTheStateTheServiceGives) {
    struct Case {
        const char* what;
        nlohmann::json answer;
        int64_t state;
        int64_t serverId;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"accepted without an id", {{"stateCode", 0}}, kSent, 0, {}},
        {"refused for one recipient", {{"stateCode", 9}, {"stateDesc", "对方拒收"}, {"contactInfos", {{{"sendResult", 3}, {"userMessageId", 77}}}}}, 3, 77, {"对方拒收"}},
        {"refused with result 1", {{"stateCode", 9}, {"contactInfos", {{{"sendResult", 1}}}}}, kFailed, 0, {}},
        {"answered without a body", nlohmann::json(), kFailed, 0, {}},
        {"refused for two recipients", {{"stateCode", 9}, {"userMessageId", -5}, {"contactInfos", {{{"sendResult", 3}}, {{"sendResult", 4}}}}}, kFailed, 0, {}},
    };
    signIn();
    size_t toastsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.on(5101, Script::answer(c.answer));
        const auto message = send(kPeer, c.what);
        waitFor([&] { return stored(message)->state != kSending; }, "the answer");
        settleBackgroundWork();
        EXPECT_EQ(stored(message)->state, c.state);
        EXPECT_EQ(stored(message)->serverID.value_or(0), c.serverId);
        EXPECT_EQ(stored(message)->readed, 1);
        const auto shown = toasts();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(toastsBefore), shown.end()), c.toasts);
        toastsBefore = shown.size();
    }
}

}  // namespace
}  // namespace quenta::test
