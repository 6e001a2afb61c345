#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Stores of the user's folder opened through the helper, damaged in the ways a disk, a crash or
// another program damages them, and healthy ones that are only out of reach for a moment.
class HVDbHelperDamagedFileTest : public test::ManualClockTest {
protected:
    std::filesystem::path file() const { return home() / "Halvo18.db"; }
    // Where the manual clock's time (2026-11-30 00:53:20 UTC) puts the damaged file.
    std::filesystem::path kept(const std::string& number = "") const {
        return home() / ("Halvo18.damaged-20261130-005320" + number + ".db");
    }

    // A healthy store of several hundred pages, its log folded into the file.
    std::string healthyBytes() {
        {
            HVDbHelper helper("Halvo18.db", HVDbSchema::kVersion, home());
            const auto queue = helper.getDataBase();
            EXPECT_TRUE(queue);
            queue->inTransaction([](SQLiteDatabase& db, bool&) {
                for (int row = 0; row < 3000; ++row) {
                    db.executeUpdate("insert into halvo_settings (key, value) values (?, ?)", "key" + std::to_string(row),
                                     std::string(300, 'v'));
                }
            });
        }  // the last connection closes: the log is folded into the file
        return readBytes(file());
    }
};

TEST_F(HVDbHelperDamagedFileTest, ADamagedFileIsKeptAsideAndAFreshOneOpensInItsPlace) {
    const std::string healthy = healthyBytes();
    ASSERT_GT(healthy.size(), 100u * 4096);
    std::string pageOverwritten = healthy;
    pageOverwritten.replace(50 * 4096, 4096, 4096, '\xab');  // a page of the settings table
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", randomBytes(64 * 1024, 77)},
        {"cut in half", healthy.substr(0, healthy.size() / 2)},
        {"one page overwritten", pageOverwritten},
    };
    const std::string numbers[] = {"", "-2", "-3"};  // the same second: never a name taken twice
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].name);
        writeBytes(file(), cases[index].bytes);
        // A log that is no log: never read into the fresh file.
        writeBytes(home() / "Halvo18.db-wal", randomBytes(1000, 7));

        HVDbHelper helper("Halvo18.db", HVDbSchema::kVersion, home());
        const auto queue = helper.getDataBase();
        ASSERT_TRUE(queue);
        EXPECT_EQ(queue->dbVersion(), HVDbSchema::kVersion);
        int64_t rows = -1;
        queue->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet result = db.executeQuery("select count(*) from halvo_settings");
            if (result.next()) rows = result.longForColumn(0);
        });
        EXPECT_EQ(rows, 0) << "a fresh file";
        ASSERT_EQ(helper.setAsideAs(), kept(numbers[index]));
        EXPECT_EQ(readBytes(kept(numbers[index])), cases[index].bytes);
        helper.close();
    }
}

// A healthy file the helper cannot use now stays where and as it is: it may be another program's
// at this moment.
TEST_F(HVDbHelperDamagedFileTest, AFileThatIsOnlyLockedOrOutOfReachIsNeverSetAside) {
    SQLiteDatabase other(file());
    ASSERT_TRUE(other.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(other.executeUpdate("create table held (x)"));
    ASSERT_TRUE(other.beginTransaction());  // exclusive, in the default rollback-journal mode
    ASSERT_TRUE(other.executeUpdate("insert into held values (1)"));

    HVDbHelper locked("Halvo18.db", HVDbSchema::kVersion, home());
    EXPECT_FALSE(locked.getDataBase());
    EXPECT_FALSE(locked.setAsideAs());
    ASSERT_TRUE(other.commit());
    other.close();
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_FALSE(std::filesystem::exists(kept()));

    HVDbHelper missingFolder("Halvo18.db", HVDbSchema::kVersion, home() / "missing");
    EXPECT_FALSE(missingFolder.getDataBase());
    EXPECT_FALSE(missingFolder.setAsideAs());
    EXPECT_FALSE(std::filesystem::exists(home() / "missing"));

    HVDbHelper healthy("Halvo18.db", HVDbSchema::kVersion, home());
    EXPECT_TRUE(healthy.getDataBase());
    EXPECT_FALSE(healthy.setAsideAs());
    EXPECT_FALSE(std::filesystem::exists(kept()));
}

}  // namespace
}  // namespace quenta
