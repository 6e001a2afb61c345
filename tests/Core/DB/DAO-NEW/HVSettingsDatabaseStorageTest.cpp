/*
 * Runs HVSettings against real database files under the test's home folder. A private setting goes
 * from the shared HVSettings object through the installed storage into the settings table of the
 * file chosen by the login mobile number, and comes back as text that may have been cached on the
 * way. So a test sets the number first, loads the private settings next and only then writes. The
 * later tests check that cached text stays right when transactions end and when several threads
 * use the same keys.
 */
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"

#include <thread>
#include <vector>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/NamedException.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// The settings store on the real settings table of the signed-in user's main file.
class HVSettingsDatabaseStorageTest : public test::ManualClockTest {
protected:
    HVSettingsDatabaseStorageTest() {
        // Both calls act on process-wide state. The reset drops settings that an earlier test left
        // in the shared object, so each test begins without cached values.
        HVSettingsDatabaseStorage::install();
        HVSettings::reset();
    }
    // The two hooks are static and would outlast the fixture. Clearing them keeps this test's
    // storage and number source from serving whatever test runs next in the same process.
    ~HVSettingsDatabaseStorageTest() override {
        HVSettings::setPrivateSettingsStorage(nullptr);
        HVDatabaseManager::setLoginMobileSource({});
    }

    static std::shared_ptr<HVSettings> settings() { return HVSettings::getInstance(); }
    std::vector<std::filesystem::path> databaseFiles() const {
        std::vector<std::filesystem::path> files;
        // The extension must be exactly ".db", so a side file such as "Halvo18.db-wal" is not
        // counted. Directory order is unspecified, which is why the tests compare the whole list
        // when one file is expected and just the size when there are two.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home())) {
            if (entry.path().extension() == ".db") files.push_back(entry.path());
        }
        return files;
    }
};

TEST_F(HVSettingsDatabaseStorageTest, WithoutAMobileNumberNoDatabaseIsOpened) {
    settings()->loadPrivateSettings();
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "");
    try {
        // Loading and reading without a number quietly give nothing, but a write must not be lost
        // in silence, so it throws. FAIL is reached only if the call returns normally.
        settings()->setPrivateSettings("syncMsgTime", 1);
        FAIL() << "no exception";
    } catch (const NamedException& error) {
        EXPECT_EQ(error.name(), "HVSettingDatabase exception");
    }
    // Neither the empty read nor the refused write may leave a file behind.
    EXPECT_TRUE(databaseFiles().empty());
}

TEST_F(HVSettingsDatabaseStorageTest, PrivateSettingsLiveInTheSignedInUsersFile) {
    settings()->setLoginMobileNumber("13800138000");
    settings()->loadPrivateSettings();
    // The number is stored as decimal text, so the read below returns a string. The value needs
    // more than 32 bits, which would show any narrowing on the way.
    settings()->setPrivateSettings("syncMsgTime", 1700000000123);
    settings()->setEncodePrivateSettings("payAccount", Bytes{1, 2, 3});
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "1700000000123");
    EXPECT_EQ(settings()->getEncodeObjectInPrivateSettings("payAccount"), (Bytes{1, 2, 3}));
    EXPECT_EQ(databaseFiles(),
              std::vector<std::filesystem::path>{DataLocations::documents() / "13800138000" / "Halvo18.db"});
    // Asks the table directly, past HVSettings, to show that the value reached the file and was
    // not just cached.
    EXPECT_EQ(HVDatabaseManager::getInstance()->getSettingsDatabase().getValue("syncMsgTime"), "1700000000123");

    // A change of user: the next user's file, and none of the previous user's cached values.
    HVSettings::reset();
    settings()->setLoginMobileNumber("13900139000");
    // The manager has to let go of the first user's database after the number changes and before
    // the settings are loaded, so that the load and the write below go to the second user's file.
    HVDatabaseManager::getInstance()->resetDatabase();
    settings()->loadPrivateSettings();
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "");
    settings()->setPrivateSettings("syncMsgTime", 2);
    EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), "2");
    // The change of user adds a file and leaves the first user's file in place.
    EXPECT_EQ(databaseFiles().size(), 2u);
}

