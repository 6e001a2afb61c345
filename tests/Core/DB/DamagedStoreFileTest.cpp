#include "Core/DB/DamagedStoreFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

class DamagedStoreFileTest : public test::ManualClockTest {
protected:
    // The file and the journal files another program still holds open, each with bytes of its own.
    void makeStore() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::ofstream(withSuffix(store, suffix)) << "bytes of " << suffix;
    }
    const std::filesystem::path store = home() / "HalvoOrg.db";
};

// Set aside twice in one second (the manual clock's 2026-11-30 00:53:20 UTC): neither keeps the
// other's name, and each journal file keeps its bytes beside its own file.
TEST_F(DamagedStoreFileTest, TheFileAndItsJournalsMoveTogetherUnderANameNotTakenBefore) {
    for (const std::string number : {"", "-2"}) {
        SCOPED_TRACE(number);
        makeStore();
        std::error_code error;
        const std::filesystem::path kept = DamagedStoreFile::setAside(store, error);
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(kept, home() / ("HalvoOrg.damaged-20261130-005320" + number + ".db"));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_FALSE(std::filesystem::exists(withSuffix(store, suffix))) << suffix;
            EXPECT_EQ(readBytes(withSuffix(kept, suffix)), std::string("bytes of ") + suffix);
        }
    }
}

TEST_F(DamagedStoreFileTest, AFileThatCannotBeMovedIsNamedWithTheSystemsReason) {
    std::error_code error;
    EXPECT_TRUE(DamagedStoreFile::setAside(home() / "missing.db", error).empty());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
}

}  // namespace
}  // namespace quenta
