/*
 * Checks the settings singleton against an in-memory private store, a recording sound player and
 * real files on disk. The fixture installs both fakes before it resets the singleton, so each test
 * starts with a new object that uses them. Private values pass through a cache over the store,
 * switches and the login number through UserDefaults, and the password digest through a file of
 * its own. Status changes are announced through the notification center, errors after a delay, so
 * the tests move a manual clock or turn the main loop before they look at the result.
 */
#include "Core/Utils/HVSettings.h"

#include <sys/stat.h>

#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVInviteNames.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVPrivateSettingsStorage.h"
#include "Core/Utils/SystemSoundPlayer.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/support/SlowBuildFactor.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// Private settings in memory, counting the reads that reach it; one user's only.
class CountingStorage : public HVPrivateSettingsStorage, public std::enable_shared_from_this<CountingStorage> {
public:
    std::optional<std::string> valueForKey(const std::string& key) const override {
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so a miss counts too; the checks on cached absent keys depend
        // on that.
        ++reads_[key];
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional(it->second);
    }
    void setValue(const std::string& value, const std::string& key) const override {
        std::lock_guard lock(mutex_);
        // Thrown before the map is touched, so a refused write leaves the earlier value in place.
        if (failWrites_) throw NamedException("HVSettingDatabase exception", "setvalue " + value + ", key:" + key);
        values_[key] = value;
    }
    // Hands back this same object, so whatever is written through the result shows up in stored().
    // shared_from_this() needs a shared_ptr as owner, which the fixture's make_shared provides.
    std::shared_ptr<const HVPrivateSettingsStorage> ofSignedInUser() const override { return shared_from_this(); }

    int reads(const std::string& key) const {
        std::lock_guard lock(mutex_);
        // operator[] inserts a zero for a key that was not read yet, which is why the map has to
        // be mutable in this const method.
        return reads_[key];
    }
    // Looks into the map without raising the read count, so a test can inspect the store and still
    // rely on reads().
    std::optional<std::string> stored(const std::string& key) const {
        std::lock_guard lock(mutex_);
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional(it->second);
    }
    // Takes the same mutex as setValue(), because writes can run on another thread than the one
    // that flips the flag.
    void failWrites(bool fail) {
        std::lock_guard lock(mutex_);
        failWrites_ = fail;
    }

private:
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> values_;
    mutable std::map<std::string, int> reads_;
    bool failWrites_ = false;
};

class RecordingSoundPlayer : public SystemSoundPlayer {
public:
    static constexpr uint32_t kMessageSound = 1001;
    uint32_t createSystemSound(const std::string& resourceName, const std::string& extension) override {
        // Any other resource name or extension gives 0, so asking for the wrong file shows up as a
        // wrong sound id.
        return resourceName == "message" && extension == "wav" ? kMessageSound : 0;
    }
    void playSystemSound(uint32_t soundId) override { played.push_back(soundId); }
    std::vector<uint32_t> played;
};

class HVSettingsTest : public test::ManualClockTest {
protected:
    // The fakes go in before reset(), so the object that reset() brings up already works with
    // them. In the other order it could start out with whatever was set before.
    HVSettingsTest() {
        HVSettings::setPrivateSettingsStorage(storage);
        HVSettings::setSystemSoundPlayer(sound);
        HVSettings::reset();
        // The callback asks for the singleton at each announcement instead of keeping a pointer,
        // so after a reset() it reads the new object. It records the status at delivery, which may
        // be newer than the one that caused the post.
        HVNotificationCenter::addObserver(
            this, [this](const Notification&) { announced.push_back(settings()->sysStatus()); },
            HVSettings::kSysStatusNotification);
    }
    // Takes out everything a test may have installed, including the invitation names that just one
    // test sets, and then resets so that the next test does not inherit this one's state.
    ~HVSettingsTest() override {
        HVSettings::setPrivateSettingsStorage(nullptr);
        HVSettings::setSystemSoundPlayer(nullptr);
        HVSettings::setInviteNames(nullptr);
        HVSettings::reset();
    }

