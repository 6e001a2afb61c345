#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Foundation/Base64.h"
#include "tests/support/TestEnvironment.h"
#include "tools/local-service/ContactDesk.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/MessageDesk.h"
#include "tools/local-service/OrganisationDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
namespace {

struct CliRun {
    int exitCode = -1;
    std::string output;
};

// quenta-cli against a local service started by the test, on the test's main loop.
class QuentaCliTest : public test::ManualClockTest {
protected:
    QuentaCliTest() {
        service.start();
        desk.addAccount("13700000001", "right");
    }

    CliRun signIn(const std::string& password) {
        return run("signin --server 127.0.0.1:" + std::to_string(service.port()) +
                   " --mobile 13700000001 --password " + password + " --seconds 1", "cli-" + password);
    }

    // Runs quenta-cli with the arguments and a data folder of its own under the test's (the
    // program keeps the password digest there); `environment` goes before the command.
    CliRun run(const std::string& arguments, const std::string& folder, const std::string& environment = "") {
        Running running(command(arguments, folder, environment));
        return finish(running);
    }

    // A quenta-cli run as a child process, read to its end on a thread of its own; each line read
    // wakes the test's main loop.
    struct Running {
        explicit Running(const std::string& command) {
            int fds[2];
            if (pipe(fds) != 0) return;
            const std::string script = "exec " + command;  // made before the fork: the child only executes
            pid = fork();
            if (pid == 0) {
                dup2(fds[1], STDOUT_FILENO);
                close(fds[0]);
                close(fds[1]);
                execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            close(fds[1]);
            child = std::thread([this, fd = fds[0]] {
                if (FILE* pipe = fdopen(fd, "r")) {
                    char buffer[512];
                    while (fgets(buffer, sizeof buffer, pipe)) {
                        {
                            std::lock_guard lock(mutex);
                            result.output += buffer;
                        }
                        RunLoop::main().post([] {});
                    }
                    std::fclose(pipe);
                }
                int status = 0;
                if (pid > 0 && waitpid(pid, &status, 0) == pid) result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                done = true;
                RunLoop::main().post([] {});
            });
        }
        ~Running() {
            if (child.joinable()) child.join();
        }
        std::string output() {
            std::lock_guard lock(mutex);
            return result.output;
        }
        // Asks the program to stop, as a Ctrl-C does.
        void interrupt() const { kill(pid, SIGINT); }
        pid_t pid = -1;
        std::mutex mutex;
        CliRun result;
        std::atomic<bool> done{false};
        std::thread child;
    };
    std::string command(const std::string& arguments, const std::string& folder, const std::string& environment = "") {
        return "env " + environment + " QUENTA_HOME='" + (home() / folder).string() + "' " + std::string(QUENTA_CLI_PATH) +
               " " + arguments + " 2>&1 </dev/null";
    }
    // Runs the main loop (the service's) until the run ended.
    CliRun finish(Running& running) {
        const bool finished = loop().runUntil([&] { return running.done.load(); });
        running.child.join();
        EXPECT_TRUE(finished);
        return running.result;
    }

