/*
 * Clears the umask, then drives a sign-in, a synchronisation, a send and a picture write through
 * the messaging fixture, and finally walks the home folder collecting each path whose mode is not
 * 700 for a folder or 600 for a file. With no umask to narrow them, the modes found are those the
 * running code asked for. The walk comes after the background work has settled, so files written
 * late are checked too.
 */
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

namespace fs = std::filesystem;

// The process's umask set to let everyone read and write, as the test's own.
class OpenUmask {
public:
    // umask returns the mask it replaces, so one call both clears it and keeps the old one for the
    // destructor.
    OpenUmask() : previous_(::umask(0)) {}
    ~OpenUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

class PrivateFilesTest : public MessagingFixture {
protected:
    // Being a member of the derived class, it is built after MessagingFixture's constructor has
    // run and restores the mask before that fixture's destructor.
    OpenUmask umask_;
};

TEST_F(PrivateFilesTest, EverythingUnderTheDataFolderIsItsOwnersOnlyAfterASignInASynchronisationASendAndADownload) {
    // Folders that existed open to everyone are tightened when they are opened.
    fs::create_directories(home() / "Documents" / kMobile);
    for (const auto& folder : {home(), home() / "Documents", home() / "Documents" / kMobile}) {
        fs::permissions(folder, fs::perms::all);
    }
    // Needed after the folders were opened up: an instance already holding open files would not
    // pass through the opening step again.
    HVDatabaseManager::resetInstance();  // the user's files are opened again
    messages.send(kPeer, peerMessage("kept while offline"));
    signIn();
    waitFor([&] { return storedWith(kPeer).size() == 1; }, "the synchronised message");
    const auto sent = send(kPeer, "hello");
    waitFor([&] { return stored(sent)->state == 0; }, "the answer of the send");
    const Bytes picture = {0x89, 'P', 'N', 'G', 1, 2, 3};
    ASSERT_TRUE(CoreUtils::writeToFileWithMsgImgData(picture, "downloaded"));
    UserDefaults::standard().setBool("sound_enable", true);
    settleBackgroundWork();

    std::vector<std::string> open;
    size_t files = 0;
    const auto check = [&](const fs::path& path, bool folder) {
        // Keeps the nine permission bits only; at most three octal digits, such as 755, fit the
        // buffer.
        const auto mode = static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all);
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o", mode);
        if (mode != (folder ? 0700u : 0600u)) open.push_back(path.string() + " " + octal);
    };
    // The recursive iterator yields what lies below home, not home itself.
    check(home(), true);
    for (const auto& entry : fs::recursive_directory_iterator(home())) {
        check(entry.path(), entry.is_directory());
        files += entry.is_regular_file() ? 1 : 0;
    }
    // Keeps the test from passing on a nearly empty folder.
    EXPECT_GE(files, 4u);  // the databases, the picture and its copies, the defaults
    EXPECT_TRUE(open.empty()) << [&] {
        std::string all;
        for (const auto& line : open) all += line + "\n";
        return all;
    }();
}

}  // namespace
}  // namespace quenta::test