    static std::shared_ptr<HVSettings> settings() { return HVSettings::getInstance(); }
    // Reads the raw file instead of asking UserDefaults, so a test can search for text that must
    // not be on disk. A file that cannot be opened gives an empty string.
    static std::string userDefaultsText() {
        std::ifstream in(UserDefaults::standard().file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::filesystem::path digestFile() {
        return DataLocations::documents() / HVSettings::kPasswordDigestFileName;
    }

    std::shared_ptr<CountingStorage> storage = std::make_shared<CountingStorage>();
    std::shared_ptr<RecordingSoundPlayer> sound = std::make_shared<RecordingSoundPlayer>();
    std::vector<int32_t> announced;  // the status read by an observer at each announcement
};

TEST_F(HVSettingsTest, AFirstStartRegistersTheDefaults) {
    HVSettings::defaultSettings();
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_TRUE(defaults.getBool("sound_enable"));
    // The fallback is the opposite of the expected value, so false proves that the key is really
    // stored and not just missing.
    EXPECT_FALSE(defaults.getBool("shake_enable", true));
    EXPECT_TRUE(defaults.getBool("push_notification_enable"));
    EXPECT_TRUE(settings()->showUserGuideAddBtn());
    EXPECT_TRUE(settings()->showUserGuideActivity());
    EXPECT_TRUE(settings()->showFlingPhotoGuide());
    EXPECT_TRUE(HVSettings::isVersionFunctionEnable("functionAudioConference"));
    // A function that was never switched off reads as enabled, even under a name nobody
    // registered.
    EXPECT_TRUE(HVSettings::isVersionFunctionEnable("functionNobodyKnows"));
    EXPECT_EQ(settings()->softVersion(), 0);
    EXPECT_TRUE(std::filesystem::exists(DataLocations::documents() / "res" / "CACHEDIR.TAG"));
    // A path that does not exist is reported as false instead of raising.
    EXPECT_FALSE(HVSettings::addSkipBackupAttributeToItemAtURL(DataLocations::documents() / "missing"));

    // A second start keeps what the user chose.
    settings()->setShowFlingPhotoGuide(false);
    defaults.setBool("sound_enable", false);
    HVSettings::changeVersionFunction("functionAudioConference", false);
    HVSettings::defaultSettings();
    EXPECT_FALSE(settings()->showFlingPhotoGuide());
    EXPECT_FALSE(defaults.getBool("sound_enable", true));
    EXPECT_TRUE(HVSettings::isVersionFunctionEnable("functionAudioConference"));  // switched on at every start

    HVSettings::changeVersionFunction("functionAudioConference", false);
    EXPECT_FALSE(HVSettings::isVersionFunctionEnable("functionAudioConference"));
}

TEST_F(HVSettingsTest, TheFirstStartOfThisVersionAsksForTheGuideOnce) {
    // Each round loads twice. With 0 or 119 stored, the first load asks for the guide, drops
    // lastLoginAddress and stores 120; the second finds 120, so it does not ask and leaves the
    // address alone.
    for (const int64_t stored : {0, 119}) {
        UserDefaults::standard().setInt("soft_version", stored);
        UserDefaults::standard().setString("lastLoginAddress", "127.0.0.1:62715");
        settings()->loadGlobalSettings();
        EXPECT_TRUE(settings()->needShowNewcomerGuide()) << stored;
        EXPECT_FALSE(UserDefaults::standard().contains("lastLoginAddress")) << stored;
        EXPECT_EQ(settings()->softVersion(), 120) << stored;

        UserDefaults::standard().setString("lastLoginAddress", "127.0.0.1:62715");
        settings()->loadGlobalSettings();
        EXPECT_FALSE(settings()->needShowNewcomerGuide()) << stored;
        EXPECT_TRUE(UserDefaults::standard().contains("lastLoginAddress")) << stored;
    }
}

TEST_F(HVSettingsTest, ResetSettingsForgetsTheSwitchesButNotTheLogin) {
    HVSettings::defaultSettings();
    ASSERT_TRUE(settings()->loginWithName("13800138000", "secret"));
    settings()->setSoftVersion(120);
    settings()->setShowUserGuideActivity(false);
    UserDefaults::standard().setBool("shake_enable", true);
    UserDefaults::standard().setString("updateVersion", "2.1");
    UserDefaults::standard().setBool("hadRemoveRefreshLocalContactsInfoView", true);
    HVSettings::changeVersionFunction("functionAudioConference", false);
    settings()->loadPrivateSettings();
    // The value "1" gets cached by the next read and is then changed to "0" directly in the store,
    // so "0" can be read back further down only if the reset emptied the cache.
    storage->setValue("1", "syncIsAll");
    EXPECT_EQ(settings()->getPrivateSettings("syncIsAll"), "1");
    storage->setValue("0", "syncIsAll");

    settings()->resetSettings();
    EXPECT_EQ(settings()->softVersion(), 0);
    EXPECT_TRUE(settings()->showUserGuideActivity());
    // Shaking was switched on above. Reading false with a fallback of true shows that the default
    // was registered again, not merely that the key was removed.
    EXPECT_FALSE(UserDefaults::standard().getBool("shake_enable", true));
    EXPECT_FALSE(UserDefaults::standard().contains("updateVersion"));
    EXPECT_FALSE(UserDefaults::standard().contains("hadRemoveRefreshLocalContactsInfoView"));
    EXPECT_TRUE(HVSettings::isVersionFunctionEnable("functionAudioConference"));
    EXPECT_EQ(settings()->getPrivateSettings("syncIsAll"), "0");  // the cache was emptied
    EXPECT_EQ(settings()->loginMobileNumber(), "13800138000");
    EXPECT_TRUE(settings()->canAutoLogin());
}

TEST_F(HVSettingsTest, APrivateKeyIsReadFromStorageAtMostOnceBetweenCacheClears) {
    // Before the first load there is no cache: every read reaches the storage.
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "");
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "");
    EXPECT_EQ(storage->reads("syncMsgTime"), 2);

