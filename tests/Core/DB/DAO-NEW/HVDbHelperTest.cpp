/*
 * Checks what opening the database file does to its content: a new file gets the whole schema, a
 * file at the current version is kept, and a file at another version is rebuilt. The fixture holds
 * a raw connection to the same file the helper opens, so a test can put the file in a given state,
 * open it through the helper, and then read the result without relying on the returned queue. The
 * state has to be prepared before the opening, because the version and tables found then decide
 * the outcome.
 */
#include "Core/DB/DAO-NEW/HVDbHelper.h"

#include <set>

#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// Compared for equality with the names in sqlite_master, so a table added to or taken from the
// schema needs the same change here.
const std::set<std::string> kTables = {
    "halvo_settings", "message_personal", "contact", "contact_card", "contact_way", "myself_card",
    "myself_card_way", "sys_msg", "ad_info", "message_group", "message", "message_group_member",
    "media", "activity", "activity_option", "activity_record", "organization", "organizationTree",
    "organizationMember", "organizationMember_keep", "organizationAdmin", "audioConference",
    "audioConferenceMember", "audioConferenceRecord"};
const std::set<std::string> kIndexes = {
    "message_personal_address_index", "contact_index", "contact_card_index", "contact_way_index",
    "converid_index", "message_groupid_index", "groupmember_index", "media_groupid_index",
    "activity_groupid_index", "activity_option_index", "activity_record_index", "organization_index",
    "organizationTree_index", "organizationMember_index", "organizationMember_mobile_index",
    "organizationMember_keep_mobile_index", "organizationAdmin_index"};

