#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Utils/ConversationScreen.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/OrganizationDirectoryServices.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/SystemSoundPlayer.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/RunLoop.h"
#include "tests/Core/Business/BusinessStoreFixture.h"
#include "tests/Core/Business/ScopedServices.h"

namespace quenta::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPeer = "13900000002";
constexpr const char* kOtherPeer = "13900000003";
constexpr int64_t kGroup = (int64_t{1} << 53) + 7;  // a double would lose it

// Counts the new-message sounds.
class CountingSoundPlayer : public SystemSoundPlayer {
public:
    uint32_t createSystemSound(const std::string&, const std::string&) override { return 7; }
    void playSystemSound(uint32_t) override { ++plays; }
    std::atomic<int> plays{0};
};

// The user-message manager over the user's main file, with a sound player, a chat screen probe
// the test sets and the message announcements recorded.
class HVUserMessageBuzManagerTest : public BusinessStoreFixture {
protected:
    HVUserMessageBuzManagerTest() {
        HVSettings::setSystemSoundPlayer(sounds);
        HVSettings::reset();
        HVSettings::getInstance()->setLoginMobileNumber(kMobile);
        HVUserMessageBuzManager::resetCache();
        tabs->setViewControllers({navigation});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        for (const char* name : {HVUserMessageBuzManager::kCurrentMessage, HVUserMessageBuzManager::kHistoryMessage}) {
            HVNotificationCenter::addObserver(
                &messagePosts,
                [this](const Notification& n) {
                    const auto found = n.userInfo().find("dialogid");
                    messagePosts.push_back(n.name() + " " +
                                           (found == n.userInfo().end() ? "-" : std::any_cast<std::string>(found->second)));
                },
                name);
        }
    }
    ~HVUserMessageBuzManagerTest() override {
        HVNotificationCenter::removeObserver(&messagePosts);
        window->close();
        HVSettings::setSystemSoundPlayer(nullptr);
        HVUserMessageBuzManager::resetCache();
    }

    static std::shared_ptr<HVModelMessage> received(const std::string& from, int64_t serverId, int64_t date,
                                                    std::optional<int64_t> group = std::nullopt) {
        auto message = std::make_shared<HVModelMessage>();
        message->messageType = group ? 2 : 1;
        message->address = from;
        message->dialogId = group ? "Qun-" + std::to_string(*group) : from;
        if (group) message->groupID = group;
        message->serverID = serverId;
        message->date = date;
        message->flags = 2;
        message->readed = 0;
        message->msgText = "hello " + std::to_string(serverId);
        return message;
    }
    // The next message from `from`, each newer than the one before.
    std::shared_ptr<HVModelMessage> next(const std::string& from, std::optional<int64_t> group = std::nullopt) {
        ++lastServerId;
        return received(from, lastServerId, 1000 + lastServerId, group);
    }
    int64_t unreadOf(const std::string& mobile) const {
        return userMessages.getPersonalMsgGroupByMobile(mobile)->unReadCount.value_or(0);
    }
    int64_t storedWith(const std::string& mobile) const {
        return static_cast<int64_t>(HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getHistory({}, mobile).size());
    }
    // Opens the dialog and waits for its read mark, queued as a screen's write.
    void openDialog(const std::string& dialogId, bool screenShown) {
        userMessages.getMessageList(DialogId::parse(dialogId).value());
        Dispatch::waitUntilSerialQueuesIdle();
        navigation->popToRootViewControllerAnimated(false);
        if (screenShown) navigation->pushViewController(std::make_shared<OneToOneScreen>(dialogId), false);
    }

    std::shared_ptr<CountingSoundPlayer> sounds = std::make_shared<CountingSoundPlayer>();
    HVUserMessageBuzManager userMessages;
    std::vector<std::string> messagePosts;
    int64_t lastServerId = 0;
    // A conversation screen on the current tab's navigation stack, which publishes the shown
    // conversation as the conversation screens do.
    struct OneToOneScreen : UIViewController, ConversationScreen {
        explicit OneToOneScreen(std::string peer) : peer(std::move(peer)) {}
        std::optional<std::string> conversationDialogId() const override { return peer; }
        void viewWillAppear(bool) override { ScreenUtils::publishShownConversation(); }
        void viewWillDisappear(bool) override { ScreenUtils::publishShownConversation(); }
        std::string peer;
    };
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<UINavigationController> navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
};

