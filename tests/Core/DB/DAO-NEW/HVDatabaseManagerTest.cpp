/*
 * Checks how HVDatabaseManager ties its main file to the signed-in number and how its transactions
 * end. The fixture's callback hands the manager `mobile`; tests that change the number then reset
 * the database or the instance, so that the file is chosen anew. Most checks write and read plain
 * settings through store() and stored(), using the settings table as a probe for which file is
 * open and what was committed.
 */
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/NamedException.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class HVDatabaseManagerTest : public test::ManualClockTest {
protected:
    // The callback refers to this fixture's `mobile`, so the destructor has to clear it before the
    // field is gone.
    HVDatabaseManagerTest() { HVDatabaseManager::setLoginMobileSource([this] { return mobile; }); }
    ~HVDatabaseManagerTest() override { HVDatabaseManager::setLoginMobileSource({}); }
    HVDatabaseManager& manager() { return *HVDatabaseManager::getInstance(); }
    std::optional<std::string> stored(const std::string& key) { return manager().getSettingsDatabase().getValue(key); }
    // Takes the key first, whereas setVaue takes the value first; mind the order when calling
    // setVaue directly, as the held manager's test does.
    void store(const std::string& key, const std::string& value) { manager().getSettingsDatabase().setVaue(value, key); }

    std::string mobile = "13800000001";
};

TEST_F(HVDatabaseManagerTest, TheSignedInUserGetsTheMainFileInAFolderOfTheirOwn) {
    store("syncMsgTime", "1");
    EXPECT_TRUE(std::filesystem::exists(DataLocations::documents() / "13800000001" / "Halvo18.db"));
    EXPECT_EQ(manager().innerDatabase()->dbVersion(), 95);

    HVSettingsDatabase previousUser = manager().getSettingsDatabase();
    mobile = "13800000002";
    // Moves the same manager to the new user's folder. "syncMsgTime" then reads as nullopt rather
    // than "1", showing that nothing carries over from the previous file.
    manager().resetDatabase();
    EXPECT_EQ(stored("syncMsgTime"), std::nullopt);
    store("syncMsgTime", "2");
    EXPECT_EQ(previousUser.getValue("syncMsgTime"), "1");  // objects taken before keep their file
    EXPECT_EQ(stored("syncMsgTime"), "2");
}

// The shared_ptr keeps the old manager alive after resetInstance(). Old and fresh managers then
// work on one file, so the "2" written through `held` is read back through the new instance.
TEST_F(HVDatabaseManagerTest, AManagerHeldAcrossAResetStaysUsable) {
    const std::shared_ptr<HVDatabaseManager> held = HVDatabaseManager::getInstance();
    store("syncMsgTime", "1");
    HVDatabaseManager::resetInstance();
    EXPECT_NE(HVDatabaseManager::getInstance(), held);  // the next caller gets a fresh manager
    EXPECT_EQ(held->getSettingsDatabase().getValue("syncMsgTime"), "1");
    EXPECT_TRUE(held->inTransactionCatchException([&] { held->getSettingsDatabase().setVaue("2", "syncMsgTime"); }));
    EXPECT_EQ(stored("syncMsgTime"), "2");  // the same user's file
}

// The list covers path parts, separators, an embedded NUL (kept by giving the length 5, as the
// literal alone would end at "138"), surrounding white space, full-width digits and misplaced plus
// or minus signs.
TEST_F(HVDatabaseManagerTest, AMobileNumberThatCannotNameOneFolderOpensNothing) {
    // What the sign-in takes for no mobile number: paths, and what only looks like a number.
    const std::vector<std::string> notMobiles{"", ".", "..", "../13800000001", "138/000", "a\\b", std::string("138\0x", 5), "1..2",
                                              " ", "13800000001 ", "１３８００００００１", "-1", "+", "++1", "1+1", "13800000001\n"};
    for (const std::string& bad : notMobiles) {
        SCOPED_TRACE(bad);
        mobile = bad;
        // Without a fresh instance the manager made for the previous entry would answer, and this
        // number would not be tried.
        HVDatabaseManager::resetInstance();
        EXPECT_FALSE(manager().innerDatabase());
        // With no file open, reads answer nullopt while writes throw, so a lost write can't pass
        // unnoticed. Likewise inTransactionCatchException answers false without running its body,
        // and inTransaction throws.
        EXPECT_EQ(stored("k"), std::nullopt);
        EXPECT_THROW(store("k", "v"), NamedException);
        bool ran = false;
        EXPECT_FALSE(manager().inTransactionCatchException([&] { ran = true; }));
        EXPECT_FALSE(ran);
        EXPECT_THROW(manager().inTransaction([] {}), NamedException);
    }
    // Runs after all the numbers, so a folder or .db file left by any of them, at any depth under
    // home(), shows up here.
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home())) {
        if (entry.path().extension() == ".db" || entry.is_directory()) made.push_back(entry.path());
    }
    EXPECT_EQ(made, std::vector<std::filesystem::path>{}) << "no store and no folder";
}