    settings()->loadPrivateSettings();
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "");  // an absent key is cached too
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "");
    // The two uncached reads gave 2. After the load, the first read reaches the store and makes it
    // 3, and the second is answered from the cache.
    EXPECT_EQ(storage->reads("syncMsgTime"), 3);

    settings()->setPrivateSettings("syncMsgTime", 1700000000123);  // a write drops the cached text
    EXPECT_EQ(storage->stored("syncMsgTime"), "1700000000123");
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "1700000000123");
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "1700000000123");
    // The write itself reads nothing. The first read after it fetches the new text, 3 + 1 = 4, and
    // the second finds it cached.
    EXPECT_EQ(storage->reads("syncMsgTime"), 4);

    storage->setValue("5", "syncMsgTime");  // changed behind the cache: seen after the next load
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "1700000000123");
    settings()->loadPrivateSettings();
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "5");
    EXPECT_EQ(storage->reads("syncMsgTime"), 5);
}

TEST_F(HVSettingsTest, PrivateValuesAreStoredAsDecimalText) {
    settings()->loadPrivateSettings();
    settings()->setPrivateSettings("firstSyncSucced", true);
    // This is -(2^53 + 1), which a double cannot hold: a detour through floating point would come
    // back ending in 992 instead of 993.
    settings()->setPrivateSettings("syncContactServerID", -9007199254740993);
    settings()->setPrivateSettings("orgLastSyncTime", std::nullopt);  // not a number: nothing stored
    EXPECT_EQ(storage->stored("firstSyncSucced"), "1");
    EXPECT_EQ(settings()->getPrivateSettings("syncContactServerID"), "-9007199254740993");
    EXPECT_EQ(storage->stored("orgLastSyncTime"), std::nullopt);
    EXPECT_FALSE(settings()->isFirstLogin());

    struct Case {
        const char* stored;
        bool firstLogin;
    };
    // The stored text is read as a flag and isFirstLogin() is its opposite. "0", "no" and empty
    // text count as not yet synced; "YES" and "true" count as synced, and so does " +007", where
    // the space, the sign and the zeros are passed over until the 7.
    for (const Case& c : {Case{"0", true}, Case{"", true}, Case{"YES", false}, Case{" +007", false},
                          Case{"no", true}, Case{"true", false}}) {
        storage->setValue(c.stored, "firstSyncSucced");
        // The store was changed behind the cache, so without a new load the answer of the previous
        // round would be returned.
        settings()->loadPrivateSettings();
        EXPECT_EQ(settings()->isFirstLogin(), c.firstLogin) << c.stored;
    }
}

TEST_F(HVSettingsTest, AFailedWriteRaisesAndLeavesNoStaleCache) {
    settings()->loadPrivateSettings();
    settings()->setPrivateSettings("syncMsgTime", 1);
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "1");
    storage->failWrites(true);
    try {
        settings()->setPrivateSettings("syncMsgTime", 2);
        FAIL() << "no exception";
    } catch (const NamedException& error) {
        EXPECT_EQ(error.name(), "HVSettingDatabase exception");
    }
    storage->failWrites(false);
    // The refused write must have dropped the cached "1" as well: the next read goes to the store
    // once more and finds the old value still there.
    const int reads = storage->reads("syncMsgTime");
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "1");
    EXPECT_EQ(storage->reads("syncMsgTime"), reads + 1);

    // With no storage at all a read gives empty text, the same as for an absent key, but a write
    // throws so that the loss is noticed.
    HVSettings::setPrivateSettingsStorage(nullptr);
    EXPECT_EQ(settings()->getPrivateSettings("never"), "");
    EXPECT_THROW(settings()->setPrivateSettings("syncMsgTime", 3), NamedException);
}

TEST_F(HVSettingsTest, EncodedSettingsAreBase64OfTheArchiveReadOnEveryCall) {
    // The bytes include a zero and a value above 127, so treating the archive as a C string or as
    // plain ASCII would damage it.
    const Bytes archive = {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x00, 0xff};
    settings()->setEncodePrivateSettings("payAccount", archive);
    EXPECT_EQ(storage->stored("payAccount"), Base64::encode(archive));
    EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings("payAccount"), archive);
    EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings("payAccount"), archive);
    EXPECT_EQ(storage->reads("payAccount"), 2);

    EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings("never"), std::nullopt);
    // The characters * and ! are not in the Base64 alphabet. Text that cannot be decoded gives
    // nullopt, just like a key that is absent.
    storage->setValue("not*base64!", "payAccount");
    EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings("payAccount"), std::nullopt);
}

