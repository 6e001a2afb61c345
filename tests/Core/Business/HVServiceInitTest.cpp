/*
 * Runs the work that follows a sign-in, the group synchronisation and the switch of user in a real
 * client session against a local service. The services that this work calls are replaced by a
 * recorder, so a test can compare the calls and their order, while notification observers count
 * how often a synchronisation began, ended or failed. The sync needs two things, a finished
 * sign-in and setCanSync(true), and the tests supply them in either order or at the same time.
 * Results arrive through queues and sockets, so a test first waits for a counter or condition and
 * only then reads the stores. The database manager, settings and service init are shared by the
 * whole process, which is why the fixture resets them around each test.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/Core/Network/Session/CountingPushHandler.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/local-service/GroupDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// The real session against the local service, with the business services installed; the hooks of
// later managers record their calls.
class HVServiceInitTest : public test::SessionFixture {
protected:
    // The database manager and the group cache may still belong to the user of an earlier test, so
    // both are reset before anything can use them. All observers are registered under this
    // fixture's address, which lets the destructor remove them with a single call.
    HVServiceInitTest() {
        HVServiceInit::install();
        HVDatabaseManager::resetInstance();
        HVMessageGroupBuzManager::resetCache();
        provideRecorder(std::make_shared<Recorder>(*this));
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++syncBegins; }, HVServiceInit::kSyncBegin);
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++groupSyncEnds; },
                                          HVMessageGroupBuzManager::kSyncGroupEnd);
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++groupSyncFailures; },
                                          HVSyncConversationGroupReq::kFailed);
    }
    // The observers go first, so that nothing the disconnect sets off can reach counters that are
    // about to be destroyed. Work under way then settles before the service init is reset. The
    // settings storage and the source of the login number are global hooks, and clearing them
    // keeps this test's user out of the next test.
    ~HVServiceInitTest() override {
        HVNotificationCenter::removeObserver(this);
        SessionMaintainer::getInstance()->disConnect();
        settleBackgroundWork();
        HVServiceInit::resetInstance();  // before the recorder's test goes
        HVSettings::setPrivateSettingsStorage(nullptr);
        HVDatabaseManager::setLoginMobileSource({});
    }

    static std::shared_ptr<HVServiceInit> init() { return HVServiceInit::getInstance(); }

    // The later managers' work that the start-up and the per-user reset call, recorded.
    struct Recorder : DirectoryServices, OwnCardServices, ContactServices, ConferenceServices {
        explicit Recorder(HVServiceInitTest& test) : test(test) {}
        void syncMyOrganizationAndMemberPhotos(std::weak_ptr<DispatchQueue>) override { test.record("organization"); }
        void syncMySelfCardReq() override { test.record("ownCard"); }
        void queryAudioConferenceList() override { test.record("conferences"); }
        // Records the name of the directory that holds the open database. Each user's file lies in
        // a directory named after the mobile number, so for 13955555555 the entry reads
        // "resetOrganizationStore 13955555555".
        void resetOrganizationStore() override {
            // The first reset step already finds the new user's file.
            test.record("resetOrganizationStore " +
                        HVDatabaseManager::getInstance()->innerDatabase()->path().parent_path().filename().string());
        }
        void resetContactCache() override { test.record("resetContacts"); }
        void resetOrganizationCache() override { test.record("resetOrganization"); }
        HVServiceInitTest& test;
    };
    // Registers one object under all four interfaces, so that their calls land in one list and the
    // order across services can be compared. A test may call it again to put another recorder in
    // place.
    static void provideRecorder(const std::shared_ptr<Recorder>& recorder) {
        init()->provide<DirectoryServices>(recorder);
        init()->provide<OwnCardServices>(recorder);
        init()->provide<ContactServices>(recorder);
        init()->provide<ConferenceServices>(recorder);
    }
    // The start-up work can call from a thread other than the test's, so the list is only touched
    // under the mutex.
    void record(const std::string& call) {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }
    // Returns a copy, which the caller can compare without holding the lock while further calls
    // come in.
    std::vector<std::string> recorded() {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Runs the loop, letting the work on its way settle and then moving the clock a second at a
    // time, until the condition holds.
    void eventually(const std::function<bool()>& condition, const char* what) {
        // At most 30 rounds, so at most 30 simulated seconds pass before waitFor takes over. The
        // limit of clock().now() runs what is already due without moving time, and the condition
        // is asked again after each step, so the clock moves only when settling was not enough.
        // Moving it early could trip time-outs of requests still on their way.
        for (int i = 0; i < 30 && !condition(); ++i) {
            loop().runUntil(condition, loop().clock().now());
            if (!condition()) settleBackgroundWork();
            if (!condition()) advance(1s);
        }
        waitFor(condition, what);
    }
    // Keeps the order in which findAllMsgGroups gives the groups, because one test checks that
    // order. Callers that do not care about it sort the result.
    std::vector<std::string> groupNames() const {
        std::vector<std::string> names;
        const auto groups = HVMessageGroupBuzManager().findAllMsgGroups();
        for (const auto& group : *groups) names.push_back(group->converGroupName());
        return names;
    }

    // The service's side of the groups: tests create and change groups here, then look for the
    // effect in the client's store.
    service::GroupDesk groups{service, desk};
    std::mutex mutex;
    std::vector<std::string> calls;
    // Raised in notification observers and read in wait conditions, hence atomic.
    std::atomic<int> syncBegins{0};
    std::atomic<int> groupSyncEnds{0};
    std::atomic<int> groupSyncFailures{0};
    // The order counts as well, since tests compare the whole vector.
    const std::vector<std::string> startupSteps{"organization", "ownCard", "conferences"};
};

// signIn() has already run the after-login work, so the explicit afterLogin() is a repeat that
// must add nothing. Until setCanSync(true) there is neither a begin notification nor a 4106
// request. After the one synchronisation, setting the flag to true again or back to false must not
// start another.
TEST_F(HVServiceInitTest, AfterLoginRunsOncePerSignInAndTheSyncWaitsForTheMainWindow) {
    signIn();
    EXPECT_TRUE(init()->hasAfterLogin());
    init()->afterLogin();
    loop().runPending();
    EXPECT_EQ(syncBegins, 0);
    EXPECT_EQ(framesOf(4106), 0u);

    init()->setCanSync(true);
    waitFor([&] { return groupSyncEnds == 1; }, "the group synchronisation");
    EXPECT_EQ(syncBegins, 1);
    EXPECT_EQ(recorded(), startupSteps);  // no reset: the user did not change
    init()->setCanSync(true);
    init()->setCanSync(false);
    // That something did not happen can only be checked once nothing is under way; without this a
    // second synchronisation could begin after the checks.
    settleBackgroundWork();
    EXPECT_EQ(syncBegins, 1);
    EXPECT_EQ(framesOf(4106), 1u);
}

// Here the flag is set before the sign-in, so it is the after-login work that starts the sync.
// With the conference function switched off, queryAudioConferenceList drops out and the two other
// steps keep their order.
TEST_F(HVServiceInitTest, WithoutTheConferenceFunctionTheConferenceListIsNotAsked) {
    HVSettings::changeVersionFunction(HVSettings::kFunctionAudioConference, false);
    init()->setCanSync(true);
    signIn();
    waitFor([&] { return groupSyncEnds == 1; }, "the group synchronisation");
    settleBackgroundWork();
    EXPECT_EQ(recorded(), (std::vector<std::string>{"organization", "ownCard"}));
}

// In each of the 40 rounds a new instance gets afterLogin() on one thread and setCanSync(true) on
// another, so either may come first or both may overlap. The second setCanSync(true) comes after
// the join, when both conditions are already met, and must not start the sync again. One start per
// round makes 40 in all, and a doubled start would push the count above that.
TEST_F(HVServiceInitTest, TheSyncStartsOnceWhenAfterLoginAndSetCanSyncRace) {
    // The own-card request is one of the start-up steps, so one call to it stands for one started
    // sync.
    struct CountingOwnCard : OwnCardServices {
        void syncMySelfCardReq() override { ++started; }
        std::atomic<int> started{0};
    };
    const auto counter = std::make_shared<CountingOwnCard>();
    for (int round = 0; round < 40; ++round) {
        HVServiceInit::resetInstance();
        init()->provide<DirectoryServices>(nullptr);
        init()->provide<OwnCardServices>(counter);
        std::thread signIn([] { init()->afterLogin(); });
        init()->setCanSync(true);
        signIn.join();
        init()->setCanSync(true);
    }
    HVServiceInit::resetInstance();  // waits for its queue
    EXPECT_EQ(counter->started, 40);
}

// The signed-in user belongs to the first three groups, as creator or as member, and not to the
// fourth, so three are expected in the store. Member counts include the creator: "early" has its
// creator and Ann, which makes 2, and "equal" has its creator and two others, which makes 3.
TEST_F(HVServiceInitTest, AGroupSyncEndToEndStoresExactlyTheAccountsGroupsNewestFirst) {
    const auto mine = groups.createGroup(kMobile, "early", {{{"loginName", "13800000001"}, {"name", "Ann"}}});
    const auto equal = groups.createGroup("13800000002", "equal", {{{"loginName", kMobile}}, {{"loginName", "13800000003"}}});
    const auto silent = groups.createGroup("13800000004", "silent", {{{"loginName", kMobile}}});
    groups.createGroup("13800000005", "not mine", {{{"loginName", "13800000006"}}});
    // Messages stored before: two groups share the newest time, one has none.
    HVSettingsDatabaseStorage::install();
    for (const int64_t id : {mine, equal}) {
        HVModelMessage message;
        message.groupID = id;
        message.dialogId = "Qun-" + std::to_string(id);
        message.date = 5000;
        message.readed = 1;
        HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().insertMessage(message);
    }
    init()->setCanSync(true);
    signIn();
    waitFor([&] { return groupSyncEnds == 1; }, "the group synchronisation");

    HVMessageGroupBuzManager manager;
    auto names = groupNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "silent");
    // Both groups hold a message dated 5000, so their order between themselves is left open. Only
    // these two are sorted, and the check above still holds "silent", which has no message, to the
    // last place.
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ(names, (std::vector<std::string>{"early", "equal", "silent"}));
    EXPECT_EQ(manager.getMemberCount(mine), 2);
    EXPECT_EQ(manager.getMemberCount(equal), 3);
    // A double holds every whole number only up to 2^53, so an id that passed through one could
    // come back as a neighbouring number.
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(silent)->msgGroupID, silent);  // above 2^53, exactly
    EXPECT_TRUE(manager.findMsgGroupWithMsgGroupID(mine)->selfIsManager);

    // Later changes come as pushes, and a 4201 order re-runs the group synchronisation.
    groups.renameGroup(equal, "renamed");
    groups.removeMembers(silent, {kMobile}, false);
    // Losing the own membership takes "silent" out of the client's store, which leaves two groups.
    eventually([&] { return !manager.findMsgGroupWithMsgGroupID(silent) && groupNames().size() == 2; }, "the pushes");
    const auto later = groups.createGroup("13800000002", "later", {{{"loginName", kMobile}}});
    groups.dismissGroup(mine);
    service.push(4201, {{"synchType", 6}});
    waitFor([&] { return groupSyncEnds == 2; }, "the second group synchronisation");
    names = groupNames();
    std::sort(names.begin(), names.end());
    // "early" was dismissed, "silent" lost the user and "later" came in, so two of the three
    // earlier groups are gone and one is new.
    EXPECT_EQ(names, (std::vector<std::string>{"later", "renamed"}));
    EXPECT_TRUE(manager.findMsgGroupWithMsgGroupID(later));
    // Counts the rows of the table itself, so a group that the manager no longer shows but that is
    // still stored would be noticed.
    EXPECT_EQ(HVDatabaseManager::getInstance()->getMessageGroupDatabase().loadRawMessageGroupList().size(), 2u);
    EXPECT_EQ(groupSyncFailures, 0);
}

// The reply is the array [1, 2] instead of an object. The stored time 55 goes out as lastSynchTime
// and must still read "55" afterwards: had the reply moved it, the next synchronisation would ask
// from a later time, although the changes before it never arrived.
TEST_F(HVServiceInitTest, AGroupSyncReplyThatIsNotAnObjectChangesNothing) {
    HVSettings::getInstance()->setPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey, 55);
    groups.createGroup(kMobile, "not delivered", {});
    service.on(4106, service::Script::answer(nlohmann::json::array({1, 2})));
    init()->setCanSync(true);
    signIn();
    // Its announced failure is what tells a waiter that no end will come.
    waitFor([&] { return groupSyncFailures == 1; }, "the group synchronisation's failure");
    settleBackgroundWork();
    EXPECT_EQ(framesOf(4106), 1u);
    // The count of one 4106 frame above makes sure that the check inside this loop runs at all.
    for (const auto& frame : service.receivedFrames()) {
        if (!frame.heartBeat && frame.packet.command == 4106) {
            EXPECT_EQ(frame.packet.body.value("lastSynchTime", 0), 55);
        }
    }
    EXPECT_EQ(groupSyncEnds, 0);
    EXPECT_TRUE(groupNames().empty());
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey), "55");
}

// The first sign-in request gets no answer, only a group push; the second is answered normally.
// The group pushed before the after-login work must not be stored, while the one created after it
// must be.
TEST_F(HVServiceInitTest, PushesBeforeTheAfterSignInWorkAreDropped) {
    const int64_t early = (int64_t{1} << 53) + 100;
    const auto manager = SessionMaintainer::getInstance()->messageManager();
    // Wraps the session's own dispatcher and counts the pushes that are done with. Without the
    // count, a push that was dropped would look the same as one that has not arrived yet.
    const auto pushes = std::make_shared<test::CountingPushHandler>(manager->dispatcher());
    manager->setDispatcher(pushes);
    bool first = true;
    service.on(3106, [&](const service::ReceivedFrame& request) {
        // std::exchange returns the old value: true on the first request, which therefore goes on
        // to the push below, and false on later ones, which the desk signs in.
        if (!std::exchange(first, false)) return desk.signIn(request);
        // The first attempt stays unanswered; a push arrives meanwhile.
        service.push(9201, {{"qun", {{"id", early}, {"name", "too early"}, {"members", nlohmann::json::array()}}}});
        return std::vector<service::ServiceReply>{};
    });
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return pushes->finished == 1; }, "the early push");
    EXPECT_FALSE(init()->hasAfterLogin());
    // The clock moves only once the push is dealt with, and only to the next attempt: replies still
    // on their way through the sockets must not meet time-outs.
    advance(SessionMaintainer::kLoginGuardInterval);
    waitFor([&] { return init()->hasAfterLogin() && SessionMaintainer::getInstance()->isOnline(); },
            "the sign-in of the next attempt");
    // Creating the group makes the service push it to its creator, which takes the count of
    // finished pushes from 1 to 2.
    const auto id = groups.createGroup(kMobile, "in time", {});
    waitFor([&] { return pushes->finished == 2; }, "the pushed group");
    EXPECT_TRUE(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id));
    EXPECT_FALSE(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(early));
}

// The flag is set only once and has to outlast the lost connection, or the second synchronisation
// would not start. The user stays the same, so the record must hold the start-up steps twice with
// no reset entry before or between them.
TEST_F(HVServiceInitTest, AReconnectRerunsTheAfterSignInWorkAndTheSyncWithoutAReset) {
    init()->setCanSync(true);
    signIn();
    waitFor([&] { return groupSyncEnds == 1; }, "the first synchronisation");
    service.dropConnections();
    // The first drop is reconnected at once: the clock stays, so no attempt times out on it.
    waitFor([&] { return desk.sessions().size() == 2 && SessionMaintainer::getInstance()->isOnline(); }, "a new sign-in");
    waitFor([&] { return groupSyncEnds == 2; }, "the second synchronisation");
    settleBackgroundWork();
    std::vector<std::string> twice = startupSteps;
    twice.insert(twice.end(), startupSteps.begin(), startupSteps.end());
    EXPECT_EQ(recorded(), twice);
}

// After switchUser() the next afterLogin() begins with the per-user reset. A disconnect in the
// middle of that reset must keep the run from counting as done, so hasAfterLogin() stays false
// until another afterLogin() completes the work.
TEST_F(HVServiceInitTest, ADisconnectDuringTheResetLeavesTheAfterSignInWorkToTheNextSignIn) {
    signIn();
    init()->switchUser();  // the next sign-in resets first
    // switchUser() has forgotten the number and the password, and the reset needs to know whose
    // file to open.
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, kPassword));
    // Reports the disconnect from inside the first reset step, so it arrives while afterLogin() is
    // still on the call stack.
    struct DisconnectingRecorder : Recorder {
        using Recorder::Recorder;
        void resetOrganizationStore() override { HVServiceInit::getInstance()->afterDisconnect(); }
    };
    provideRecorder(std::make_shared<DisconnectingRecorder>(*this));

    init()->afterLogin();
    EXPECT_FALSE(init()->hasAfterLogin());

    provideRecorder(std::make_shared<Recorder>(*this));
    init()->afterLogin();  // the next sign-in: no reset left, its work done
    EXPECT_TRUE(init()->hasAfterLogin());
    settleBackgroundWork();
}

// Fills the stores and caches for one user, switches, and signs in another who has no groups. The
// three resets must come before the three start-up steps, so that nothing of the new user is
// fetched into the old user's data.
TEST_F(HVServiceInitTest, SwitchUserForgetsTheUserAndTheNextSignInResetsEverythingFirst) {
    constexpr const char* kOther = "13955555555";
    groups.createGroup(kMobile, "first user's", {});
    init()->setCanSync(true);
    signIn();
    waitFor([&] { return groupSyncEnds == 1; }, "the first user's synchronisation");
    ASSERT_EQ(groupNames(), std::vector<std::string>{"first user's"});
    // Leaves a media type in the shared media cache, so that the check for an empty one at the end
    // has something to show.
    HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(1, "image");
    HVModelMySelfCard firstCard;
    firstCard.sign = "first user's";
    ASSERT_TRUE(HVMyselfCardDataManager().saveMySelfCard(firstCard));
    ASSERT_TRUE(HVMyselfCardDataManager().findMySelfCard());  // kept

    init()->switchUser();
    const auto settings = HVSettings::getInstance();
    EXPECT_EQ(settings->loginMobileNumber(), "");
    EXPECT_FALSE(settings->pwdMD5());
    EXPECT_FALSE(settings->canAutoLogin());
    EXPECT_FALSE(init()->hasAfterLogin());

    // The other user's sign-in reply asks for a full contact synchronisation.
    desk.addAccount(kOther, "other");
    // The desk still does the sign-in; only the flag is added to its first reply. It must end up
    // as "syncIsAll" = "1" in the settings of the new user.
    service.on(3106, [&](const service::ReceivedFrame& request) {
        auto replies = desk.signIn(request);
        replies[0].body["contactSynchFlag"] = 1;
        return replies;
    });
    {
        // Drops the first user's start-up calls, so that the comparison below sees only what the
        // second sign-in caused.
        std::lock_guard lock(mutex);
        calls.clear();
    }
    ASSERT_TRUE(settings->loginWithName(kOther, "other"));
    SessionMaintainer::getInstance()->connectAndLogin();
    // Online before the clock moves: a reconnect check due meanwhile would close the new session's
    // connection under its start-up requests.
    waitFor([&] { return settings->sysStatus() == HVSettings::kStatusOnline; }, "the other user's sign-in reply");
    eventually([&] { return init()->hasAfterLogin() && groupSyncEnds == 2; }, "the other user's sign-in");
    settleBackgroundWork();
    std::vector<std::string> expected{"resetOrganizationStore " + std::string(kOther), "resetContacts", "resetOrganization"};
    expected.insert(expected.end(), startupSteps.begin(), startupSteps.end());
    EXPECT_EQ(recorded(), expected);
    EXPECT_TRUE(groupNames().empty());
    EXPECT_FALSE(HVMediaLibraryCache::defaultCache().mediaType());
    EXPECT_FALSE(HVMyselfCardDataManager().findMySelfCard());  // the first user's card is not kept
    EXPECT_EQ(settings->getPrivateSettings("syncIsAll"), "1");
    // The first user's file got nothing of the other user's reply.
    auto firstFile = HVDatabaseQueue::databaseQueueWithPath(DataLocations::documents() / kMobile / HVDatabaseManager::kMainFileName);
    ASSERT_TRUE(firstFile);
    EXPECT_FALSE(HVSettingsDatabase(firstFile).getValue("syncIsAll"));
}

// Settings chosen on a screen while another writer holds the user's file are written once it lets
// go, into the file of the user who chose them, though another user signed in meanwhile: the other
// user's file keeps its own values (stored or none) and their reads answer those throughout.
TEST_F(HVServiceInitTest, SettingsQueuedBeforeASwitchOfUserLandInTheFileOfTheUserWhoChoseThem) {
    constexpr const char* kOther = "13955555555";
    signIn();
    waitFor([&] { return init()->hasAfterLogin() && HVDatabaseManager::isOpen(); }, "the first user's file");
    // Kept here because the manager moves on to the other user's file, while the checks at the end
    // still need this one.
    const auto firstFile = HVDatabaseManager::getInstance()->innerDatabase();
    const Bytes account = {0x5b, 0x5d};
    struct Case {
        const char* key;
        std::function<void(HVSettings&, std::function<void()> refused)> tap;
        std::string chosen;     // the text the first user's tap stores
        std::string othersOwn;  // the other user's stored text; empty: none stored
    };
    // The first key has a value for both users, 3 against 1, so a write into the wrong file would
    // overwrite something. The other two are missing for the second user, so such a write would
    // add a value. The last key takes the encoding path and is stored as Base64 text.
    const Case cases[] = {
        {"hideHints", [](HVSettings& settings, auto refused) { settings.queuePrivateSettings("hideHints", 3, refused); },
         "3", "1"},
        {"hideOvertHint", [](HVSettings& settings, auto refused) { settings.queuePrivateSettings("hideOvertHint", 1, refused); },
         "1", ""},
        {"payAccount",
         [&account](HVSettings& settings, auto refused) { settings.queueEncodePrivateSettings("payAccount", account, refused); },
         Base64::encode(account), ""},
    };
    test::EventLog events;
    // Has to hold the file before the taps below, or their writes could be finished before the
    // switch of user.
    test::OtherStoreWriter catchUp(events.recorder(), firstFile);
    for (const Case& c : cases) {
        // The key is copied into the callback, which may run long after this loop. A refused write
        // would add an entry to the events and fail the exact comparison at the end.
        c.tap(*HVSettings::getInstance(), [&events, key = std::string(c.key)] { events("refused " + key); });
    }

    init()->switchUser();
    desk.addAccount(kOther, "other");
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName(kOther, "other"));
    init()->afterLogin();  // the per-user reset: the other user's file
    const auto otherFile = HVDatabaseManager::getInstance()->innerDatabase();
    ASSERT_EQ(otherFile->path().parent_path().filename(), kOther);
    std::vector<std::string> othersOwn;
    for (const Case& c : cases) {
        if (!c.othersOwn.empty()) HVSettingsDatabase(otherFile).setVaue(c.othersOwn, c.key);
        othersOwn.push_back(c.othersOwn);
    }
    // A key with no stored value reads as an empty string, so the texts expected throughout are
    // "1", "" and "".
    const auto othersReads = [&] {
        std::vector<std::string> texts;
        for (const Case& c : cases) texts.push_back(HVSettings::getInstance()->getPrivateSettings(c.key));
        return texts;
    };
    EXPECT_EQ(othersReads(), othersOwn) << "while the first user's writes wait";
    events("the other user signed in");

    catchUp.letGo();
    // This waits in real time, not on the simulated clock. The loop then gets a turn for whatever
    // the finished writes have posted to it before the settings are read.
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(10) * test::kSlowBuildFactor));
    loop().runPending();
    EXPECT_EQ(othersReads(), othersOwn) << "once they landed";
    HVSettings::getInstance()->loadPrivateSettings();  // as a reconnect does: read from the file again
    EXPECT_EQ(othersReads(), othersOwn) << "read from the file again";
    for (const Case& c : cases) {
        // Both files are read directly, past HVSettings, which answers only for the user who is
        // signed in now.
        EXPECT_EQ(HVSettingsDatabase(firstFile).getValue(c.key), c.chosen) << c.key;
        EXPECT_EQ(HVSettingsDatabase(otherFile).getValue(c.key).value_or(""), c.othersOwn) << c.key;
    }
    // The order proves that the writes were still held back when the other user had signed in, and
    // the exact list that none of them was refused.
    EXPECT_EQ(events.events(), (std::vector<std::string>{"the other user signed in", "the other writer let go"}));
}

}  // namespace
}  // namespace quenta