// Not lost and not written over: the file keeps its bytes under a name of its own, and the user
// gets a fresh store instead of one that fails on every start.
TEST_F(HVDatabaseManagerTest, AMainFileThatIsNoDatabaseIsKeptAsideAndAFreshOneOpensInItsPlace) {
    const auto folder = DataLocations::documents() / mobile;
    std::filesystem::create_directories(folder);
    const std::string note = "a note that was saved under the database's name, long enough to be read\n";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the first manager() call opens it.
    std::ofstream(folder / "Halvo18.db") << note;
    EXPECT_TRUE(manager().innerDatabase());
    EXPECT_EQ(stored("k"), std::nullopt);
    store("k", "v");
    EXPECT_EQ(stored("k"), "v");
    // The name carries the test clock's time, 2026-11-30 00:53:20, so it can be spelled out here.
    std::ifstream kept(folder / "Halvo18.damaged-20261130-005320.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), note);
}

// Key "a" is committed as "1", then three transactions write "2", "3" and "4" and each ends in an
// exception. The final read of "1" shows that all three were rolled back, whichever way the
// exception was reported.
TEST_F(HVDatabaseManagerTest, ATransactionCommitsAllOrNothing) {
    EXPECT_TRUE(manager().inTransactionCatchException([&] {
        store("a", "1");
        store("b", "1");
    }));
    EXPECT_EQ(stored("b"), "1");

    EXPECT_FALSE(manager().inTransactionCatchException([&] {
        store("a", "2");
        throw NamedException("client", "gave up");
    }));
    try {
        manager().inTransaction([&] {
            store("a", "3");
            throw NamedException("client", "gave up");
        });
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        // inTransaction doesn't pass the body's exception on: the caller gets the manager's own
        // name and reason instead of "client" and "gave up".
        EXPECT_EQ(e.name(), "HVDatabaseManager exception");
        EXPECT_EQ(e.reason(), "inTransaction reraise shouuldRollback");
    }
    // The catching variant turns only a NamedException into false. A std::logic_error still
    // reaches the caller, but after the rollback.
    EXPECT_THROW(manager().inTransactionCatchException([&] {
        store("a", "4");
        throw std::logic_error("not a named exception");
    }),
                 std::logic_error);
    EXPECT_EQ(stored("a"), "1");
}

// Each nested transaction is undone on its own: "inner, first half" is written as "1" and then
// "2", and neither survives. The failures are handled inside the outer body, so it goes on, and
// commits "outer" and "inner, whole".
TEST_F(HVDatabaseManagerTest, AFailedNestedWriteDoesNotCommitItsHalfWithTheOuterOne) {
    EXPECT_TRUE(manager().inTransactionCatchException([&] {
        store("outer", "1");
        EXPECT_FALSE(manager().inTransactionCatchException([&] {
            store("inner, first half", "1");
            throw NamedException("client", "the second half failed");
        }));
        EXPECT_THROW(manager().inTransaction([&] {
            store("inner, first half", "2");
            throw NamedException("client", "the second half failed");
        }),
                     NamedException);
        EXPECT_TRUE(manager().inTransactionCatchException([&] { store("inner, whole", "1"); }));
    }));
    EXPECT_EQ(stored("outer"), "1");
    EXPECT_EQ(stored("inner, whole"), "1");
    EXPECT_EQ(stored("inner, first half"), std::nullopt);
}

TEST_F(HVDatabaseManagerTest, AFailedWriteInsideATransactionRollsItBack) {
    // Without its table every settings write fails. Inside a transaction that failure comes back
    // as false; outside one, the settings store's own exception reaches the caller, naming the
    // value and then the key.
    manager().innerDatabase()->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("drop table halvo_settings"); });
    EXPECT_FALSE(manager().inTransactionCatchException([&] { store("k", "v"); }));
    try {
        store("k", "v");
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVSettingDatabase exception");
        EXPECT_EQ(e.reason(), "setvalue v, key:k");
    }
}

}  // namespace
}  // namespace quenta