    service::LocalService service;
    service::SessionDesk desk{service};
    service::GroupDesk groups{service, desk};
    service::MessageDesk messages{service, desk, groups};
    service::ContactDesk contacts{service, desk};
    service::OrganisationDesk organisations{service, desk};
};

TEST_F(QuentaCliTest, SignsInPrintsTheStatusLinesSignsOutAndExitsZero) {
    const CliRun run = signIn("right");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("status 1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("status 2 "), std::string::npos) << run.output;
    EXPECT_LT(run.output.find("status 1 "), run.output.find("status 2 "));
    EXPECT_NE(run.output.find("sign-in reply 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("signed out"), std::string::npos) << run.output;
    ASSERT_EQ(desk.sessions().size(), 1u);
    EXPECT_TRUE(desk.sessions()[0].signedOut);
}

TEST_F(QuentaCliTest, AWrongPasswordExitsNonZeroWithTheServiceText) {
    const CliRun run = signIn("wrong");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(service::SessionDesk::kBadTokenText), std::string::npos) << run.output;
    EXPECT_TRUE(desk.sessions().empty());
}

TEST_F(QuentaCliTest, SyncPrintsWhatTheStoreHoldsAndASecondRunStoresNothingTwice) {
    groups.createGroup("13700000001", "team", {{{"loginName", "13700000002"}}, {{"loginName", "13700000003"}}});
    groups.createGroup("13700000009", "lunch", {{{"loginName", "13700000001"}}});
    groups.createGroup("13700000009", "not mine", {});
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001 --seconds 20";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The password from the environment, not the command line.
        const CliRun result = run(sync, "cli-sync", "QUENTA_PASSWORD=right");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("\ngroups 2\ngroup members 5\nconferences 0\n"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("signed out"), std::string::npos) << result.output;
    }
}

// A backlog of several pages: the counts are printed once the last page is stored.
TEST_F(QuentaCliTest, SyncPrintsItsCountsOnceEveryPageOfABacklogIsStored) {
    desk.addAccount("13700000002", "right");
    messages.setSyncPageSize(10);
    for (int i = 0; i < 35; ++i) {
        const auto answer = messages.send("13700000002", {{"messageType", 1},
                                                          {"dialogId", "13700000001"},
                                                          {"message", Base64::encode(std::string_view("offline"))},
                                                          {"contentType", 0}});
        ASSERT_TRUE(answer.contains("userMessageId")) << answer;
    }
    const CliRun result = run("sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001",
                              "cli-backlog", "QUENTA_PASSWORD=right");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("\nmessages 35\n"), std::string::npos) << result.output;
}

// A synchronisation step that fails ends its wait like one that is done: sync goes on to the
// contacts, prints what the store then holds and exits 0. Its deadline of an hour outlasts any
// test's time-out, so a wait that only its deadline ends fails the test.
TEST_F(QuentaCliTest, SyncGoesOnWhenTheServiceRefusesAStepLongBeforeItsDeadline) {
    desk.addAccount("13700000002", "right");
    groups.createGroup("13700000001", "team", {});
    const auto sent = messages.send("13700000002", {{"messageType", 1},
                                                    {"dialogId", "13700000001"},
                                                    {"message", Base64::encode(std::string_view("offline"))},
                                                    {"contentType", 0}});
    ASSERT_TRUE(sent.contains("userMessageId")) << sent;
    organisations.generate("13700000001", {1, 3, 10, 1});
    constexpr uint32_t kSyncGroups = 4106;
    constexpr uint32_t kDirectoryStatus = 14102;
    constexpr uint32_t kSyncContacts = 4101;
    const struct {
        const char* what;
        uint32_t command;
        service::CommandHandler failure;
        const char* printed;
    } cases[] = {
        {"groups refused", kSyncGroups, service::Script::answerState(1, "refused"),
         "\ngroups 0\ngroup members 0\nconferences 0\nmessages 1\norganisation members 11\ncontacts 0\n"},
        {"groups answered without an object", kSyncGroups, service::Script::answer(nlohmann::json::array()),
         "\ngroups 0\ngroup members 0\nconferences 0\nmessages 1\norganisation members 11\ncontacts 0\n"},
        {"messages refused", service::MessageDesk::kSyncMessages, service::Script::answerState(1, "refused"),
         "\ngroups 1\ngroup members 1\nconferences 0\nmessages 0\norganisation members 11\ncontacts 0\n"},
        {"directory refused", kDirectoryStatus, service::Script::answerState(1, "refused"),
         "\ngroups 1\ngroup members 1\nconferences 0\nmessages 1\norganisation members 0\ncontacts 0\n"},
        {"contacts refused", kSyncContacts, service::Script::answerState(1, "refused"),
         "\ngroups 1\ngroup members 1\nconferences 0\nmessages 1\norganisation members 11\ncontacts 0\n"},
    };
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001 --seconds 3600";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const service::CommandHandler served = service.handlerOf(c.command);
        service.on(c.command, c.failure);
        const CliRun result = run(sync, "cli-failed-" + std::to_string(&c - cases), "QUENTA_PASSWORD=right");
        service.on(c.command, served);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.printed), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("signed out"), std::string::npos) << result.output;
    }
}