TEST_F(HVUserMessageBuzManagerTest, APushedMessageIsStoredAndAnnouncedOnceWithItsWholeServerId) {
    const int64_t serverId = (int64_t{1} << 53) + 1;
    for (int delivery = 0; delivery < 2; ++delivery) {
        EXPECT_TRUE(userMessages.addMessage(received(kPeer, serverId, 5000), 0));
    }
    const auto stored = userMessages.getMessageByServerID(serverId, MessageKind::personal);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->serverID, serverId);
    EXPECT_EQ(stored->dialogId, kPeer);
    EXPECT_EQ(stored->readed, 0);
    EXPECT_EQ(storedWith(kPeer), 1);
    EXPECT_EQ(messagePosts, std::vector<std::string>{"HVNOTIFY_MSGGROUP_CURRENT_MESSAGE " + std::string(kPeer)});
    EXPECT_EQ(sounds->plays, 1);
    EXPECT_EQ(unreadOf(kPeer), 1);
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->lastMessage->serverID, serverId);
    EXPECT_EQ(posts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_LIST", "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED"}));
}

TEST_F(HVUserMessageBuzManagerTest, ReadRuleSoundAndUnreadCountFollowTheSenderTheOpenDialogAndTheMuteFlag) {
    struct Case {
        const char* what;
        int64_t flags;
        bool open;
        bool screenShown;
        uint32_t mute;
        int64_t readed;
        int sounds;
    };
    const Case cases[] = {
        {"received in a closed dialog", 2, false, false, 0, 0, 1},
        {"muted", 2, false, false, 1, 0, 0},
        {"sent by the user from another device", 1, false, false, 0, 1, 1},
        {"open dialog on screen", 2, true, true, 0, 1, 0},
        {"open dialog whose screen is not shown", 2, true, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string peer = "1390000" + std::to_string(1001 + lastServerId);
        openDialog(c.open ? peer : std::string(kOtherPeer), c.screenShown);
        const int soundsBefore = sounds->plays;
        auto message = next(peer);
        message->flags = c.flags;
        ASSERT_TRUE(userMessages.addMessage(message, c.mute));
        EXPECT_EQ(userMessages.getMessageByServerID(lastServerId, MessageKind::personal)->readed, c.readed);
        EXPECT_EQ(sounds->plays - soundsBefore, c.sounds);
        EXPECT_EQ(unreadOf(peer), c.readed == 0 ? 1 : 0);
        const auto cached = HVUserMessageBuzManager::defaultDialogMsgCache().getMessageList(c.open ? peer : kOtherPeer);
        EXPECT_EQ(cached->size(), c.open ? 1u : 0u);
    }
}

TEST_F(HVUserMessageBuzManagerTest, AnOlderMessageNeverReplacesAConversationsLastMessage) {
    manager.addMessageGroupWithGroup(group(kGroup, "team", {kMobile, kPeer}));
    for (const std::optional<int64_t> groupId : {std::optional<int64_t>(), std::optional<int64_t>(kGroup)}) {
        SCOPED_TRACE(groupId ? "group" : "one-to-one");
        const int64_t base = groupId ? 100 : 0;
        ASSERT_TRUE(userMessages.addMessage(received(kPeer, base + 1, 9000, groupId), 0));
        ASSERT_TRUE(userMessages.addMessage(received(kPeer, base + 2, 4000, groupId), 0));
        const auto last = groupId ? manager.findMsgGroupWithMsgGroupID(kGroup)->msgNewest
                                  : userMessages.getPersonalMsgGroupByMobile(kPeer)->lastMessage;
        EXPECT_EQ(last->serverID, base + 1);
        // The older one still counts as unread.
        const int64_t unread = groupId ? manager.findMsgGroupWithMsgGroupID(kGroup)->unReadedCount.value_or(0)
                                       : unreadOf(kPeer);
        EXPECT_EQ(unread, 2);
    }
}

// The service's times may run ahead of this device's clock: a message the user sends afterwards
// still comes after the ones already in its conversation, in the store and in the open dialog.
TEST_F(HVUserMessageBuzManagerTest, AMessageBeingSentIsDatedAfterTheNewestOfItsConversation) {
    manager.addMessageGroupWithGroup(group(kGroup, "team", {kMobile, kPeer}));
    struct Case {
        const char* what;
        int64_t flags;
        SendState state;
        int64_t date;
        int64_t stored;
    };
    const Case cases[] = {
        {"being sent, device clock behind", 1, SendState::sending, 4000, 9001},
        {"being sent, device clock ahead", 1, SendState::sending, 12000, 12000},
        {"sent from another device", 1, SendState::sent, 4000, 4000},
        {"received", 2, SendState::sent, 4000, 4000},
    };
    for (const std::optional<int64_t> groupId : {std::optional<int64_t>(), std::optional<int64_t>(kGroup)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(groupId ? "group, " : "one-to-one, ") + c.what);
            HVDatabaseManager::getInstance()->getPersonalMessageDatabase().removeAllMsgByMobile(kPeer);
            HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().removeMessageByGroupID(kGroup);
            const std::string dialog = groupId ? "Qun-" + std::to_string(kGroup) : kPeer;
            openDialog(kOtherPeer, false);
            openDialog(dialog, false);
            ASSERT_TRUE(userMessages.addMessage(received(kPeer, ++lastServerId, 9000, groupId), 0));
            auto own = received(kPeer, 0, c.date, groupId);
            own->serverID.reset();
            own->flags = c.flags;
            own->setSendState(c.state);
            ASSERT_TRUE(userMessages.addMessage(own, 1));
            EXPECT_EQ(userMessages.getMessageByID(own->msgID, own->kind())->date, c.stored);
            const auto shown = userMessages.getMessageList(DialogId::parse(dialog).value());
            ASSERT_EQ(shown->size(), 2u);
            EXPECT_EQ(shown->back()->msgID == own->msgID, c.stored > 9000) << "the open dialog's order";
        }
    }
}