// A setting chosen on a screen is answered at once by every read, plain or encoded, and written on
// the screens' writes queue; a refused one is let go, the stored value answers again and the screen
// is told on the main loop.
TEST_F(HVSettingsTest, AQueuedSettingIsAnsweredAtOnceAndARefusedOneGivesTheStoredValueBack) {
    settings()->loadPrivateSettings();
    const Bytes archive = {0x5b, 0x5d};
    struct Case {
        const char* name;
        bool refuse;
        std::string plainKey, encodedKey;
        std::string read;
        std::optional<Bytes> encoded;
        int refusals;
    };
    // Each case has its own keys. In the refused one hideOvertHint falls back to the "1" stored
    // first, while otherAccount was never stored and so ends as nullopt; each of the two settings
    // reports its refusal once, which makes 2.
    const Case cases[] = {
        {"written", false, "hideHints", "payAccount", "3", archive, 0},
        {"refused", true, "hideOvertHint", "otherAccount", "1", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to the store before writes are made to fail, since this call would
        // throw otherwise. It is the value a refused write has to give back.
        settings()->setPrivateSettings(c.plainKey, 1);
        storage->failWrites(c.refuse);
        // An earlier screen write under way: these two wait behind it.
        std::promise<void> earlierWrite;
        // Holds up the queue until the promise is fulfilled, so the checks below run while both
        // settings are certainly unwritten. share() makes the future copyable, and with it the
        // closure that holds it.
        ScreenWrites::queue([ended = earlierWrite.get_future().share()] { ended.wait(); });
        int refusals = 0;
        const auto refused = [&refusals] { ++refusals; };
        settings()->queuePrivateSettings(c.plainKey, 3, refused);
        settings()->queueEncodePrivateSettings(c.encodedKey, archive, refused);
        EXPECT_EQ(settings()->getPrivateSettings(c.plainKey), "3") << "answered before it is written";
        EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings(c.encodedKey), archive);
        // The store still has the old value, so the "3" read above came from the pending setting.
        EXPECT_EQ(storage->stored(c.plainKey), "1");
        earlierWrite.set_value();
        // The ten seconds are a limit for a stuck queue, stretched on slow builds.
        ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(10) * test::kSlowBuildFactor));
        // The refusal callbacks arrive as tasks on the main loop. Until it is turned the counter
        // stays 0, and because they run here the counter needs no lock.
        loop().runPending();
        EXPECT_EQ(settings()->getPrivateSettings(c.plainKey), c.read);
        EXPECT_EQ(storage->stored(c.plainKey), c.read);
        EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings(c.encodedKey), c.encoded);
        EXPECT_EQ(refusals, c.refusals) << "told on the main loop";
        storage->failWrites(false);
    }
}

TEST_F(HVSettingsTest, StatusTimelineOnTheMainLoop) {
    EXPECT_EQ(settings()->sysStatus(), 0);
    EXPECT_EQ(settings()->sysDesc(), "");

    advance(std::chrono::seconds(10));
    settings()->updateStatusWithLogining();
    EXPECT_EQ(announced, std::vector<int32_t>{1});
    EXPECT_EQ(settings()->sysDesc(), "登录中");
    EXPECT_EQ(settings()->lastErrorDesc(), "正在连接微服务器,请耐心等待...");
    // The sign-in time is kept in seconds with a fraction, taken from the wall clock, hence the
    // division of the milliseconds by 1000.
    EXPECT_DOUBLE_EQ(settings()->lastLoginTime(), static_cast<double>(clock().wallMillis()) / 1000.0);

    settings()->updateSysStatusLoginSuccess();
    EXPECT_EQ(settings()->sysDesc(), "在线");
    EXPECT_EQ(settings()->lastErrorDesc(), "正在连接微服务器,请耐心等待...");  // left as it was
    settings()->updateSysStatusLogout();
    EXPECT_EQ(settings()->sysDesc(), "离线");
    // Signing in is 1, online is 2 and offline is 0. These three are announced during the call
    // itself, without any step of the clock.
    EXPECT_EQ(announced, (std::vector<int32_t>{1, 2, 0}));

    // The error is announced half a second later.
    announced.clear();
    settings()->updateStatusWithLoginError();
    EXPECT_EQ(settings()->sysStatus(), -1);
    EXPECT_EQ(settings()->sysDesc(), "当前网络不可用");
    EXPECT_EQ(settings()->lastErrorDesc(), "请检查手机的3G网络或Wifi网络设置");
    // 499 ms and then 1 ms close in on the delay from both sides: nothing may come before 500 ms,
    // and the announcement is due exactly then.
    advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(announced.empty());
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(announced, std::vector<int32_t>{-1});

    // Two errors within the delay are both announced while the status stays -1 ...
    announced.clear();
    settings()->updateStatusWithLoginError();
    // The first error is due at 500 ms and the second, raised at 200 ms, at 700 ms. The next step
    // ends at 200 + 500 = 700, so both have come due.
    advance(std::chrono::milliseconds(200));
    settings()->updateStatusWithLoginError();
    advance(std::chrono::milliseconds(500));
    EXPECT_EQ(announced, (std::vector<int32_t>{-1, -1}));

    // ... and a newer status before the delays end cancels both announcements.
    announced.clear();
    settings()->updateStatusWithLoginError();
    advance(std::chrono::milliseconds(200));
    settings()->updateStatusWithLoginError();
    // The new status is set at 300 ms, before the errors come due at 500 and 700 ms. The single 1
    // is its own immediate announcement.
    advance(std::chrono::milliseconds(100));
    settings()->updateStatusWithLogining();
    advance(std::chrono::seconds(1));
    EXPECT_EQ(announced, std::vector<int32_t>{1});
}