TEST_F(QuentaCliTest, SendPrintsTheServerIdAndAListenerPrintsEachMessageAsItIsStored) {
    desk.addAccount("13700000002", "right");
    const int64_t group = groups.createGroup("13700000001", "team", {{{"loginName", "13700000002"}}});
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port()) + " --password right";
    // Listens until told to stop, however long the sends take.
    Running listener(command("listen" + server + " --mobile 13700000002 --seconds 300", "cli-listen"));
    ASSERT_TRUE(loop().runUntil([&] { return listener.output().find("status 2 ") != std::string::npos; }));
    const std::string picture = (home() / "photo.png").string();
    std::FILE* file = std::fopen(picture.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("\x89PNG picture", file);
    std::fclose(file);
    const std::string sends[] = {"--to 13700000002 --text hello", "--to 13700000002 --file " + picture,
                                 "--group " + std::to_string(group) + " --text everyone"};
    for (const auto& what : sends) {
        const CliRun sent = run("send" + server + " --mobile 13700000001 " + what, "cli-send");
        EXPECT_EQ(sent.exitCode, 0) << sent.output;
        const auto kept = messages.keptFor("13700000002");
        ASSERT_FALSE(kept.empty());
        EXPECT_NE(sent.output.find("\nsent " + std::to_string(kept.back()["id"].get<int64_t>()) + "\n"), std::string::npos)
            << sent.output;
    }
    const std::string lines[] = {"13700000001\t13700000001\thello\n", "13700000001\t13700000001\t[photo.png]\n",
                                 "Qun-" + std::to_string(group) + "\t13700000001\teveryone\n"};
    const auto printedAll = [&] {
        const std::string output = listener.output();
        return std::all_of(std::begin(lines), std::end(lines), [&](const auto& line) { return output.find(line) != std::string::npos; });
    };
    EXPECT_TRUE(loop().runUntil(printedAll)) << listener.output();
    listener.interrupt();
    const CliRun listened = finish(listener);
    EXPECT_EQ(listened.exitCode, 0) << listened.output;
    EXPECT_NE(listened.output.find("signed out"), std::string::npos) << listened.output;

    // A group the sender is not in refuses the message: the text, and a non-zero exit.
    const int64_t other = groups.createGroup("13700000009", "closed", {});
    const CliRun refused = run("send" + server + " --mobile 13700000001 --group " + std::to_string(other) + " --text no",
                               "cli-send");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find(service::MessageDesk::kNotMemberText), std::string::npos) << refused.output;
    // The offline listener gets what it missed at its next sync.
    run("send" + server + " --mobile 13700000001 --to 13700000002 --text later", "cli-send");
    const CliRun synced = run("sync" + server + " --mobile 13700000002", "cli-listen");
    EXPECT_NE(synced.output.find("\nmessages 4\n"), std::string::npos) << synced.output;
}

TEST_F(QuentaCliTest, SyncDownloadsTheDirectoryAndOrgSearchesTheStoredOneWithoutSigningIn) {
    organisations.generate("13700000001", {2, 20, 300, 5});
    const CliRun sync = run("sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001",
                            "cli-org", "QUENTA_PASSWORD=right");
    EXPECT_EQ(sync.exitCode, 0) << sync.output;
    EXPECT_NE(sync.output.find("\norganisation members 302\n"), std::string::npos) << sync.output;
    const size_t sessions = desk.sessions().size();

    const CliRun search = run("org --mobile 13700000001 --search 本人", "cli-org");
    EXPECT_EQ(search.exitCode, 0) << search.output;
    EXPECT_EQ(search.output.rfind("本人\t13700000001\t组织", 0), 0u) << search.output;
    EXPECT_EQ(std::count(search.output.begin(), search.output.end(), '\n'), 2) << search.output;
    EXPECT_EQ(desk.sessions().size(), sessions);
    EXPECT_EQ(run("org --mobile 13700000002 --search 1", "cli-org").exitCode, 2);
}