TEST_F(HVUserMessageBuzManagerTest, UnreadCountsPerConversationAndInTotalFollowReadsAndOpenDialogs) {
    manager.addMessageGroupWithGroup(group(kGroup, "team", {kMobile, kPeer}));
    for (int i = 0; i < 3; ++i) userMessages.addMessage(next(kPeer), 0);
    for (int i = 0; i < 2; ++i) userMessages.addMessage(next(kOtherPeer), 0);
    for (int i = 0; i < 4; ++i) userMessages.addMessage(next(kPeer, kGroup), 0);
    auto own = next(kMobile, kGroup);
    own->flags = 1;  // the user's own message in the group is read
    userMessages.addMessage(own, 0);
    EXPECT_EQ(unreadOf(kPeer), 3);
    EXPECT_EQ(unreadOf(kOtherPeer), 2);
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(kGroup)->unReadedCount, 4);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 9);

    // Opening a conversation reads it; a message arriving while it is on screen stays read.
    openDialog(kPeer, true);
    EXPECT_EQ(unreadOf(kPeer), 0);
    userMessages.addMessage(next(kPeer), 0);
    EXPECT_EQ(unreadOf(kPeer), 0);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 6);

    openDialog("Qun-" + std::to_string(kGroup), false);
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(kGroup)->unReadedCount.value_or(0), 0);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 2);

    // A read mark written on one message of a closed conversation counts at once.
    const auto stored = userMessages.getMessageByServerID(4, MessageKind::personal);
    ASSERT_TRUE(stored);
    stored->readed = 1;
    userMessages.updateMessage(stored);
    EXPECT_EQ(unreadOf(kOtherPeer), 1);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 1);
    // After a change of user the counts come from the store again.
    HVUserMessageBuzManager::resetCache();
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 1);
}