TEST_F(HVSettingsTest, AClosedConnectionIsReportedOnlyOutsideTheFirstThreeSecondsOfASignIn) {
    settings()->updateStatusWithClosedSocket();  // offline: nothing to report
    advance(std::chrono::seconds(1));
    EXPECT_EQ(settings()->sysStatus(), 0);
    EXPECT_TRUE(announced.empty());

    settings()->updateStatusWithLogining();
    // At 2900 ms after the sign-in began a closed connection is ignored and the status stays 1. At
    // 2900 + 100 = 3000 ms it is reported, so exactly three seconds already lies outside the
    // period.
    advance(std::chrono::milliseconds(2900));
    settings()->updateStatusWithClosedSocket();
    EXPECT_EQ(settings()->sysStatus(), 1);
    advance(std::chrono::milliseconds(100));
    settings()->updateStatusWithClosedSocket();
    EXPECT_EQ(settings()->sysStatus(), -1);
    // The error status is readable at once, but its announcement takes the usual half second.
    advance(std::chrono::milliseconds(500));
    EXPECT_EQ(announced, (std::vector<int32_t>{1, -1}));

    settings()->updateSysStatusLoginSuccess();
    settings()->updateStatusWithClosedSocket();  // signed in: reported at once, announced later
    EXPECT_EQ(settings()->sysStatus(), -1);
}

TEST_F(HVSettingsTest, TheDelayedAnnouncementOfABackgroundThreadRunsOnTheMainLoop) {
    // Starts as false, so ending up true shows both that the callback ran and that it ran on the
    // right thread.
    bool onMainThread = false;
    HVNotificationCenter::addObserver(
        &onMainThread, [&](const Notification&) { onMainThread = RunLoop::isMainThread(); },
        HVSettings::kSysStatusNotification);
    // Joined before the clock moves, so the delayed announcement is already scheduled when the 500
    // ms pass.
    std::thread([] { HVSettings::getInstance()->updateStatusWithLoginError(); }).join();
    advance(std::chrono::milliseconds(500));
    EXPECT_EQ(announced, std::vector<int32_t>{-1});
    EXPECT_TRUE(onMainThread);
    // The callback refers to a local variable, so it has to be removed before that variable goes
    // out of scope.
    HVNotificationCenter::removeObserver(&onMainThread);
}

TEST_F(HVSettingsTest, ResetKeepsOnlyTheDeviceToken) {
    // Holding the old object keeps it alive past the reset. The new one therefore cannot reuse its
    // address, and a late announcement from the old one would still be possible and would be
    // noticed.
    const std::shared_ptr<HVSettings> before = settings();
    before->setDeviceToken({1, 2, 3});
    before->setSessionKey(Bytes(16, 7));
    before->setLoginRandom("random");
    before->setNeedUpdate(true);
    before->loadPrivateSettings();
    storage->setValue("1", "syncIsAll");
    EXPECT_EQ(before->getPrivateSettings("syncIsAll"), "1");
    // Leaves an announcement pending across the reset.
    before->updateStatusWithLoginError();

    HVSettings::reset();
    const std::shared_ptr<HVSettings> after = settings();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->deviceToken(), (Bytes{1, 2, 3}));
    EXPECT_TRUE(after->sessionKey().empty());
    EXPECT_EQ(after->loginRandom(), "");
    EXPECT_FALSE(after->needUpdate());
    EXPECT_EQ(after->sysStatus(), 0);
    // The old object had "1" in its cache. Reading "0" from the new one shows that the cache was
    // not carried over.
    storage->setValue("0", "syncIsAll");
    EXPECT_EQ(after->getPrivateSettings("syncIsAll"), "0");
    EXPECT_EQ(after->soundFileObject(), RecordingSoundPlayer::kMessageSound);

    advance(std::chrono::seconds(1));  // the replaced object's error is not announced
    EXPECT_TRUE(announced.empty());
}