TEST_F(QuentaCliTest, CommandLinesThatCannotRunExitNonZeroWithTheReason) {
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port());
    const struct {
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"sync" + server + " --mobile 13700000001 --password wrong", service::SessionDesk::kBadTokenText},
        {"sync" + server + " --password right", "--mobile"},
        {"sync --server nowhere --mobile 13700000001 --password right", "HOST:PORT"},
        {"sync" + server + " --mobile 13700000001 --password right --seconds -3", "--seconds"},
        {"sync" + server + " --mobile 13700000001", "no password"},
        {"dance", "subcommand"},
        {"send" + server + " --mobile 13700000001 --password right --to 13700000002", "--text or --file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun result = run(c.arguments, "cli-refused");
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    }
    EXPECT_EQ(run("sync --help", "cli-help").exitCode, 0);
}

TEST_F(QuentaCliTest, SyncImportsThePhoneBookOfTheDataFolderAndImportContactsAVCardFile) {
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001";
    auto card = [](const std::string& name, const std::string& mobile) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nTEL;TYPE=CELL:" + mobile + "\r\nEND:VCARD\r\n";
    };
    std::filesystem::create_directories(home() / "cli-book");
    std::ofstream(home() / "cli-book" / "addressbook.vcf") << card("Ann", "13700000002") << card("Bo", "13700000003");
    contacts.addRegisteredMobile("13700000002");

    const CliRun synced = run("sync" + server + " --password right --seconds 20", "cli-book");
    EXPECT_EQ(synced.exitCode, 0) << synced.output;
    EXPECT_NE(synced.output.find("\ncontacts 2\n"), std::string::npos) << synced.output;
    EXPECT_EQ(contacts.contactsOf("13700000001").size(), 1u);  // the registered one went up

    const auto file = home() / "export.vcf";
    std::ofstream(file) << card("Cy", "13700000004") << "BEGIN:VCARD\r\nFN:cut off\r\n";
    const CliRun imported = run("import-contacts --file " + file.string() + server + " --password right --seconds 20", "cli-book");
    EXPECT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_NE(imported.output.find("line 6: no END:VCARD"), std::string::npos) << imported.output;
    EXPECT_NE(imported.output.find("\ncontacts 3\n"), std::string::npos) << imported.output;

    const CliRun missing = run("import-contacts --file " + (home() / "none.vcf").string() + server + " --password right", "cli-book");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

// quenta-cli ends cleanly whenever it is stopped in a busy run: signed in, pushed messages
// flooding in, the directory downloading and being exported. Each of 50 runs (a fresh data folder
// each, so each downloads and exports the directory) is stopped a little later than the one
// before; each signs out and exits 0 with no crash and no sanitizer report.
TEST_F(QuentaCliTest, StoppedDuringAPushFloodAndADirectoryExportItEndsCleanlyEveryTime) {
    desk.addAccount("13700000002", "right");
    organisations.generate("13700000001", {1, 20, 600, 9});
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) + " --password right --mobile 13700000001 --seconds 60";
    const auto pushed = [](int number) {
        return nlohmann::json{{"messageType", 1},
                              {"dialogId", "13700000001"},
                              {"message", Base64::encode(std::string_view("flood " + std::to_string(number)))},
                              {"contentType", 0}};
    };
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        Running running(command(sync, "cli-exit-" + std::to_string(round)));
        EXPECT_TRUE(loop().runUntil([&] { return running.output().find("status 2 ") != std::string::npos || running.done; }));
        const size_t before = service.receivedCount();
        for (int number = 0; number < 30; ++number) messages.send("13700000002", pushed(number));
        loop().runUntil([&] { return service.receivedCount() >= before + static_cast<size_t>(round % 10) || running.done; });
        running.interrupt();
        const CliRun ended = finish(running);
        EXPECT_EQ(ended.exitCode, 0) << ended.output;
        for (const char* fault : {"Sanitizer", "runtime error", "pure virtual", "terminate called"}) {
            EXPECT_EQ(ended.output.find(fault), std::string::npos) << ended.output;
        }
    }
}

}  // namespace
}  // namespace quenta