TEST_F(HVUserMessageBuzManagerTest, AMessageArrivingOnAnotherThreadIsReadByTheShownConversationWithoutTheMainLoop) {
    openDialog(kPeer, true);
    // The main loop does not turn while the message is stored.
    std::thread push([&, message = next(kPeer)] { HVUserMessageBuzManager().addMessage(message, 0); });
    push.join();
    settleBackgroundWork();

    EXPECT_EQ(unreadOf(kPeer), 0);  // stored read: its conversation is on screen
    EXPECT_EQ(sounds->plays, 0);
}

TEST_F(HVUserMessageBuzManagerTest, ADirectoryDownloadGivesConversationsTheirPeersNamesFromTheDirectory) {
    ASSERT_TRUE(userMessages.addMessage(next(kPeer), 1));
    const auto nameOf = [&](const std::string& mobile) -> Text {
        const auto contact = userMessages.getPersonalMsgGroupByMobile(mobile)->getContact();
        return contact && contact->inActivedCard() ? contact->inActivedCard()->alias() : std::nullopt;
    };
    EXPECT_EQ(nameOf(kPeer), std::nullopt);  // no one in the directory yet
    // The directory as it is, but for a name for everybody.
    struct EverybodyNamed : OrganizationDirectoryServices {
        std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByMobile(const std::string& mobile) override {
            auto member = std::make_shared<HVModelOrganizationMember>();
            member->setMobile(mobile);
            member->setName("王五");
            return member;
        }
    };
    ScopedServices<DirectoryServices> directory(std::make_shared<EverybodyNamed>());
    int refreshes = 0;
    HVNotificationCenter::addObserver(&refreshes, [&](const Notification&) { ++refreshes; }, HVUserMessageBuzManager::kMsgGroup);

    HVNotificationCenter::postNotificationName(HVOrganizaionManager::kDownloaded);
    settleBackgroundWork();

    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(nameOf(kPeer), "王五");
    HVNotificationCenter::removeObserver(&refreshes);
}

