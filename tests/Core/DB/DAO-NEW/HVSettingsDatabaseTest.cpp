/*
 * Tests the settings table through its own class, without the HVSettings cache in front. Values
 * are kept as text, one row for each key, and the typed getters parse that text when it is read.
 * The caller's default is used when the key is absent, not when its text is empty or is no number.
 * A write that fails throws and leaves the old row as it was.
 */
#include "Core/DB/DAO-NEW/HVSettingsDatabase.h"

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Platform/Foundation/NamedException.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class HVSettingsDatabaseTest : public ::testing::Test {
protected:
    HVSettingsDatabaseTest()
        : queue(HVDbHelper("Halvo18.db", HVDbSchema::kVersion, folder.path()).getDataBase()), settings(queue) {}

    // The order of these members matters: the folder must exist before the queue opens a file in
    // it, and the store needs the queue. Destruction runs the other way, so the fixture lets go of
    // the queue before the folder goes.
    test::TemporaryFolder folder;
    std::shared_ptr<HVDatabaseQueue> queue;
    HVSettingsDatabase settings;
};

TEST_F(HVSettingsDatabaseTest, WritingAKeyAgainReplacesItsValue) {
    // The value comes first and the key second. Both are strings, so swapped arguments would still
    // compile.
    settings.setVaue("1", "syncMsgTime");
    settings.setVaue("1700000000000", "syncMsgTime");
    EXPECT_EQ(settings.getValue("syncMsgTime"), "1700000000000");
    int64_t rows = 0;
    queue->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet result = db.executeQuery("select count(*) from halvo_settings");
        if (result.next()) rows = result.longForColumn(0);
    });
    EXPECT_EQ(rows, 1);
}

TEST_F(HVSettingsDatabaseTest, AMissingKeyReadsAsTheDefaultButAnEmptyValueDoesNot) {
    EXPECT_EQ(settings.getValue("never"), std::nullopt);
    EXPECT_EQ(settings.getStringValue("never", "fallback"), "fallback");
    EXPECT_TRUE(settings.getBoolValue("never", true));
    EXPECT_EQ(settings.getIntegerValue("never", -7), -7);
    // 1LL << 40 does not fit in 32 bits, so a default that was narrowed on the way would show
    // here.
    EXPECT_EQ(settings.getLongValue("never", 1LL << 40), 1LL << 40);

    settings.setVaue("", "empty");
    EXPECT_EQ(settings.getValue("empty"), "");
    EXPECT_EQ(settings.getStringValue("empty", "fallback"), "");
    // The key exists, so the default true is ignored and the empty text itself is parsed, giving
    // false here and 0 below.
    EXPECT_FALSE(settings.getBoolValue("empty", true));
    EXPECT_EQ(settings.getIntegerValue("empty", 5), 0);
}

TEST_F(HVSettingsDatabaseTest, TypedGettersReadTheTextLikeTheSettingsStoreWroteIt) {
    struct Case {
        const char* text;
        bool boolean;
        int32_t integer;
        int64_t longValue;
    };
    // Numbers skip leading spaces, take a sign and stop at the first character that is no digit,
    // so "  -0042abc" gives -42. Values out of range stop at the limit: 1700000000000 reads as
    // 2147483647 in 32 bits. "YES" and "true" are true as booleans yet 0 as numbers.
    const Case cases[] = {
        {"1", true, 1, 1},
        {"0", false, 0, 0},
        {"NO", false, 0, 0},
        {"YES", true, 0, 0},
        {"true", true, 0, 0},
        {"  -0042abc", true, -42, -42},
        {"+007", true, 7, 7},
        {"000", false, 0, 0},
        {"1700000000000", true, 2147483647, 1700000000000},
        {"-99999999999999999999", true, -2147483647 - 1, INT64_MIN},
        {"x1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings.setVaue(c.text, "k");
        // The default passed is the opposite of the expected answer, and 99 below is no expected
        // number, so a getter that fell back to its default would fail the check.
        EXPECT_EQ(settings.getBoolValue("k", !c.boolean), c.boolean);
        EXPECT_EQ(settings.getIntegerValue("k", 99), c.integer);
        EXPECT_EQ(settings.getLongValue("k", 99), c.longValue);
    }
}

TEST_F(HVSettingsDatabaseTest, AFailedWriteThrowsTheNamedExceptionAndKeepsTheOldValue) {
    settings.setVaue("old", "k");
    // Makes each later insert into the table fail inside SQLite, which is how the test reaches the
    // store's error path. The old value has to be written before this.
    queue->updateDatabase([](SQLiteDatabase& db) {
        EXPECT_TRUE(db.executeUpdate(
            "create trigger refuse before insert on halvo_settings begin select raise(abort, 'refused'); end"));
    });
    try {
        settings.setVaue("new", "k");
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVSettingDatabase exception");
        EXPECT_EQ(e.reason(), "setvalue new, key:k");
    }
    EXPECT_EQ(settings.getValue("k"), "old");
}

}  // namespace
}  // namespace quenta
