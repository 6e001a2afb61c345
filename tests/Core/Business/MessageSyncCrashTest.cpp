#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {
namespace {

constexpr const char* kMobile = "13900000001";
constexpr const char* kSender = "13900000002";
constexpr int64_t kSyncTime = 424242;

// The signed-in user's settings and main file in the test's data folder.
void openUserFile() {
    HVSettings::reset();
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber(kMobile);
    HVDatabaseManager::resetInstance();
}

HVUserMessageBuzManager::SyncCommands messages(int64_t count) {
    HVUserMessageBuzManager::SyncCommands commands;
    for (int64_t id = 1; id <= count; ++id) {
        auto command = std::make_shared<HVPTModelSyncUserMsgCmd>();
        command->userMsg->messageType = 1;
        command->userMsg->address = kSender;
        command->userMsg->serverID = id;
        command->userMsg->date = 1000 + id;
        commands.push_back(command);
    }
    return commands;
}

// A client killed (SIGKILL) while it applies a message synchronisation: in a forked child the
// three messages and the new synchronisation time are written, and the child is killed either
// before that transaction commits or just after. The user's file then holds both or neither.
class MessageSyncCrashTest : public ManualClockTest {
protected:
    ~MessageSyncCrashTest() override {
        HVDatabaseManager::resetInstance();
        HVSettings::setPrivateSettingsStorage(nullptr);
        HVDatabaseManager::setLoginMobileSource({});
    }

    // Forks a child that applies the synchronisation and, at the point chosen, tells the parent
    // through a pipe and waits to be killed.
    void killChild(bool afterCommit) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::alarm(30);  // never outlives a parent that stopped waiting
            const auto signalAndWait = [&] {
                const char byte = 1;
                if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
                for (;;) ::pause();
            };
            openUserFile();
            if (afterCommit) {
                if (!HVUserMessageBuzManager().processSyncUserMessages(messages(3), kSyncTime)) ::_exit(2);
                signalAndWait();
            }
            // Inside an open transaction: the messages and the time are written, not yet committed.
            HVBuzTransaction::run([&] {
                if (!HVUserMessageBuzManager().processSyncUserMessages(messages(3), kSyncTime)) ::_exit(2);
                signalAndWait();
            });
            ::_exit(4);
        }
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        const bool signalled = ::poll(&wait, 1, 30000) == 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ASSERT_TRUE(signalled) << "the child did not reach the point of the kill";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
};

// ThreadSanitizer stops a forked child of a process that runs threads as soon as it starts one.
#if defined(__SANITIZE_THREAD__)
#define SKIP_WHEN_THREADS_RUN()                                                                       \
    if (std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}) > 1) {               \
        GTEST_SKIP() << "forked after other tests started threads";                                   \
    }
#else
#define SKIP_WHEN_THREADS_RUN()
#endif

TEST_F(MessageSyncCrashTest, AKilledClientKeepsTheMessagesAndTheSyncTimeTogetherOrNeither) {
    SKIP_WHEN_THREADS_RUN();
    for (const bool afterCommit : {false, true}) {
        SCOPED_TRACE(afterCommit ? "killed after the commit" : "killed before the commit");
        killChild(afterCommit);
        openUserFile();
        const auto stored = HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getHistory({}, kSender);
        const std::string time = HVSettings::getInstance()->getPrivateSettings("syncMsgTime");
        EXPECT_EQ(stored.size(), afterCommit ? 3u : 0u);
        EXPECT_EQ(time, afterCommit ? std::to_string(kSyncTime) : "");
        HVDatabaseManager::resetInstance();
    }
}

// A client killed in the middle of a catch-up of 1,200 messages, once its first transaction is kept:
// the next synchronisation asks from the old time, gets the same messages, and stores each once.
TEST_F(MessageSyncCrashTest, ACatchUpKilledMidwayStoresNoMessageTwiceAtTheNextSynchronisation) {
    SKIP_WHEN_THREADS_RUN();
    const auto commands = messages(1200);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::alarm(30);
        openUserFile();
        CatchUpTextBounds bounds;
        HVUserMessageBuzManager().processSyncUserMessages(
                [&](const HVUserMessageBuzManager::SyncCommandSink& store) -> std::optional<int64_t> {
                    for (const auto& command : commands) {
                        if (!store(*command)) ::_exit(2);
                        if (command->userMsg->serverID == 600) {  // past the first transaction
                            const char byte = 1;
                            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
                            for (;;) ::pause();
                        }
                    }
                    return kSyncTime;
                },
                bounds);
        ::_exit(4);
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool signalled = ::poll(&wait, 1, 30000) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ASSERT_TRUE(signalled) << "the child did not reach the middle of the catch-up";

    openUserFile();
    const auto storedIds = [] {
        std::vector<int64_t> ids;
        HVDatabaseManager::getInstance()->innerDatabase()->queryInDatabase([&](SQLiteDatabase& db) {
            auto rows = db.executeQuery("select server_id from message_personal order by id");
            while (rows.next()) ids.push_back(rows.longForColumn(0));
        });
        return ids;
    };
    const size_t kept = storedIds().size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 600u);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), "");
    ASSERT_TRUE(HVUserMessageBuzManager().processSyncUserMessages(commands, kSyncTime));
    std::vector<int64_t> expected;
    for (int64_t id = 1; id <= 1200; ++id) expected.push_back(id);
    EXPECT_EQ(storedIds(), expected);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), std::to_string(kSyncTime));
}

}  // namespace
}  // namespace quenta::test