// Reads and prepares the file directly, as another program (or an older version) would.
class HVDbHelperTest : public ::testing::Test {
protected:
    HVDbHelperTest() : file(folder.path() / "Halvo18.db"), raw(file) {
        EXPECT_TRUE(raw.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    }

    // Names beginning with sqlite_ belong to SQLite itself, such as the automatic indexes behind
    // unique constraints, and would spoil the exact comparison with the sets above.
    std::set<std::string> names(const std::string& type) {
        std::set<std::string> found;
        SQLiteResultSet rows =
            raw.executeQuery("select name from sqlite_master where type = ? and name not like 'sqlite_%'", type);
        while (rows.next()) found.insert(rows.stringForColumn("name"));
        return found;
    }
    // Gives -1 when the query has no row, which keeps that case apart from a count of 0.
    int64_t scalar(const std::string& sql) {
        SQLiteResultSet rows = raw.executeQuery(sql);
        return rows.next() ? rows.longForColumn(0) : -1;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    void exec(const std::string& sql) { ASSERT_TRUE(raw.executeUpdate(sql)) << sql << ": " << raw.lastErrorMessage(); }
    // A file of an older (or newer) version with our tables and a row in them.
    void makeFileAtVersion(int version) {
        exec("begin");
        for (std::string_view statement : HVDbSchema::createStatements()) exec(std::string(statement));
        exec("insert into halvo_settings (key, value) values ('syncMsgTime', '42')");
        exec("PRAGMA user_version = " + std::to_string(version));
        exec("commit");
    }
    // The helper is a temporary and is gone once the queue is returned, so callers depend on the
    // queue reopening its connections by itself.
    std::shared_ptr<HVDatabaseQueue> open() { return HVDbHelper("Halvo18.db", HVDbSchema::kVersion, folder.path()).getDataBase(); }

    // Members are initialised in this order and each needs the one before it: the path comes from
    // the folder, the connection from the path.
    test::TemporaryFolder folder;
    std::filesystem::path file;
    SQLiteDatabase raw;
};

TEST_F(HVDbHelperTest, ANewFileGetsTheWholeSchemaAtVersion95) {
    auto queue = open();
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->dbVersion(), 95);
    EXPECT_EQ(names("table"), kTables);
    EXPECT_EQ(names("index"), kIndexes);
    EXPECT_EQ(names("trigger").size() + names("view").size(), 0u);
    SQLiteResultSet columns = raw.executeQuery("select type from pragma_table_info('organizationTree') where name = 'status'");
    ASSERT_TRUE(columns.next());
    EXPECT_EQ(columns.stringForColumn(0), "inzteger");
}

TEST_F(HVDbHelperTest, TheVersionRuleKeepsOnlyAFileAtVersion95) {
    struct Case {
        int version;
        bool rowsSurvive;
    };
    for (const Case& c : {Case{95, true}, Case{94, false}, Case{96, false}}) {
        SCOPED_TRACE(c.version);
        // Every case starts from an empty file. The connection is closed before the folder is
        // deleted, as it would otherwise stay on the old file.
        raw.close();
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        ASSERT_TRUE(raw.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
        makeFileAtVersion(c.version);
        exec("drop table media");                       // an older file may lack tables
        exec("create table extra_of_another_part (x)");  // tables not in the list are left alone
        exec("insert into extra_of_another_part values (1)");

        auto queue = open();
        ASSERT_TRUE(queue);
        EXPECT_EQ(scalar("PRAGMA user_version"), 95);
        EXPECT_EQ(scalar("select count(*) from halvo_settings"), c.rowsSurvive ? 1 : 0);
        EXPECT_EQ(scalar("select count(*) from extra_of_another_part"), 1);
        std::set<std::string> tables = names("table");
        tables.erase("extra_of_another_part");
        if (c.rowsSurvive) {
            // 24 - 1 = 23 tables: the dropped media table is not created again when the version
            // already matches.
            EXPECT_EQ(tables.size(), kTables.size() - 1);  // at version 95 nothing is touched
        } else {
            EXPECT_EQ(tables, kTables);
        }
    }
}

TEST_F(HVDbHelperTest, AFailedCreationLeavesTheFileAsItWasAndTheNextOpeningRetries) {
    // A file of another program, at version 0, holding a table of one of our names.
    exec("create table contact (name text, phone text)");
    exec("insert into contact values ('Ann', '555')");
    // One helper serves both attempts, which shows that a failed opening is not remembered, while
    // a successful one is: the last check gets the same queue again.
    HVDbHelper helper("Halvo18.db", HVDbSchema::kVersion, folder.path());
    EXPECT_FALSE(helper.getDataBase());
    EXPECT_EQ(scalar("PRAGMA user_version"), 0);
    // Only the foreign table is left, so tables created before the failure were rolled back with
    // it.
    EXPECT_EQ(names("table"), std::set<std::string>{"contact"});
    EXPECT_EQ(names("index").size(), 0u);
    EXPECT_EQ(scalar("select count(*) from contact"), 1);

    exec("drop table contact");
    auto queue = helper.getDataBase();
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->dbVersion(), 95);
    EXPECT_EQ(helper.getDataBase(), queue);
}

TEST_F(HVDbHelperTest, AFailedRebuildKeepsEveryRowAndTheOldVersion) {
    makeFileAtVersion(94);
    // A table that takes the name of one of our indexes makes the rebuild fail after the drops.
    exec("drop index converid_index");
    exec("create table converid_index (x)");
    EXPECT_FALSE(open());
    EXPECT_EQ(scalar("PRAGMA user_version"), 94);
    EXPECT_EQ(scalar("select count(*) from halvo_settings"), 1);
    // 24 schema tables plus the one named converid_index make 25; the tables dropped by the
    // rebuild are back.
    EXPECT_EQ(names("table").size(), kTables.size() + 1);
}

TEST_F(HVDbHelperTest, CloseLetsTheQueueReopenOnItsNextUse) {
    auto queue = open();
    ASSERT_TRUE(queue);
    {
        HVDbHelper helper("Halvo18.db", HVDbSchema::kVersion, folder.path());
        queue = helper.getDataBase();
    }  // the helper closed the connections of the queue it handed out
    bool written = false;
    queue->updateDatabase([&](SQLiteDatabase& db) {
        written = db.executeUpdate("insert into halvo_settings (key, value) values (?, ?)", "k", "v");
    });
    EXPECT_TRUE(written);
    // Read through the raw connection, so the row did reach the file.
    EXPECT_EQ(scalar("select count(*) from halvo_settings"), 1);
}

}  // namespace
}  // namespace quenta