TEST_F(HVSettingsTest, ThePasswordDigestIsKeptInAnOwnerOnlyFileNeverInTheUserDefaults) {
    EXPECT_FALSE(settings()->canAutoLogin());
    ASSERT_TRUE(settings()->loginWithName("13800138000", "secret"));
    const Bytes digest = *EncryptUtils::getPasswordMD5("secret");
    EXPECT_EQ(settings()->pwdMD5(), digest);
    EXPECT_TRUE(settings()->canAutoLogin());

    struct stat info {};
    ASSERT_EQ(::stat(digestFile().c_str(), &info), 0);
    // The mask keeps the permission bits alone: 0600 is read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::file_size(digestFile()), 16u);

    const std::string defaults = userDefaultsText();
    // Finding the number first shows that the defaults really reached the disk; with an empty file
    // the searches for the digest below would pass without proving anything.
    EXPECT_NE(defaults.find("13800138000"), std::string::npos);
    std::ostringstream hex;
    // Each byte is written as two halves, so 0x0a gives "0a". Streaming the byte as one number
    // would lose the leading zero, and the search would look for the wrong text.
    for (const uint8_t byte : digest) hex << std::hex << (byte >> 4) << (byte & 15);
    for (const std::string& form : {toString(digest), Base64::encode(digest), hex.str()}) {
        EXPECT_EQ(defaults.find(form), std::string::npos);
    }
    EXPECT_FALSE(UserDefaults::standard().contains("password"));

    // Empty values cannot sign in automatically.
    settings()->setLoginMobileNumber("");
    EXPECT_FALSE(settings()->canAutoLogin());
    settings()->setLoginMobileNumber("13800138000");
    // Setting an empty digest succeeds and removes the file, so no empty file stays behind.
    EXPECT_TRUE(settings()->setPwdMD5(Bytes()));
    EXPECT_FALSE(settings()->canAutoLogin());
    EXPECT_FALSE(std::filesystem::exists(digestFile()));
    // Puts a digest back first, so that the clearing with nullopt has something to remove.
    ASSERT_TRUE(settings()->setPwdMD5(digest));
    EXPECT_TRUE(settings()->setPwdMD5(std::nullopt));  // a change of user
    EXPECT_EQ(settings()->pwdMD5(), std::nullopt);
}

TEST_F(HVSettingsTest, AMalformedDigestFileGivesNoValueAndAnErrorWithoutItsContent) {
    ASSERT_TRUE(settings()->loginWithName("13800138000", "secret"));
    // The contents are 7, 5000 and 17 bytes long: too short, far too long, and just one byte over
    // the 16 of a real digest.
    for (const std::string& content : {std::string("0123456"), std::string(5000, 'x'), std::string(17, 'k')}) {
        std::ofstream(digestFile(), std::ios::binary | std::ios::trunc) << content;
        Error error;
        EXPECT_EQ(settings()->pwdMD5(&error), std::nullopt) << content.size();
        EXPECT_FALSE(error.description.empty()) << content.size();
        // Seven characters are all of the shortest content, so this catches an error text that
        // quotes even the start of the file.
        EXPECT_EQ(error.description.find(content.substr(0, 7)), std::string::npos) << error.description;
        EXPECT_FALSE(settings()->canAutoLogin());
    }

    // A digest of the wrong size is refused and the stored one stays whole.
    ASSERT_TRUE(settings()->loginWithName("13800138000", "secret"));
    Error error;
    EXPECT_FALSE(settings()->setPwdMD5(Bytes(7, 1), &error));
    EXPECT_FALSE(error.description.empty());
    EXPECT_EQ(settings()->pwdMD5(), EncryptUtils::getPasswordMD5("secret"));

    // A digest file that cannot be replaced keeps the old digest and reports why.
    std::filesystem::remove(digestFile());
    // A directory under the file's name stands in the way of the replacement. It cannot be read as
    // a digest either, so pwdMD5() gives nothing afterwards.
    std::filesystem::create_directories(digestFile());
    // Cleared so that the text left from the refusal above cannot satisfy the next check.
    error = {};
    EXPECT_FALSE(settings()->setPwdMD5(Bytes(16, 1), &error));
    EXPECT_NE(error.description.find(HVSettings::kPasswordDigestFileName), std::string::npos);
    EXPECT_EQ(settings()->pwdMD5(), std::nullopt);
    EXPECT_FALSE(settings()->loginWithName("13800138000", "secret"));
}