TEST_F(HVUserMessageBuzManagerTest, AddMessageAnswersNoWhenItsTransactionIsUndone) {
    executeOnStore("create trigger refuse_personal before insert on message_personal begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(userMessages.addMessage(received(kPeer, 1, 1000), 0));
    EXPECT_TRUE(messagePosts.empty());
    EXPECT_EQ(sounds->plays, 0);
    EXPECT_TRUE(posts.empty());
}

TEST_F(HVUserMessageBuzManagerTest, BadPushesAreSkippedOrStoredInsideTheDataFolder) {
    auto noSender = received(kPeer, 1, 1000);
    noSender->address.reset();
    auto noGroup = received(kPeer, 2, 1000, kGroup);
    noGroup->groupID = 0;
    auto notAnObject = std::make_shared<HVModelMessage>();
    notAnObject->parseJsonData(nlohmann::json::array({1, 2}));
    auto unknownGroup = received(kPeer, 3, 1000, 4242);
    auto escapingVoice = received(kPeer, 4, 1000);
    escapingVoice->mimeType = "voice";
    escapingVoice->attachResID = "../../../escaped";
    escapingVoice->attachmentName = "../../x.amr,3";
    struct Case {
        const char* what;
        std::shared_ptr<HVModelMessage> message;
        bool stored;
    };
    const Case cases[] = {
        {"one-to-one without a sender", noSender, false},
        {"group message without a group", noGroup, false},
        {"a body that is not an object", notAnObject, false},
        {"a group not known here", unknownGroup, true},
        {"a voice id leading out of its folder", escapingVoice, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t postsBefore = messagePosts.size();
        EXPECT_TRUE(userMessages.addMessage(c.message, 0));
        EXPECT_EQ(messagePosts.size() - postsBefore, c.stored ? 1u : 0u);
        EXPECT_EQ(c.message->msgID.has_value(), c.stored);
    }
    settleBackgroundWork();
    HVResourceInfo voice;
    voice.setResID(escapingVoice->attachResID);
    voice.setResName("../../x.amr");
    voice.setResMimeType("voice");
    const auto voicePath = fs::weakly_canonical(CoreUtils::getDocFileNameWithResInfo(voice));
    EXPECT_TRUE(voicePath.string().starts_with(fs::weakly_canonical(home()).string())) << voicePath;
}

TEST_F(HVUserMessageBuzManagerTest, TheSyncTimeIsKeptOnlyTogetherWithItsMessages) {
    const auto command = [](int32_t action, std::shared_ptr<HVModelMessage> message) {
        auto result = std::make_shared<HVPTModelSyncUserMsgCmd>();
        result->action = action;
        result->userMsg = std::move(message);
        return result;
    };
    const auto syncTime = [] { return HVSettings::getInstance()->getPrivateSettings("syncMsgTime"); };
    executeOnStore("create trigger refuse_group_message before insert on message begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(userMessages.processSyncUserMessages(
        {command(0, received(kPeer, 1, 1000)), command(0, received(kPeer, 2, 1000, kGroup))}, 777));
    EXPECT_EQ(syncTime(), "");
    EXPECT_EQ(storedWith(kPeer), 0);
    EXPECT_TRUE(messagePosts.empty());

    executeOnStore("drop trigger refuse_group_message");
    EXPECT_TRUE(userMessages.processSyncUserMessages({command(0, received(kPeer, 1, 1000)), command(1, received(kPeer, 5, 1000)),
                                                      command(0, nullptr), command(0, received(kPeer, 2, 1000, kGroup))},
                                                     888));
    EXPECT_EQ(syncTime(), "888");
    EXPECT_EQ(storedWith(kPeer), 1);
    EXPECT_EQ(HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().getMoreLocalMessages({}, kGroup).size(), 1u);
    // A batch is announced once, for the open dialog (none here), without sound.
    EXPECT_EQ(messagePosts, std::vector<std::string>{"HVNOTIFY_MSGGROUP_CURRENT_MESSAGE -"});
    EXPECT_EQ(sounds->plays, 0);
}

// Pushes stored together, one transaction with a savepoint each: every kept message is announced
// with its own dialog and sound, a message the store refuses undoes only itself, and the unread
// counts the list rows and the badge show are the store's.
TEST_F(HVUserMessageBuzManagerTest, PushesStoredTogetherKeepEachMessagesAnnouncementSoundAndTheStoresUnreadCounts) {
    manager.addMessageGroupWithGroup(group(kGroup, "team", {kMobile, kPeer}));
    openDialog(kOtherPeer, true);
    executeOnStore("create trigger refuse_text before insert on message_personal when new.text = 'refused' "
                   "begin select raise(abort, 'refused'); end");
    const auto first = next(kPeer);
    auto own = next(kPeer);
    own->flags = 1;  // sent by the user from another device: read
    auto refused = next(kPeer);
    refused->msgText = "refused";
    const std::vector<HVUserMessageBuzManager::Arrival> arrivals = {
        {first, 0}, {next(kPeer, kGroup), 0}, {own, 0}, {next(kOtherPeer), 0}, {refused, 0},
        {next(kPeer), 1}, {next(kPeer, kGroup), 0}, {received(kPeer, *first->serverID, 1), 0}};

    EXPECT_EQ(userMessages.addEach(arrivals), (std::vector<bool>{true, true, true, true, false, true, true, true}));

    const std::string team = "Qun-" + std::to_string(kGroup);
    const std::string announced = "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE ";
    EXPECT_EQ(messagePosts, (std::vector<std::string>{announced + kPeer, announced + team, announced + kPeer,
                                                      announced + kOtherPeer, announced + kPeer, announced + team}));
    EXPECT_EQ(sounds->plays, 4) << "neither the open conversation's message nor the muted one sounds";
    EXPECT_EQ(storedWith(kPeer), 3);
    EXPECT_FALSE(refused->msgID);
    const auto store = HVDatabaseManager::getInstance();
    EXPECT_EQ(unreadOf(kPeer), 2);
    EXPECT_EQ(unreadOf(kPeer), store->getPersonalMessageDatabase().getUnreadCountByMobile(std::string(kPeer)));
    EXPECT_EQ(unreadOf(kOtherPeer), 0);
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(kGroup)->unReadedCount, 2);
    EXPECT_EQ(userMessages.getUnreadTotolCount(), 4);
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->lastMessage->serverID, lastServerId - 1);
}

