/*
 * Checks that a file is replaced in one step: a reader finds the old contents or the new ones, and
 * no temporary file stays in the folder. The tests work in a temporary folder of their own and
 * look at the results from outside, through the file's bytes, its mode bits and the sorted names
 * in the folder. Later tests cover failing writes, two threads writing one path, and the clearing
 * of temporary files whose writer has ended.
 */
#include "Platform/Foundation/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/Platform/Foundation/EndedProcess.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Returns the permission bits alone, without the file type. A file that cannot be read by stat
// gives 0, which matches neither mode expected below.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const fs::path file = folder.path() / "new folder" / "settings.json";
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("{\"a\": 1}")));  // the folder is made
    // The second text is shorter than the first, 2 bytes after 8, so writing over the old file
    // without cutting it would leave a tail behind.
    ASSERT_TRUE(AtomicFile::write(file, toBytes("{}")));
    EXPECT_EQ(readText(file), "{}");
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"settings.json"});
    // Empty contents are a valid write: the file stays and becomes empty.
    ASSERT_TRUE(AtomicFile::write(file, std::string_view()));
    EXPECT_EQ(readText(file), "");
}

TEST_F(AtomicFileTest, AnOwnerOnlyFileIsMode0600AndASharedOneFollowsTheUmask) {
    const fs::path plain = folder.path() / "plain";
    // A stream creates its file with the default mode less the umask. Comparing with it lets the
    // test pass under whatever umask it is run with.
    std::ofstream(plain) << "x";
    const fs::path shared = folder.path() / "shared";
    const fs::path secret = folder.path() / "secret";
    ASSERT_TRUE(AtomicFile::write(shared, std::string_view("x")));
    ASSERT_TRUE(AtomicFile::write(secret, std::string_view("x"), {.ownerOnly = true}));
    EXPECT_EQ(modeOf(shared), modeOf(plain));
    EXPECT_EQ(modeOf(secret), 0600u);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileSaysWhyAndLeavesNothingBehind) {
    const fs::path aFile = folder.path() / "file";
    std::ofstream(aFile) << "old";
    const fs::path aFolder = folder.path() / "folder";
    fs::create_directory(aFolder);
    struct Case {
        const char* name;
        fs::path path;
        const char* says;
    };
    // The three paths fail at different stages, and the text expected in the description tells the
    // stages apart. A folder cannot be replaced by a file, a regular file cannot hold a temporary
    // file, and an empty path has no name to write to.
    for (const auto& [name, path, says] : {
             Case{"the target is a folder", aFolder, "cannot replace"},
             Case{"the folder is a file", aFile / "inner", "cannot create a file beside"},
             Case{"no file name", fs::path(), "no file name"},
         }) {
        Error error;
        EXPECT_FALSE(AtomicFile::write(path, std::string_view("new"), {}, &error)) << name;
        EXPECT_EQ(error.domain, "AtomicFile") << name;
        EXPECT_NE(error.description.find(says), std::string::npos) << name << ": " << error.description;
        // The code must be set in the empty path's case as well, where the path itself is the
        // problem.
        EXPECT_NE(error.code, 0) << name;
    }
    EXPECT_EQ(readText(aFile), "old");
    // Nothing beyond the two entries made above may be left, so a temporary file created before
    // the failure has to be gone again.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"file", "folder"}));
    EXPECT_TRUE(fs::is_empty(aFolder));
}

TEST_F(AtomicFileTest, WritersOfOnePathAtOnceLeaveOneWholeVersion) {
    const fs::path file = folder.path() / "shared.json";
    // The two versions differ in both letter and length, so a mixture or a cut-off file equals
    // neither of them.
    const std::string first(4096, 'a');
    const std::string second(8192, 'b');
    std::vector<std::thread> writers;
    for (const std::string* contents : {&first, &second}) {
        writers.emplace_back([&file, contents] {
            for (int round = 0; round < 20; ++round) {
                // Both threads belong to one process, so the process id alone cannot keep their
                // temporary names apart. Skipping the flush keeps the 40 writes quick.
                EXPECT_TRUE(AtomicFile::write(file, *contents, {.flushToDisk = false}));
            }
        });
    }
    // Joining first makes sure the last replacement is done before the file is read.
    for (auto& writer : writers) writer.join();
    const std::string kept = readText(file);
    EXPECT_TRUE(kept == first || kept == second) << kept.size();
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"shared.json"});
}

TEST_F(AtomicFileTest, ANameAsLongAsAFolderTakesIsWrittenToo) {
    // The name has 254 characters, one below the 255 bytes that common Linux file systems allow. A
    // temporary name built by adding to the target's name would be too long.
    const fs::path file = folder.path() / (std::string(250, 'n') + ".pdf");
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("pdf")));
    EXPECT_EQ(readText(file), "pdf");
}

TEST_F(AtomicFileTest, TemporaryFilesOfKilledWritersAreRemovedAndThoseOfRunningOnesKept) {
    // The child has ended and been waited for, so its id no longer belongs to a running process
    // and its file counts as stale.
    const std::string killed = ".tmp-" + std::to_string(test::endedProcess()) + "-0";
    // The number after our own process id was not handed out by a write here, but the running
    // process is enough to keep the file.
    const std::string ours = ".tmp-" + std::to_string(::getpid()) + "-7";
    const std::string running = ".tmp-1-3";  // process 1 always runs
    for (const std::string& name : {killed, ours, running, std::string("kept.json"), std::string(".tmp-x")}) {
        std::ofstream(folder.path() / name) << "digest";
    }
    AtomicFile::removeStaleTemporaries(folder.path());
    // ".tmp-x" stays because it does not have the form of a temporary name, although it begins
    // like one.
    std::vector<std::string> left = {ours, running, ".tmp-x", "kept.json"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(namesIn(folder.path()), left);
    AtomicFile::removeStaleTemporaries(folder.path() / "missing");  // nothing to clear
}

TEST(AtomicFileNamesTest, KnowsItsOwnTemporaryFilesOnly) {
    for (const char* name : {".tmp-1234-0", ".tmp-1-22"}) EXPECT_TRUE(AtomicFile::isTemporary(name)) << name;
    // The full form is ".tmp-", digits, "-", digits, with nothing in front. The names here lack a
    // part, have an empty or non-numeric process id, or start with something else.
    for (const char* name : {"Info.plist.tmp", ".tmp-12", ".tmp-12-", ".tmp-x-1", ".tmp--1", "a.tmp-1-2", "plain"}) {
        EXPECT_FALSE(AtomicFile::isTemporary(name)) << name;
    }
}

}  // namespace
}  // namespace quenta