TEST_F(HVSettingsTest, AUserDefaultsFileWithWrongTypesReadsAsDefaultsAndIsRewrittenWhole) {
    // An output stream does not create missing folders, so the write below would fail silently
    // without this.
    std::filesystem::create_directories(UserDefaults::standard().file().parent_path());
    std::ofstream(UserDefaults::standard().file(), std::ios::trunc)
        << R"({"phoneNumber": 13800138000, "soft_version": "120", "sound_enable": "yes", "shake_enable": [1],
              "userGuide_flingPhoto": {}, "versionFunctionControl": {"functionAudioConference": "no", "x": 0}})";
    // Makes the defaults take up the file just written instead of values already held in memory.
    UserDefaults::standard().reload();
    EXPECT_EQ(settings()->loginMobileNumber(), "");
    EXPECT_EQ(settings()->softVersion(), 0);
    EXPECT_TRUE(settings()->showFlingPhotoGuide());
    EXPECT_TRUE(HVSettings::isVersionFunctionEnable("functionAudioConference"));
    EXPECT_TRUE(HVSettings::isVersionFunctionEnable("x"));
    EXPECT_FALSE(settings()->canAutoLogin());
    // The text "yes" does not count as a boolean, so sound falls back to on, and the list in
    // shake_enable falls back to off. The result is one message sound and no vibration.
    settings()->notifyNewMsg(true);
    EXPECT_EQ(sound->played, std::vector<uint32_t>{RecordingSoundPlayer::kMessageSound});

    HVSettings::changeVersionFunction("functionAudioConference", false);
    // The text "120" reads as 0, so this load behaves like a first start and stores the version as
    // a number, which replaces the wrongly typed entry.
    settings()->loadGlobalSettings();
    // With the last argument false, broken text gives a discarded value instead of an exception,
    // and the is_object() check then fails cleanly.
    const nlohmann::json written = nlohmann::json::parse(userDefaultsText(), nullptr, false);
    ASSERT_TRUE(written.is_object());
    // The switch for x held a number and is dropped when the map is written again; the valid one
    // stays.
    EXPECT_EQ(written["versionFunctionControl"], (nlohmann::json{{"functionAudioConference", false}}));
    EXPECT_EQ(written["soft_version"], 120);
}

TEST_F(HVSettingsTest, TheUserFolderNeedsAStoredMobileNumberThatNamesOneFolder) {
    EXPECT_EQ(settings()->getCurrDataPath(), DataLocations::documents().string());
    // Everything here is refused because it is not plain digits for one folder: parent steps,
    // separators, dots, white space and full-width digits. A plus is accepted in front of digits,
    // as +8613800138000 shows below, but not alone, and a minus is refused.
    for (const std::string mobile : {"", ".", "..", "../13800138000", "138/00", "1..2", "a\\b", " ", "13800138000 ",
                                     "１３８００１３８０００", "-1", "+", "13800138000\n"}) {
        settings()->setLoginMobileNumber(mobile);
        EXPECT_EQ(settings()->getCurrDBPath(), std::nullopt) << mobile;
        EXPECT_EQ(settings()->getDocumentFullName("Halvo18.db"), std::nullopt) << mobile;
    }
    // Refusing a number must also leave no folder behind, neither outside the documents nor one
    // with a trailing space.
    EXPECT_FALSE(std::filesystem::exists(home() / "13800138000"));
    EXPECT_FALSE(std::filesystem::exists(DataLocations::documents() / "13800138000 "));

    settings()->setLoginMobileNumber("+8613800138000");
    EXPECT_EQ(settings()->getCurrDBPath(), (DataLocations::documents() / "+8613800138000").string());
    settings()->setLoginMobileNumber("13800138000");
    const auto folder = DataLocations::documents() / "13800138000";
    EXPECT_EQ(settings()->getCurrDBPath(), folder.string());
    // Asking for the path has created the folder as well.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(settings()->getDocumentFullName("Halvo18.db"), (folder / "Halvo18.db").string());
    // The slash in the file name becomes an underscore, so ../Halvo18.db turns into the single
    // name .._Halvo18.db and stays inside the user's folder.
    EXPECT_EQ(settings()->getDocumentFullName("../Halvo18.db"), (folder / ".._Halvo18.db").string());
}

TEST_F(HVSettingsTest, NewMessageSoundAndVibrationFollowTheSwitches) {
    HVSettings::defaultSettings();
    constexpr uint32_t kSound = RecordingSoundPlayer::kMessageSound;
    constexpr uint32_t kVibrate = SystemSoundPlayer::kVibrate;
    struct Case {
        bool playSound, soundOn, shakeOn;
        std::vector<uint32_t> played;
    };
    // The sound needs both the argument and its switch, while vibration follows its own switch
    // even when the caller asks for no sound. When both play, the sound comes first.
    const Case cases[] = {
        {true, true, false, {kSound}},          {true, true, true, {kSound, kVibrate}},
        {false, true, true, {kVibrate}},        {true, false, true, {kVibrate}},
        {false, true, false, {}},               {true, false, false, {}},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setBool("sound_enable", c.soundOn);
        UserDefaults::standard().setBool("shake_enable", c.shakeOn);
        // The player is shared by all rows, so sounds of the previous row would otherwise be
        // counted again.
        sound->played.clear();
        settings()->notifyNewMsg(c.playSound);
        EXPECT_EQ(sound->played, c.played) << c.playSound << c.soundOn << c.shakeOn;
    }
}