// The unread counts carried from one store of pushes to the next are dropped by any other write of
// the file: the next push's conversation is counted from the store again.
TEST_F(HVUserMessageBuzManagerTest, AWriteBetweenPushesLeavesTheNextPushWithTheStoresUnreadCount) {
    manager.addMessageGroupWithGroup(group(kGroup, "team", {kMobile, kPeer}));
    const auto store = HVDatabaseManager::getInstance();
    struct Case {
        const char* what;
        std::optional<int64_t> group;
        std::function<void()> write;
        int64_t unreadAfterPush;
    };
    std::shared_ptr<HVModelMessage> unread;
    const Case cases[] = {
        {"the conversation marked read behind the caches", std::nullopt,
         [&] { store->getPersonalMessageDatabase().clearAllUnreadFlag(std::string(kPeer)); }, 1},
        {"an unread message removed behind the caches", std::nullopt,
         [&] { store->getPersonalMessageDatabase().removeMessage(*unread); }, 2},
        {"the group marked read behind the caches", kGroup,
         [&] { store->getMsgGroupMessageDatabase().setAllMessageReaded(kGroup); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->getPersonalMessageDatabase().removeAllMsgByMobile(std::string(kPeer));
        store->getMsgGroupMessageDatabase().removeMessageByGroupID(kGroup);
        HVUserMessageBuzManager::resetCache();
        unread = next(kPeer, c.group);
        ASSERT_EQ(userMessages.addEach({{unread, 1}, {next(kPeer, c.group), 1}}), (std::vector<bool>{true, true}));
        c.write();
        ASSERT_TRUE(userMessages.addMessage(next(kPeer, c.group), 1));
        const int64_t shown = c.group ? manager.findMsgGroupWithMsgGroupID(kGroup)->unReadedCount.value_or(0) : unreadOf(kPeer);
        const int64_t stored = c.group ? store->getMsgGroupMessageDatabase().getUnreadMessageCount(kGroup)
                                       : store->getPersonalMessageDatabase().getUnreadCountByMobile(std::string(kPeer));
        EXPECT_EQ(shown, c.unreadAfterPush);
        EXPECT_EQ(shown, stored);
    }
}

TEST_F(HVUserMessageBuzManagerTest, MobileNumbersAndLinksOfMessages) {
    EXPECT_TRUE(HVUserMessageBuzManager::isMobile("13912345678"));
    EXPECT_TRUE(HVUserMessageBuzManager::isMobile("+8613912345678"));
    EXPECT_FALSE(HVUserMessageBuzManager::isMobile("139123456789"));
    EXPECT_FALSE(HVUserMessageBuzManager::isMobile(std::nullopt));
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"see http://a.example/p/page.html", "http://a.example/p/json/page.html"},
        {"http://a.example/json/x and http://b.example/q/item", "http://b.example/q/json/item"},
        {"http://a.example/json/x", "http://a.example/json/x"},
        {"no link here", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        HVModelMessage message;
        message.msgText = c.text;
        EXPECT_EQ(HVUserMessageBuzManager::contentUrlForCurrentMessage(message), c.url) << c.text.value_or("none");
    }
    const std::string url = "http://a.example/p/json/page.html";
    EXPECT_FALSE(HVUserMessageBuzManager::saveJsonFileForURL(url, "<html>no</html>"));
    EXPECT_FALSE(HVUserMessageBuzManager::jsonStringForURL(url));
    EXPECT_TRUE(HVUserMessageBuzManager::saveJsonFileForURL(url + "/", R"({"title":"t"})"));
    EXPECT_EQ(HVUserMessageBuzManager::jsonStringForURL(url), R"({"title":"t"})");
    const auto path = HVUserMessageBuzManager::filePathForURL(url);
    EXPECT_EQ(path.parent_path().filename(), "URLMsg");
    EXPECT_EQ(path.filename().string().size(), 32u);
}

}  // namespace
}  // namespace quenta::test