// A write inside a transaction is seen by other threads only once the transaction ends; a read
// in between (the committed text elsewhere, the uncommitted one on the writing thread) must not
// stay cached past that end.
TEST_F(HVSettingsDatabaseStorageTest, AReadDuringATransactionThatWroteTheKeyIsForgottenWhenTheTransactionEnds) {
    settings()->setLoginMobileNumber("13800138000");
    settings()->loadPrivateSettings();
    struct Case {
        bool readOnAnotherThread;
        bool undone;
        const char* after;
    };
    // In each case the text read in between is the one that would be wrong afterwards. In the
    // first, another thread reads "1" while "2" is pending, and the commit makes "2" right. In the
    // second, the writing thread reads its own "2", and the undo makes "1" right.
    for (const Case& each : {Case{true, false, "2"}, Case{false, true, "1"}}) {
        // Commits a known start value, since the case before may have left "2" in the table.
        settings()->setPrivateSettings("syncMsgTime", 1);
        std::string readInBetween;
        const bool committed = HVDatabaseManager::getInstance()->inTransactionCatchException([&] {
            settings()->setPrivateSettings("syncMsgTime", 2);
            if (each.readOnAnotherThread) {
                // The join happens while the transaction is still open, so the reader must be able
                // to finish without waiting for the transaction to end; otherwise both threads
                // would wait for each other.
                std::thread([&] { readInBetween = settings()->getPrivateSettings("syncMsgTime"); }).join();
            } else {
                readInBetween = settings()->getPrivateSettings("syncMsgTime");
            }
            // The exception leaves the lambda, is caught by inTransactionCatchException and turns
            // into the result false, with the write undone.
            if (each.undone) throw NamedException("test", "undone");
        });
        EXPECT_EQ(committed, !each.undone);
        EXPECT_EQ(readInBetween, each.readOnAnotherThread ? "1" : "2");
        EXPECT_EQ(settings()->getPrivateSettings("syncMsgTime"), each.after) << "undone: " << each.undone;
    }
}

TEST_F(HVSettingsDatabaseStorageTest, ConcurrentReadersAndWritersOnTheRealTable) {
    settings()->setLoginMobileNumber("13800138000");
    settings()->loadPrivateSettings();
    constexpr int kWrites = 60;
    const std::vector<std::string> keys = {"syncMsgTime", "syncContactTime"};
    std::vector<std::thread> threads;
    for (const std::string& key : keys) {
        threads.emplace_back([key] {
            // Each key has exactly one writer and its values rise from 1 to 60, so the final value
            // is known however the threads interleave.
            for (int i = 1; i <= kWrites; ++i) HVSettings::getInstance()->setPrivateSettings(key, i);
        });
        for (int reader = 0; reader < 2; ++reader) {
            threads.emplace_back([key] {
                for (int i = 0; i < kWrites; ++i) {
                    const std::string text = HVSettings::getInstance()->getPrivateSettings(key);
                    // A reader may come before the first write and get an empty text. After that,
                    // any value from 1 to 60 is possible, but never a torn or foreign one.
                    EXPECT_TRUE(text.empty() || (std::stoi(text) >= 1 && std::stoi(text) <= kWrites)) << text;
                    // Reloads at i = 0, 20 and 40, so that loading the settings competes with the
                    // writes. If a reload put an older text over a newer one for good, the check
                    // after the joins could show it.
                    if (i % 20 == 0) HVSettings::getInstance()->loadPrivateSettings();
                }
            });
        }
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& key : keys) {
        EXPECT_EQ(settings()->getPrivateSettings(key), std::to_string(kWrites)) << key;
    }
}

}  // namespace
}  // namespace quenta