TEST_F(HVSettingsTest, TheInvitationNamesTheMemberAndTheSender) {
    class Names : public HVInviteNames {
    public:
        std::string organizationMemberName(const std::string& mobile) const override {
            // Knows one member; any other number gives an empty name, which the last check uses.
            return mobile == "13900139000" ? "李四" : "";
        }
        std::string mySelfCardAlias() const override { return "张三"; }
    };
    const std::string middle = "。一起来用“Quenta”吧，掌握公司通讯录，与同事便捷联系和沟通。 点击:http://";
    // Before a names source is set, both names are left empty and the rest of the text stays
    // whole.
    EXPECT_EQ(settings()->getInviteSMSText("13900139000"),
              "您好，" + middle + HVSettings::kDefaultWebHost + " 来自");
    HVSettings::setInviteNames(std::make_shared<Names>());
    EXPECT_EQ(settings()->getInviteSMSText("13900139000"),
              "您好，李四" + middle + HVSettings::kDefaultWebHost + " 来自张三");
    // An unknown member leaves the greeting without a name, but the sender is still given.
    EXPECT_EQ(settings()->getInviteSMSText("13700137000"),
              "您好，" + middle + HVSettings::kDefaultWebHost + " 来自张三");
}

TEST_F(HVSettingsTest, ConcurrentReadersAndWritersSeeTheLastWrite) {
    settings()->loadPrivateSettings();
    constexpr int kWrites = 300;
    const std::vector<std::string> keys = {"syncMsgTime", "syncConverGroupTime", "activitSyncTime"};
    std::vector<std::thread> threads;
    for (const std::string& key : keys) {
        threads.emplace_back([key] {
            // Each key has a single writer counting up to 300, so the last value is known whatever
            // the order of the threads.
            for (int i = 1; i <= kWrites; ++i) HVSettings::getInstance()->setPrivateSettings(key, i);
        });
        threads.emplace_back([key] {
            for (int i = 0; i < kWrites; ++i) {
                const std::string text = HVSettings::getInstance()->getPrivateSettings(key);
                // A reader may come before the first write and get empty text; after that any
                // number from 1 to 300 is valid. A failed assertion here leaves just this thread's
                // function.
                ASSERT_TRUE(text.empty() || (std::stoi(text) >= 1 && std::stoi(text) <= kWrites)) << text;
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < kWrites; ++i) {
            const auto settings = HVSettings::getInstance();
            // Empties the cache every 50 rounds while other threads read and write through it.
            if (i % 50 == 0) settings->loadPrivateSettings();
            settings->updateStatusWithLogining();
            // The manual clock stands still, so this falls within the first three seconds of the
            // sign-in and raises no error.
            settings->updateStatusWithClosedSocket();
            // The cast wraps above 255, which does no harm because the readers check the key's
            // length and not its content.
            settings->setSessionKey(Bytes(16, static_cast<uint8_t>(i)));
            settings->updateSysStatusLoginSuccess();
        }
    });
    threads.emplace_back([] {
        for (int i = 0; i < kWrites; ++i) {
            const auto settings = HVSettings::getInstance();
            const int32_t status = settings->sysStatus();
            EXPECT_TRUE(status >= -1 && status <= 2);
            // Status and text come from separate calls and may belong to different updates, so the
            // check asks merely for some text once a status other than 0 was seen.
            EXPECT_FALSE(settings->sysDesc().empty() && status != 0);
            EXPECT_TRUE(settings->sessionKey().empty() || settings->sessionKey().size() == 16);
        }
    });
    for (std::thread& thread : threads) thread.join();
    // Status changes made on the worker threads were queued for the main loop; this delivers their
    // announcements before the final checks.
    loop().runPending();

    for (const std::string& key : keys) {
        // A reader that put an older value into the cache after the last write would show up here
        // as a number below 300.
        EXPECT_EQ(settings()->getPrivateSettings(key), std::to_string(kWrites)) << key;
    }
    // The one thread that changes the status ends every round with a successful sign-in.
    EXPECT_EQ(settings()->sysStatus(), 2);

    // Readers that miss the same key at once fetch it once.
    settings()->loadPrivateSettings();
    threads.clear();
    for (int reader = 0; reader < 6; ++reader) {
        threads.emplace_back([] { EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncIsAll"), ""); });
    }
    for (std::thread& thread : threads) thread.join();
    // Six readers and one fetch: the others must take the result of the first, although the key is
    // absent and the answer is empty.
    EXPECT_EQ(storage->reads("syncIsAll"), 1);
}

}  // namespace
}  // namespace quenta
