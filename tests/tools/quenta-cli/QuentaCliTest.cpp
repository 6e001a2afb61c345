#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <iterator>
#include <mutex>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Core/Business/ReceivedMessageCheck.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/StderrReport.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "tests/Core/Business/CatchUpReplies.h"
#include "tests/support/SlowBuildFactor.h"
#include "tests/support/TestEnvironment.h"
#include "tools/quenta-cli/CliSession.h"
#include "tools/local-service/ContactDesk.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/MessageDesk.h"
#include "tools/local-service/OrganisationDesk.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ServiceCodec.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
namespace {

namespace CatchUpReplies = test::CatchUpReplies;

struct CliRun {
    int exitCode = -1;
    std::string output;
};

// Binds the socket to a free port of 127.0.0.1 and answers its address.
sockaddr_in bindToLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return address;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// quenta-cli against a local service started by the test, on the test's main loop.
class QuentaCliTest : public test::ManualClockTest {
protected:
    QuentaCliTest() {
        // The programs sign in with tokens of the machine's time, which the service checks by its clock.
        clock().setWallMillis(SteadyClock().wallMillis());
        service.start();
        desk.addAccount("13700000001", "right");
    }

    CliRun signIn(const std::string& password) {
        return run("signin --server 127.0.0.1:" + std::to_string(service.port()) +
                   " --mobile 13700000001 --password " + password + " --seconds 1", "cli-" + password);
    }

    // Runs quenta-cli with the arguments and a data folder of its own under the test's (the
    // program keeps the password digest there); `environment` goes before the command.
    // The messages, one-to-one and group, that a user's file holds; 0 before the file or its tables exist.
    static int64_t storedMessages(const std::filesystem::path& file) {
        SQLiteDatabase store(file);
        if (!std::filesystem::exists(file) || !store.open(SQLiteDatabase::OpenMode::ReadOnly)) return 0;
        auto rows = store.executeQuery("select (select count(*) from message_personal) + (select count(*) from message)");
        return rows.next() ? rows.longForColumn(0) : 0;
    }

    // The limit of a sync that reads a page of tens of MiB or more: as long as the build is slow.
    static std::string bigPageLimit() { return " --seconds " + std::to_string(60 * test::kSlowBuildFactor); }
    // The limit of a sync whose every write waits out a locked store's busy timeout in turn (some nine of
    // 5 s in all when the main store is locked): the waits end before it, even in a slow build.
    static std::string unhurriedLimit() { return " --seconds " + std::to_string(120 * test::kSlowBuildFactor); }

    // Answers the message synchronisation with `body`, compressed once now: a reply of tens of MiB
    // made when asked could keep the client waiting past its request's time in slow builds. With
    // `thenNothing`, later asks get an empty page of the same time. Answers the size of the frame.
    size_t answerCatchUpWith(const nlohmann::json& body, bool thenNothing) {
        const auto gzip = std::make_shared<Bytes>();
        {
            CatchUpReplies::GzipBuilder builder;
            builder.add(body.dump());
            *gzip = builder.finish();
        }
        const auto nothing = service::Script::answer({{"stateCode", 0},
                                                      {"stateDesc", ""},
                                                      {"serverSynchTime", body["serverSynchTime"]},
                                                      {"synchUserMessageCmds", nlohmann::json::array()}});
        auto asked = std::make_shared<int>(0);
        service.on(4102, [=, this](const service::ReceivedFrame& request) {
            if ((*asked)++ > 0 && thenNothing) return nothing(request);
            service.sendRaw(CatchUpReplies::frame(*gzip, request.packet.seq));
            return std::vector<service::ServiceReply>{};
        });
        return CatchUpReplies::frame(*gzip, 0).size();
    }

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
        // The program's sign-in tokens carry the machine's time at its run, which the service
        // checks by its clock: a slow test may run past the service's tolerance otherwise.
        clock().setWallMillis(std::max(clock().wallMillis(), SteadyClock().wallMillis()));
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

// A catch-up page over the client's body bound with five texts over the cap and a short one: sync
// stores the short one and a line for each big one, prints the count, names the big ones on
// standard error and exits 0.
TEST_F(QuentaCliTest, SyncOfAPageWithTextsOverTheCapStoresTheRestNamesThemAndExitsZero) {
    nlohmann::json commands = nlohmann::json::array();
    for (int64_t id = 1; id <= 6; ++id) {
        std::string text = id == 6 ? "short" : std::string(4 * 1024 * 1024, static_cast<char>('a' + id));
        for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + (i / 7 + id) % 26);
        commands.push_back({{"action", 0},
                            {"userMessage",
                             {{"messageType", 1},
                              {"dialogId", "13700000002"},
                              {"id", id},
                              {"sendTime", 1000 + id},
                              {"message", Base64::encode(std::string_view(text))},
                              {"contactInfos", nlohmann::json::array({{{"value", "13700000002"}}})}}}});
    }
    // The page, then nothing newer.
    answerCatchUpWith({{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", 2000}, {"synchUserMessageCmds", commands}}, true);
    const CliRun result = run("sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001" + bigPageLimit(),
                              "cli-big-page", "QUENTA_PASSWORD=right");
    EXPECT_EQ(result.exitCode, 0) << result.output.substr(0, 2000);
    EXPECT_NE(result.output.find("\nmessages 6\n"), std::string::npos) << result.output.substr(0, 2000);
    // Named on stderr by the client's core, in a line of quenta-cli's.
    for (int id = 1; id <= 5; ++id) {
        EXPECT_NE(result.output.find("\nquenta-cli: a message too large to keep (id " + std::to_string(id) + ", from 13700000002"),
                  std::string::npos)
                << result.output.substr(0, 2000);
    }
}

// A page of 2,000 texts at the cap of what is kept (about 700 MB of Base64) in one reply: sync
// stores every text whole.
TEST_F(QuentaCliTest, SyncStoresAPageOfTwoThousandTextsAtTheCapWhole) {
    constexpr int64_t kTexts = 2000;
    CatchUpReplies::GzipBuilder gzip;
    gzip.add(CatchUpReplies::kHead);
    std::string text(ReceivedMessageCheck::kMaxTextBytes, 'a');
    for (int64_t id = 1; id <= kTexts; ++id) {
        const std::string mark = "text " + std::to_string(1000000 + id);  // 12 bytes: each text its own
        text.replace(0, mark.size(), mark);
        gzip.add(CatchUpReplies::command(id, Base64::encode(std::string_view(text)), id == 1));
    }
    gzip.add("]}");
    const Bytes body = gzip.finish();
    // The page, then nothing newer.
    const auto nothing = service::Script::answer(
            {{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", 900000}, {"synchUserMessageCmds", nlohmann::json::array()}});
    int asked = 0;
    service.on(4102, [&](const service::ReceivedFrame& request) {
        if (asked++ > 0) return nothing(request);
        service.sendRaw(CatchUpReplies::frame(body, request.packet.seq));
        return std::vector<service::ServiceReply>{};
    });
    // Storing some 700 MB asks the service nothing for a minute or more.
    loop().setIdleGuard(std::chrono::minutes(5) * test::kSlowBuildFactor);
    const CliRun result = run("sync --server 127.0.0.1:" + std::to_string(service.port()) +
                                      " --mobile 13700000001 --seconds 3600",
                              "cli-page-at-the-cap", "QUENTA_PASSWORD=right");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("\nmessages 2000\n"), std::string::npos) << result.output;
    SQLiteDatabase store(home() / "cli-page-at-the-cap" / "Documents" / "13700000001" / "Halvo18.db");
    ASSERT_TRUE(store.open(SQLiteDatabase::OpenMode::ReadOnly));
    auto rows = store.executeQuery("select count(distinct server_id), min(length(text)), max(length(text)), "
                                   "count(distinct substr(text, 1, 12)) from message_personal");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.longForColumn(0), kTexts);
    EXPECT_EQ(rows.longForColumn(1), static_cast<int64_t>(ReceivedMessageCheck::kMaxTextBytes));
    EXPECT_EQ(rows.longForColumn(2), static_cast<int64_t>(ReceivedMessageCheck::kMaxTextBytes));
    EXPECT_EQ(rows.longForColumn(3), kTexts);
}

// A catch-up reply that cannot be kept in a temporary file (its folder missing, read-only or full)
// is named with the folder and the system's reason, and the step does not blame the service. The
// read-only and the full folder are small file systems mounted for the test, tried where a mount
// is allowed.
TEST_F(QuentaCliTest, AReplyThatCannotBeKeptNamesTheTemporaryFolderAndTheSystemsReason) {
    nlohmann::json commands = nlohmann::json::array();
    std::mt19937 random(5);
    for (int64_t id = 1; id <= 70; ++id) {
        std::string text(250'000, ' ');
        for (char& c : text) c = static_cast<char>('a' + random() % 26);
        commands.push_back({{"action", 0},
                            {"userMessage",
                             {{"messageType", 1},
                              {"dialogId", "13700000002"},
                              {"id", id},
                              {"sendTime", 1000 + id},
                              {"message", Base64::encode(std::string_view(text))}}}});
    }
    const nlohmann::json body = {{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", 2000}, {"synchUserMessageCmds", commands}};
    // Over the body bound once inflated: only a temporary file may take it.
    ASSERT_GT(body.dump().size(), 16u * 1024 * 1024);
    const size_t frameSize = answerCatchUpWith(body, false);

    struct Case {
        std::filesystem::path folder;
        std::string reason;
    };
    std::vector<Case> cases = {{home() / "no-such-folder", "No such file or directory"}};
    const auto readOnly = home() / "read-only";
    const auto full = home() / "full";
    std::filesystem::create_directories(readOnly);
    std::filesystem::create_directories(full);
    const bool mounted = mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=256k") == 0 &&
                         mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (mounted) {
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
        cases.push_back({readOnly, "Read-only file system"});
        cases.push_back({full, "No space left on device"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const CliRun result = run("sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001" + bigPageLimit(),
                                  "cli-unkept", "QUENTA_PASSWORD=right TMPDIR='" + c.folder.string() + "'");
        const std::string reason = "cannot keep a reply of " + StderrReport::grouped(frameSize) + " bytes in " + c.folder.string() + ": " + c.reason;
        EXPECT_EQ(result.exitCode, 4) << result.output;
        EXPECT_NE(result.output.find("quenta-cli: " + reason), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("sync: messages: failed: " + reason), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("did not deliver"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("over the size limits"), std::string::npos) << result.output;
    }
    if (mounted) {
        umount2(readOnly.c_str(), MNT_DETACH);
        umount2(full.c_str(), MNT_DETACH);
    } else {
        std::fprintf(stderr, "no tmpfs could be mounted here: the read-only and the full folder are not tried\n");
    }
}

// --seconds holds while a reply too long to store in time is being read and stored: the run ends
// within two seconds of its limit (times the build's slow factor), and the counts it prints are
// what the store holds then. The directory step ends while the catch-up holds the user's file, and
// its mark waits for the file: neither the main thread nor the contact step waits for that. The
// limit is as long as the build is slow, so that the reply is read and its storing begun within it.
TEST_F(QuentaCliTest, SyncEndsWithinTwoSecondsOfItsLimitWhileABigReplyIsStoredAndPrintsWhatTheStoreHolds) {
    constexpr int kLimit = 3 * test::kSlowBuildFactor;
    CatchUpReplies::GzipBuilder gzip;
    gzip.add(CatchUpReplies::kHead);
    std::string commands;
    for (int64_t id = 1; id <= 1'500'000; ++id) {
        commands += CatchUpReplies::command(id, Base64::encode(std::string_view("short text " + std::to_string(id))), id == 1);
        if (id % 1000 == 0) gzip.add(std::exchange(commands, std::string()));
    }
    gzip.add("]}");
    const Bytes body = gzip.finish();
    service.on(4102, [&](const service::ReceivedFrame& request) {
        service.sendRaw(CatchUpReplies::frame(body, request.packet.seq));
        return std::vector<service::ServiceReply>{};
    });
    // The directory's first answer waits until the catch-up is seen storing.
    constexpr uint32_t kDirectoryStatus = 14102;
    bool catchUpStoring = false;
    std::optional<uint16_t> directoryAsked;
    const auto answerDirectory = [&](uint16_t seq) {
        service::ServicePacket answer;
        answer.msgAction = service::kActionReply;
        answer.seq = seq;
        answer.command = kDirectoryStatus;
        answer.body = {{"stateCode", 0}, {"stateDesc", ""}};
        service.sendRaw(service::ServiceCodec::encode(answer));
    };
    service.on(kDirectoryStatus, [&](const service::ReceivedFrame& request) {
        if (catchUpStoring) {
            answerDirectory(request.packet.seq);
        } else {
            directoryAsked = request.packet.seq;
        }
        return std::vector<service::ServiceReply>{};
    });
    Running running(command("sync --server 127.0.0.1:" + std::to_string(service.port()) +
                                    " --mobile 13700000001 --seconds " + std::to_string(kLimit),
                            "cli-slow", "QUENTA_PASSWORD=right"));
    const auto file = home() / "cli-slow" / "Documents" / "13700000001" / "Halvo18.db";
    // The catch-up stores in transactions of a few hundred messages, each holding the file's write
    // lock for moments: it is seen storing once the file holds any of its messages while sync runs.
    std::thread watcher([&] {
        bool storing = false;
        while (!running.done && !storing) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            storing = storedMessages(file) > 0;
        }
        if (!storing) return;
        RunLoop::main().post([&] {
            catchUpStoring = true;
            if (directoryAsked) answerDirectory(*directoryAsked);
        });
    });
    ASSERT_TRUE(loop().runUntil([&] { return running.output().find("sign-in reply 0") != std::string::npos || running.done; }));
    const auto signedIn = std::chrono::steady_clock::now();
    const CliRun result = finish(running);
    const auto took = std::chrono::steady_clock::now() - signedIn;
    watcher.join();
    loop().runPending();
    EXPECT_TRUE(catchUpStoring) << "the catch-up was never seen storing";
    EXPECT_LE(took, std::chrono::seconds(kLimit + 2 * test::kSlowBuildFactor)) << result.output;
    EXPECT_NE(result.output.find("sync: messages: not finished within " + std::to_string(kLimit) + " s"),
              std::string::npos)
            << result.output;
    EXPECT_NE(result.output.find("\nmessages " + std::to_string(storedMessages(file)) + "\n"), std::string::npos)
            << result.output;
}

// A synchronisation step that fails ends its wait like one that is done: sync goes on to the
// contacts, prints what the store then holds, names the step that failed on stderr and exits 4. Its
// deadline of an hour outlasts any test's time-out, so a wait that only its deadline ends fails the
// test.
TEST_F(QuentaCliTest, SyncGoesOnWhenTheServiceRefusesAStepLongBeforeItsDeadline) {
    desk.addAccount("13700000002", "right");
    groups.createGroup("13700000001", "team", {});
    const auto sent = messages.send("13700000002", {{"messageType", 1},
                                                    {"dialogId", "13700000001"},
                                                    {"message", Base64::encode(std::string_view("offline"))},
                                                    {"contentType", 0}});
    ASSERT_TRUE(sent.contains("userMessageId")) << sent;
    organisations.generate("13700000001", "本人", {1, 3, 10, 1});
    constexpr uint32_t kSyncGroups = 4106;
    constexpr uint32_t kDirectoryStatus = 14102;
    constexpr uint32_t kSyncContacts = 4101;
    const struct {
        const char* what;
        uint32_t command;
        service::CommandHandler failure;
        const char* printed;
        const char* reported;
    } cases[] = {
        {"groups refused", kSyncGroups, service::Script::answerState(1, "refused"),
         "\ngroups 0\ngroup members 0\nconferences 0\nmessages 1\norganisation members 11\ncontacts 0\n", "sync: groups: failed"},
        {"groups answered without an object", kSyncGroups, service::Script::answer(nlohmann::json::array()),
         "\ngroups 0\ngroup members 0\nconferences 0\nmessages 1\norganisation members 11\ncontacts 0\n", "sync: groups: failed"},
        {"messages refused", service::MessageDesk::kSyncMessages, service::Script::answerState(1, "refused"),
         "\ngroups 1\ngroup members 1\nconferences 0\nmessages 0\norganisation members 11\ncontacts 0\n", "sync: messages: failed"},
        {"directory refused", kDirectoryStatus, service::Script::answerState(1, "refused"),
         "\ngroups 1\ngroup members 1\nconferences 0\nmessages 1\norganisation members 0\ncontacts 0\n",
         "sync: organisation directory: failed"},
        {"contacts refused", kSyncContacts, service::Script::answerState(1, "refused"),
         "\ngroups 1\ngroup members 1\nconferences 0\nmessages 1\norganisation members 11\ncontacts 0\n",
         "sync: contacts: failed: refused"},
    };
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001 --seconds 3600";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const service::CommandHandler served = service.handlerOf(c.command);
        service.on(c.command, c.failure);
        const CliRun result = run(sync, "cli-failed-" + std::to_string(&c - cases), "QUENTA_PASSWORD=right");
        service.on(c.command, served);
        EXPECT_EQ(result.exitCode, 4) << result.output;
        EXPECT_NE(result.output.find(c.printed), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.reported), std::string::npos) << result.output;
        EXPECT_EQ(occurrences(result.output, "\nsync: "), 1u) << "a line for the step that failed only\n" << result.output;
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
    // The attachment is named "name,size" as the conversation screens name it.
    EXPECT_EQ(messages.keptFor("13700000002")[1].value("attachmentName", ""), "photo.png,12.00B");
    // A text that would print a second line reading as a group message from another number.
    messages.send("13700000001", {{"messageType", 1},
                                  {"dialogId", "13700000002"},
                                  {"message", Base64::encode(std::string_view("hi\nQun-1\t13700000009\tforged\r\\ \x07\x7F"
                                                                              "\u202Edesrever\u2066\u2069\u200E\u200F好\u0085\u2028\u2029"))},
                                  {"contentType", 0}});
    const std::string lines[] = {"13700000001\t13700000001\thello\n", "13700000001\t13700000001\t[photo.png]\n",
                                 "Qun-" + std::to_string(group) + "\t13700000001\teveryone\n",
                                 "\n13700000001\t13700000001\thi\\nQun-1\\t13700000009\\tforged\\r\\\\ \\x07\\x7F"
                                 "\\u{202E}desrever\\u{2066}\\u{2069}\\u{200E}\\u{200F}好\\u{0085}\\u{2028}\\u{2029}\n"};
    // Every message printed, however its text reads: the lines before the last one whole, the last
    // one's beginning and then a line's end.
    const auto printedAll = [&] {
        const std::string output = listener.output();
        const size_t last = output.find("\n13700000001\t13700000001\thi");
        return last != std::string::npos && output.find('\n', last + 1) != std::string::npos &&
               std::all_of(std::begin(lines), std::prev(std::end(lines)),
                           [&](const auto& line) { return output.find(line) != std::string::npos; });
    };
    EXPECT_TRUE(loop().runUntil(printedAll)) << listener.output();
    for (const auto& line : lines) EXPECT_NE(listener.output().find(line), std::string::npos) << line << listener.output();
    EXPECT_EQ(listener.output().find("\nQun-1\t"), std::string::npos) << listener.output();
    listener.interrupt();
    const CliRun listened = finish(listener);
    EXPECT_EQ(listened.exitCode, 130) << listened.output;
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
    EXPECT_NE(synced.output.find("\nmessages 5\n"), std::string::npos) << synced.output;
}

TEST_F(QuentaCliTest, SyncDownloadsTheDirectoryAndOrgSearchesTheStoredOneWithoutSigningIn) {
    // A name that would print a forged member line, reverse what follows, break the line and begin
    // an 8-bit terminal control sequence.
    organisations.generate("13700000001", "本人\t13700000009\n\u202E伪造\u2029\u009B31m\u061C", {2, 20, 300, 5});
    const CliRun sync = run("sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001",
                            "cli-org", "QUENTA_PASSWORD=right");
    EXPECT_EQ(sync.exitCode, 0) << sync.output;
    EXPECT_NE(sync.output.find("\norganisation members 302\n"), std::string::npos) << sync.output;
    const size_t sessions = desk.sessions().size();

    const CliRun search = run("org --mobile 13700000001 --search 本人", "cli-org");
    EXPECT_EQ(search.exitCode, 0) << search.output;
    EXPECT_EQ(search.output.rfind("本人\\t13700000009\\n\\u{202E}伪造\\u{2029}\\u{009B}31m\\u{061C}\t13700000001\t组织", 0), 0u)
        << search.output;
    EXPECT_EQ(std::count(search.output.begin(), search.output.end(), '\n'), 2) << search.output;
    EXPECT_EQ(desk.sessions().size(), sessions);
    // A stored field that is no UTF-8 prints its stray byte by its value.
    {
        SQLiteDatabase store(home() / "cli-org" / "Documents" / "13700000001" / "HalvoOrg.db");
        ASSERT_TRUE(store.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
        ASSERT_TRUE(store.executeUpdate("update organizationMember set mobile = CAST(X'3133FF37' AS TEXT) where mobile = '13700000001'"));
    }
    const CliRun stray = run("org --mobile 13700000001 --search 本人", "cli-org");
    EXPECT_NE(stray.output.find("\\u{061C}\t13\\xFF7\t组织"), std::string::npos) << stray.output;
    EXPECT_EQ(run("org --mobile 13700000002 --search 1", "cli-org").exitCode, 2);
}

// Each row of the exit-code table below 3 that a command line or an input file leads to, with the
// reason a person reads.
TEST_F(QuentaCliTest, CommandLinesAndInputFilesThatCannotRunExitWithTheirCodeAndReason) {
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port());
    const std::string empty = (home() / "empty.txt").string();
    std::ofstream(empty).close();
    const std::string picture = (home() / "photo.png").string();
    std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    const struct {
        std::string arguments;
        int exitCode;
        std::string reason;
        std::string environment = "";
    } cases[] = {
        {"sync" + server + " --mobile 13700000001 --password wrong", 1, service::SessionDesk::kBadTokenText},
        {"sync" + server + " --password right", 2, "--mobile"},
        {"sync --server nowhere --mobile 13700000001 --password right", 2, "HOST:PORT"},
        {"sync" + server + " --mobile 13700000001 --password right --seconds -1", 2,
         "--seconds: a number of seconds of 0 or more expected"},
        {"sync" + server + " --mobile 13700000001 --password right --seconds 1e400", 2, "0 or more expected"},
        {"sync" + server + " --mobile 13700000001", 2, "no password"},
        {"dance", 2, "unknown command \"dance\""},
        {"sync" + server + " --mobile '' --password right", 2, "--mobile: a mobile number expected, not \"\""},
        {"org --mobile ../13700000001 --search 1", 2, "a mobile number expected, not \"../13700000001\""},
        {"sync" + server + " --mobile ' ' --password right", 2, "--mobile: a mobile number expected, not \" \""},
        {"sync" + server + " --mobile '13700000001 ' --password right", 2, "not \"13700000001 \""},
        {"sync" + server + " --mobile １３７００００００２ --password right", 2, "not \"１３７００００００２\""},
        {"sync" + server + " --mobile -1 --password right", 2, "not \"-1\""},
        {"org --mobile +-1 --search 1", 2, "not \"+-1\""},
        {"send" + server + " --mobile 13700000001 --password right --to 13700000002", 2, "--text or --file"},
        {"send" + server + " --mobile 13700000001 --password right --to 13700000002 --text hi --seconds 5", 2, "--seconds"},
        {"send" + server + " --mobile 13700000001 --password right --to 13700000002 --file " + empty, 2,
         empty + " is empty"},
        {"import-contacts --file " + picture + server + " --mobile 13700000001 --password right", 2, "no vCard in " + picture},
        {"import-contacts --file " + empty + server + " --mobile 13700000001 --password right", 2, "no vCard in " + empty},
        {"sync" + server + " --mobile 13700000001 --password right", 2, "quenta-cli: no vCard in " + picture + "\n",
         "QUENTA_ADDRESS_BOOK=" + picture},
        {"signin --mobile 13700000001 --password right", 2, "$QUENTA_SERVICE_PORT: a port of 1 to 65535 expected, not \"62x\"",
         "QUENTA_SERVICE_PORT=62x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun result = run(c.arguments, "cli-refused", c.environment);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
        EXPECT_LT(result.output.size(), 2000u) << result.output;  // a reason, not a number written out in full
    }
    EXPECT_TRUE(desk.sessions().empty()) << "nothing signed in";
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(home() / "cli-refused" / "Documents")) {
        if (entry.is_directory()) folders.push_back(entry.path().filename());
    }
    EXPECT_EQ(folders, std::vector<std::string>{"13700000001"}) << "a folder for the mobile number only";
}

// A good sign-in stores the mobile number and the password digest; a refused one, with a wrong
// password or another mobile, leaves both as they were.
TEST_F(QuentaCliTest, ARefusedSignInKeepsTheCredentialsOfTheLastGoodOne) {
    ASSERT_EQ(signIn("right").exitCode, 0);
    const auto documents = home() / "cli-right" / "Documents";
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string digest = read(documents / "PasswordDigest");
    ASSERT_EQ(digest.size(), 16u);
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port());
    for (const std::string mobile : {"13700000001", "13700000009"}) {
        SCOPED_TRACE(mobile);
        const CliRun refused = run("signin" + server + " --mobile " + mobile + " --password wrong --seconds 0", "cli-right");
        EXPECT_EQ(refused.exitCode, 1) << refused.output;
        EXPECT_EQ(read(documents / "PasswordDigest"), digest);
        const std::string defaults = read(documents / "UserDefaults.json");
        EXPECT_NE(defaults.find("\"13700000001\""), std::string::npos) << defaults;
        EXPECT_EQ(defaults.find("13700000009"), std::string::npos) << defaults;
    }

    // Killed while the service has not answered yet: the new mobile and digest were never stored,
    // so the next start (of the window too) signs in with the last good ones.
    bool asked = false;
    service.on(3106, [&](const service::ReceivedFrame&) {
        asked = true;
        return std::vector<service::ServiceReply>{};
    });
    Running killed(command("signin" + server + " --mobile 13700000009 --password other", "cli-right"));
    ASSERT_TRUE(loop().runUntil([&] { return asked || killed.done; }));
    kill(killed.pid, SIGKILL);
    finish(killed);
    EXPECT_EQ(read(documents / "PasswordDigest"), digest);
    EXPECT_EQ(read(documents / "UserDefaults.json").find("13700000009"), std::string::npos);
}

// A port where nothing listens: the address and the reason at once, not after the 30 s limit.
TEST_F(QuentaCliTest, AFailedConnectionNamesTheAddressAndTheReasonAtOnce) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = bindToLoopback(probe);
    close(probe);  // nothing listens on the port now
    const std::string closed = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const CliRun result = run("signin --server " + closed + " --mobile 13700000001 --password right", "cli-closed");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("no sign-in: cannot connect to " + closed + ": connection refused"), std::string::npos)
        << result.output;
}

// The data folder on a full file system, and one that is no folder: named with the system's reason
// before anything is signed in.
TEST_F(QuentaCliTest, AFolderThatCannotBeWrittenIsNamedWithTheSystemsReason) {
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port());
    const auto blocker = home() / "a-file";
    std::ofstream(blocker) << "not a folder";
    struct Case {
        std::string home;
        std::string reason;
    };
    std::vector<Case> cases = {{(blocker / "data").string(), "Not a directory"}};
    const auto full = home() / "full";
    std::filesystem::create_directories(full);
    const bool mounted = mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (mounted) {
        std::filesystem::create_directories(full / "Documents");
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
        cases.push_back({full.string(), "No space left on device"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        Running running("env QUENTA_HOME='" + c.home + "' " + std::string(QUENTA_CLI_PATH) + " sync" + server +
                        " --mobile 13700000001 --password right 2>&1 </dev/null");
        const CliRun result = finish(running);
        EXPECT_EQ(result.exitCode, 4) << result.output;
        EXPECT_NE(result.output.find("the data folder cannot be written: " + c.home + "/Documents: " + c.reason),
                  std::string::npos)
            << result.output;
    }
    if (mounted) umount2(full.c_str(), MNT_DETACH);
    if (!mounted) std::fprintf(stderr, "no tmpfs could be mounted here: the full disk is not tried\n");
    EXPECT_TRUE(desk.sessions().empty());
}

// A listen whose service goes away and does not come back by its end: 4 and the reason.
TEST_F(QuentaCliTest, AListenThatLosesItsServiceForGoodEndsWithFour) {
    Running listen(command("listen --server 127.0.0.1:" + std::to_string(service.port()) +
                               " --mobile 13700000001 --password right --seconds 5",
                           "cli-lost"));
    ASSERT_TRUE(loop().runUntil([&] { return listen.output().find("status 2 ") != std::string::npos || listen.done; }));
    service.stop();
    const CliRun listened = finish(listen);
    EXPECT_EQ(listened.exitCode, 4) << listened.output;
    EXPECT_NE(listened.output.find("the service was lost and not back by the end: 127.0.0.1:"), std::string::npos)
        << listened.output;
}

// A text over the cap is stored as the too-large line whichever push brings it, and the listener
// prints the line, as stored, among the other messages of its push.
TEST_F(QuentaCliTest, AListenerPrintsTheTooLargeLineForATextOverTheCapInEitherPush) {
    Running listener(command("listen --server 127.0.0.1:" + std::to_string(service.port()) +
                                 " --mobile 13700000001 --password right --seconds 300",
                             "cli-listen-cap"));
    ASSERT_TRUE(loop().runUntil([&] { return listener.output().find("status 2 ") != std::string::npos || listener.done; }));
    const auto fromPeer = [](int64_t id, const std::string& text) {
        return nlohmann::json{{"messageType", 1},
                              {"dialogId", "13700000002"},
                              {"id", id},
                              {"sendTime", 1000 + id},
                              {"message", Base64::encode(std::string_view(text))},
                              {"contactInfos", nlohmann::json::array({{{"value", "13700000002"}}})}};
    };
    const std::string overTheCap(300 * 1024, 'x');
    service.push(5202, {{"userMessages", nlohmann::json::array({fromPeer(1, "first"), fromPeer(2, overTheCap), fromPeer(3, "third")})}});
    service.push(5201, {{"userMessage", fromPeer(4, overTheCap)}, {"mute", 0}});
    service.push(5201, {{"userMessage", fromPeer(5, "last")}, {"mute", 0}});
    const std::string line = "13700000002\t13700000002\t[消息过大，无法接收]\n";
    const auto printed = [&] { return listener.output().find("13700000002\t13700000002\tlast\n") != std::string::npos; };
    EXPECT_TRUE(loop().runUntil([&] { return printed() || listener.done; })) << listener.output().substr(0, 2000);
    listener.interrupt();
    const CliRun listened = finish(listener);
    const std::string output = listened.output;
    EXPECT_EQ(occurrences(output, line), 2u) << output.substr(0, 2000);
    const size_t first = output.find("13700000002\t13700000002\tfirst\n");
    const size_t third = output.find("13700000002\t13700000002\tthird\n");
    ASSERT_NE(first, std::string::npos) << output.substr(0, 2000);
    ASSERT_NE(third, std::string::npos) << output.substr(0, 2000);
    // The single push may be handled before or after the 5202 beside it: its line is looked for
    // after the 5202's first message.
    EXPECT_LT(output.find(line, first), third) << output.substr(0, 2000);
    EXPECT_EQ(output.find("xxxx"), std::string::npos) << "a text over the cap printed whole";
}

// A send whose service goes away while the attachment is on its way names that cause.
TEST_F(QuentaCliTest, ASendWhoseServiceGoesAwayNamesTheCause) {
    desk.addAccount("13700000002", "right");
    bool asked = false;
    service.on(8103, [&](const service::ReceivedFrame&) {  // is the file stored? never answered
        asked = true;
        return std::vector<service::ServiceReply>{};
    });
    const std::string picture = (home() / "photo.png").string();
    std::ofstream(picture, std::ios::binary) << "\x89PNG picture";
    Running send(command("send --server 127.0.0.1:" + std::to_string(service.port()) +
                             " --mobile 13700000001 --password right --to 13700000002 --file " + picture,
                         "cli-send-lost"));
    ASSERT_TRUE(loop().runUntil([&] { return asked || send.done; }));
    const auto stopped = std::chrono::steady_clock::now();
    service.stop();
    const CliRun sent = finish(send);
    EXPECT_EQ(sent.exitCode, 4) << sent.output;
    EXPECT_NE(sent.output.find("quenta-cli: send failed: lost the service: 127.0.0.1:"), std::string::npos) << sent.output;
    // It ends once the service has stayed away for the session's grace, not at the send's own
    // time-out a minute later.
    const auto took = std::chrono::steady_clock::now() - stopped;
    EXPECT_LT(took, cli::CliSession::kReconnectGrace + test::kSlowBuildFactor * std::chrono::seconds(4))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

// With the service's resource desk: attachments the service does not hold yet are uploaded.
class QuentaCliUploadTest : public QuentaCliTest {
protected:
    service::ResourceDesk resources{service, desk};
};

// A document whose name holds a comma goes under its whole name: the upload reads the cached file by
// it, the service keeps it, and the peer's listener names the message by it.
TEST_F(QuentaCliUploadTest, ADocumentNamedWithACommaIsSentAndListedUnderItsWholeName) {
    desk.addAccount("13700000002", "right");
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port()) + " --password right";
    Running listener(command("listen" + server + " --mobile 13700000002 --seconds 300", "cli-listen"));
    // Stopped however the test ends, so that a failed check never waits for its 300 s.
    const std::shared_ptr<void> stopListening(nullptr, [&](void*) {
        listener.interrupt();
        finish(listener);
    });
    ASSERT_TRUE(loop().runUntil([&] { return listener.output().find("status 2 ") != std::string::npos; }));
    const std::string name = "报告,终稿.txt";
    std::ofstream(home() / name, std::ios::binary) << "final report";

    const CliRun sent = run("send" + server + " --mobile 13700000001 --to 13700000002 --file '" + (home() / name).string() + "'",
                            "cli-send");
    EXPECT_EQ(sent.exitCode, 0) << sent.output;
    const auto kept = messages.keptFor("13700000002");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value("attachmentName", ""), name + ",12.00B");
    const auto file = resources.store().find(kept[0].value("attachmentResId", ""));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileName, name);
    EXPECT_EQ(std::string(file->data->begin(), file->data->end()), "final report");
    EXPECT_TRUE(loop().runUntil([&] { return listener.output().find("13700000001\t13700000001\t[" + name + "]\n") != std::string::npos; }))
        << listener.output();
}

// Without a short cap, a sync whose service went away stops waiting once it has not come back for
// a while, long before its 30 s, and says why its steps did not end.
TEST_F(QuentaCliTest, ASyncStopsWaitingWhenItsServiceIsGoneForGood) {
    organisations.generate("13700000001", "本人", {1, 3, 10, 1});
    bool asked = false;
    service.on(14102, [&](const service::ReceivedFrame&) {
        asked = true;
        return std::vector<service::ServiceReply>{};
    });
    Running sync(command("sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001 --password right",
                         "cli-gone"));
    ASSERT_TRUE(loop().runUntil([&] { return asked || sync.done; }));
    const auto lostAt = std::chrono::steady_clock::now();
    service.stop();
    const CliRun synced = finish(sync);
    EXPECT_LT(std::chrono::steady_clock::now() - lostAt, std::chrono::seconds(20));
    EXPECT_EQ(synced.exitCode, 4) << synced.output;
    EXPECT_NE(synced.output.find("sync: organisation directory: not finished: lost the service: 127.0.0.1:"), std::string::npos)
        << synced.output;
}

// The service goes away in the middle of a sync (the directory step it never answers is under way):
// 4 and the reason, the sync's short cap ending the step the lost service left unanswered. A stored
// directory that cannot be opened ends org with 4.
TEST_F(QuentaCliTest, ASyncThatLosesItsServiceOrAStoreThatCannotBeOpenedEndsWithFour) {
    constexpr uint32_t kDirectoryStatus = 14102;
    organisations.generate("13700000001", "本人", {1, 3, 10, 1});
    bool asked = false;
    service.on(kDirectoryStatus, [&](const service::ReceivedFrame&) {
        asked = true;
        return std::vector<service::ServiceReply>{};
    });
    Running sync(command("sync --server 127.0.0.1:" + std::to_string(service.port()) +
                             " --mobile 13700000001 --password right --seconds 3",
                         "cli-lost"));
    ASSERT_TRUE(loop().runUntil([&] { return asked || sync.done; }));
    service.stop();
    const CliRun synced = finish(sync);
    EXPECT_EQ(synced.exitCode, 4) << synced.output;
    EXPECT_NE(synced.output.find("lost the service: 127.0.0.1:"), std::string::npos) << synced.output;
    EXPECT_NE(synced.output.find("sync: organisation directory: not finished within 3 s"), std::string::npos) << synced.output;

    const auto stored = home() / "cli-lost" / "Documents" / "13700000001" / "HalvoOrg.db";
    std::filesystem::create_directories(stored.parent_path());
    std::ofstream(stored, std::ios::trunc) << "not a database at all, not even its header";
    const CliRun searched = run("org --mobile 13700000001 --search 1", "cli-lost");
    EXPECT_EQ(searched.exitCode, 4) << searched.output;
    EXPECT_NE(searched.output.find("the stored directory " + stored.string() + " cannot be opened"), std::string::npos)
        << searched.output;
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
    EXPECT_NE(missing.output.find("none.vcf: cannot be read: No such file or directory\n"), std::string::npos) << missing.output;
}

// The "<kind> <count>" lines of a sync, in order.
std::string countLines(const std::string& output) {
    static const char* const kinds[] = {"groups ", "group members ", "conferences ", "messages ", "organisation members ",
                                        "contacts "};
    std::string counts;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = std::min(output.find('\n', start), output.size());
        const std::string line = output.substr(start, end - start);
        for (const char* kind : kinds) {
            if (line.rfind(kind, 0) == 0) counts += line + "\n";
        }
        start = end + 1;
    }
    return counts;
}

// Random bytes in either store of a synchronised folder: the next sync keeps the damaged bytes
// beside under a new name that it names, fills a fresh store from the service and ends as a healthy
// sync does. A file in place of the user's folder is named with the system's reason.
TEST_F(QuentaCliTest, ADamagedStoreIsKeptAsideAndFilledAgainAndAFileForTheFolderIsNamed) {
    groups.createGroup("13700000001", "team", {{{"loginName", "13700000002"}}, {{"loginName", "13700000003"}}});
    organisations.generate("13700000001", "本人", {1, 3, 40, 2});
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) +
                             " --mobile 13700000001 --password right --seconds 20";
    const CliRun healthy = run(sync, "cli-damaged");
    ASSERT_EQ(healthy.exitCode, 0) << healthy.output;
    const std::string counts = countLines(healthy.output);
    ASSERT_NE(counts.find("organisation members "), std::string::npos) << counts;

    const auto folder = home() / "cli-damaged" / "Documents" / "13700000001";
    std::mt19937 random(77);
    for (const std::string store : {"Halvo18", "HalvoOrg"}) {
        SCOPED_TRACE(store);
        std::string damage(64 * 1024, '\0');
        for (char& byte : damage) byte = static_cast<char>(random());
        std::ofstream(folder / (store + ".db"), std::ios::binary | std::ios::trunc) << damage;

        const CliRun again = run(sync, "cli-damaged");
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(countLines(again.output), counts) << again.output;
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind(store + ".damaged-", 0) == 0) kept.push_back(entry.path());
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].extension(), ".db");
        std::ifstream in(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage);
        EXPECT_NE(again.output.find("the store " + (folder / (store + ".db")).string() + " was damaged"), std::string::npos)
            << again.output;
        EXPECT_NE(again.output.find("kept as " + kept[0].string()), std::string::npos) << again.output;
    }

    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    const CliRun blocked = run(sync, "cli-damaged");
    EXPECT_EQ(blocked.exitCode, 4) << blocked.output;
    EXPECT_NE(blocked.output.find("the data folder cannot be written: " + folder.string() + ": Not a directory"),
              std::string::npos)
        << blocked.output;
}

// The number in the line "<kind> N" of a sync's output, -1 without one.
int64_t countOf(const std::string& output, const std::string& kind) {
    const size_t at = output.find("\n" + kind + " ");
    return at == std::string::npos ? -1 : std::strtoll(output.c_str() + at + kind.size() + 2, nullptr, 10);
}

// One statement on a store file, as another program would run it; the first row's first value.
int64_t runOn(const std::filesystem::path& file, const std::string& sql) {
    SQLiteDatabase db(file);
    EXPECT_TRUE(db.open(SQLiteDatabase::OpenMode::ReadWriteCreate)) << db.lastErrorMessage();
    SQLiteResultSet rows = db.executeQuery(sql);
    const int64_t value = rows.next() ? rows.longForColumn(0) : -1;
    EXPECT_FALSE(db.hadError()) << sql << ": " << db.lastErrorMessage();
    return value;
}

void removeStore(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// A directory store that comes back new, whatever made it so, is filled again by the next sync:
// the download time kept in the main store no longer says that the directory is current.
TEST_F(QuentaCliTest, ADirectoryStoreThatOpensNewIsFilledAgainByTheNextSync) {
    organisations.generate("13700000001", "本人", {1, 3, 40, 2});
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) +
                             " --mobile 13700000001 --password right --seconds 20";
    const CliRun healthy = run(sync, "cli-refill");
    ASSERT_EQ(healthy.exitCode, 0) << healthy.output;
    const int64_t members = countOf(healthy.output, "organisation members");
    ASSERT_GT(members, 40) << healthy.output;
    const auto file = home() / "cli-refill" / "Documents" / "13700000001" / "HalvoOrg.db";
    ASSERT_EQ(runOn(file, "select count(*) from organizationMember"), members);

    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"emptied", [&] {
             removeStore(file);
             std::ofstream(file, std::ios::trunc);
         }},
        {"deleted", [&] { removeStore(file); }},
        {"of another schema version", [&] { runOn(file, "PRAGMA user_version = 1"); }},
        // The search cannot forget the download time: its tables made again, the store holds nothing.
        {"made again by a search", [&] {
             runOn(file, "PRAGMA user_version = 1");
             EXPECT_EQ(run("org --mobile 13700000001 --search 1", "cli-refill").exitCode, 0);
             EXPECT_EQ(runOn(file, "select count(*) from organizationMember"), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const CliRun again = run(sync, "cli-refill");
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(countLines(again.output), countLines(healthy.output)) << again.output;
        EXPECT_EQ(runOn(file, "select count(*) from organizationMember"), members);
    }
}

// A store that refuses the writes of a sync, read-only or locked by another program: its file and
// SQLite's reason on stderr and as the reason of the failed steps, never the service blamed; 4.
TEST_F(QuentaCliTest, AStoreThatRefusesItsWritesIsNamedWithSQLitesReasonNotTheService) {
    organisations.generate("13700000001", "本人", {1, 3, 40, 2});
    desk.addAccount("13700000002", "right");
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) +
                             " --mobile 13700000001 --password right" + unhurriedLimit();
    ASSERT_EQ(run(sync, "cli-refused").exitCode, 0);
    const auto folder = home() / "cli-refused" / "Documents" / "13700000001";
    const struct {
        const char* store;
        bool locked;
        const char* reason;
    } cases[] = {
        {"Halvo18.db", false, "attempt to write a readonly database"},
        {"HalvoOrg.db", false, "attempt to write a readonly database"},
        {"Halvo18.db", true, "database is locked"},
        {"HalvoOrg.db", true, "database is locked"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.locked ? " locked" : " read-only"));
        // Something new for every step to store.
        groups.createGroup("13700000001", "team " + std::to_string(++round), {{{"loginName", "13700000002"}}});
        messages.send("13700000002", {{"messageType", 1},
                                      {"dialogId", "13700000001"},
                                      {"message", Base64::encode(std::string_view("news"))},
                                      {"contentType", 0}});
        organisations.addToHomeBranch("13700000001", "1390000000" + std::to_string(round), "新人", "");
        const auto file = folder / c.store;
        SQLiteDatabase holder(file);
        bool mounted = false;
        if (c.locked) {
            ASSERT_TRUE(holder.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
            ASSERT_TRUE(holder.beginTransaction()) << holder.lastErrorMessage();
        } else {
            mounted = mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                      mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
            if (!mounted) {
                umount2(file.c_str(), MNT_DETACH);
                std::fprintf(stderr, "no read-only mount could be made here: the read-only store is not tried\n");
                continue;
            }
        }
        const CliRun refused = run(sync, "cli-refused");
        if (mounted) umount2(file.c_str(), MNT_DETACH);
        if (c.locked) holder.rollback();
        EXPECT_EQ(refused.exitCode, 4) << refused.output;
        EXPECT_NE(refused.output.find("quenta-cli: " + file.string() + ": " + c.reason + "\n"), std::string::npos)
                << refused.output;
        EXPECT_NE(refused.output.find(": failed: " + file.string() + ": " + c.reason + "\n"), std::string::npos)
                << refused.output;
        EXPECT_EQ(refused.output.find("did not deliver"), std::string::npos) << refused.output;
        EXPECT_EQ(refused.output.find("ended before the directory was stored"), std::string::npos) << refused.output;
        EXPECT_EQ(refused.output.find("not finished within"), std::string::npos) << refused.output;
    }
}

// A main store that another program keeps locked holds sync no longer than its limit (each write
// would wait for the lock in turn): it ends within two seconds of it, naming the file and the lock;
// once the lock goes, the next sync stores everything.
TEST_F(QuentaCliTest, SyncOnALockedStoreEndsWithinItsLimitNamingTheLockAndTheNextStoresEverything) {
    constexpr int kLimit = 3;
    desk.addAccount("13700000002", "right");
    const std::string sync = "sync --server 127.0.0.1:" + std::to_string(service.port()) + " --mobile 13700000001 --password right";
    const std::string unhurried = sync + unhurriedLimit();
    ASSERT_EQ(run(unhurried, "cli-locked").exitCode, 0);
    groups.createGroup("13700000001", "team", {{{"loginName", "13700000002"}}});
    messages.send("13700000002", {{"messageType", 1},
                                  {"dialogId", "13700000001"},
                                  {"message", Base64::encode(std::string_view("news"))},
                                  {"contentType", 0}});
    const auto file = home() / "cli-locked" / "Documents" / "13700000001" / "Halvo18.db";
    SQLiteDatabase holder(file);
    ASSERT_TRUE(holder.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(holder.beginTransaction()) << holder.lastErrorMessage();

    const auto started = std::chrono::steady_clock::now();
    const CliRun locked = run(sync + " --seconds " + std::to_string(kLimit), "cli-locked");
    const auto took = std::chrono::steady_clock::now() - started;
    holder.rollback();
    EXPECT_LE(took, std::chrono::seconds(kLimit + 2 * test::kSlowBuildFactor)) << locked.output;
    EXPECT_EQ(locked.exitCode, 4) << locked.output;
    EXPECT_NE(locked.output.find("quenta-cli: " + file.string() + ": database is locked\n"), std::string::npos)
            << locked.output;

    const CliRun after = run(unhurried, "cli-locked");
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_NE(after.output.find("\ngroups 1\ngroup members 2\n"), std::string::npos) << after.output;
    EXPECT_NE(after.output.find("\nmessages 1\n"), std::string::npos) << after.output;
}

// A listener whose store another program keeps locked while a text is pushed holds no write past
// its limit: it ends within two seconds of it.
TEST_F(QuentaCliTest, AListenerOnALockedStoreEndsWithinItsLimit) {
    constexpr int kLimit = 3;
    desk.addAccount("13700000002", "right");
    const std::string server = " --server 127.0.0.1:" + std::to_string(service.port()) + " --password right";
    ASSERT_EQ(run("sync" + server + " --mobile 13700000002" + unhurriedLimit(), "cli-locked-listen").exitCode, 0);
    SQLiteDatabase holder(home() / "cli-locked-listen" / "Documents" / "13700000002" / "Halvo18.db");
    ASSERT_TRUE(holder.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(holder.beginTransaction()) << holder.lastErrorMessage();

    const auto started = std::chrono::steady_clock::now();
    Running listener(command("listen" + server + " --mobile 13700000002 --seconds " + std::to_string(kLimit),
                             "cli-locked-listen"));
    ASSERT_TRUE(loop().runUntil([&] { return listener.output().find("status 2 ") != std::string::npos || listener.done; }));
    messages.send("13700000001", {{"messageType", 1},
                                  {"dialogId", "13700000002"},
                                  {"message", Base64::encode(std::string_view("while locked"))},
                                  {"contentType", 0}});
    const CliRun ended = finish(listener);
    const auto took = std::chrono::steady_clock::now() - started;
    holder.rollback();
    EXPECT_LE(took, std::chrono::seconds(kLimit + 2 * test::kSlowBuildFactor)) << ended.output;
    EXPECT_NE(ended.output.find("messages are kept in memory until"), std::string::npos) << ended.output;
}

// Ctrl-C at the password prompt, typed on the terminal: the echo is back on, nothing connects, 130.
TEST_F(QuentaCliTest, CtrlCAtThePasswordPromptEndsWithTheEchoBackAndNothingRun) {
    const std::string home = (this->home() / "cli-prompt").string();
    const std::string program = QUENTA_CLI_PATH;
    const std::string server = "127.0.0.1:" + std::to_string(service.port());
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("QUENTA_HOME", home.c_str(), 1);
        unsetenv("QUENTA_PASSWORD");
        execl(program.c_str(), program.c_str(), "signin", "--server", server.c_str(), "--mobile", "13700000001",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The program's output up to the prompt; then a Ctrl-C typed.
    std::string shown;
    while (shown.find("password: ") == std::string::npos) {
        pollfd readable{terminal, POLLIN, 0};
        ASSERT_GT(poll(&readable, 1, -1), 0);
        char buffer[256];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        ASSERT_GT(got, 0) << shown;
        shown.append(buffer, static_cast<size_t>(got));
    }
    const char interrupt = 3;
    ASSERT_EQ(write(terminal, &interrupt, 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the echo is restored";
    EXPECT_EQ(service.connectionCount(), 0u);
    EXPECT_TRUE(desk.sessions().empty());
}

// A service that never completes a connection (its queue of connections is full): a SIGINT while
// the program connects ends it at once with 130, not after the 30 s limit.
TEST_F(QuentaCliTest, ASigintWhileConnectingToAServiceThatDoesNotAnswerEndsTheProgram) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = bindToLoopback(listener);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> queued;  // fill the queue: later connects get no answer
    for (int i = 0; i < 3; ++i) {
        const int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        queued.push_back(client);
    }
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    Running running(command("sync --server " + server + " --mobile 13700000001 --password right", "cli-silent"));
    ASSERT_TRUE(loop().runUntil([&] { return running.output().find("connecting to " + server) != std::string::npos || running.done; }));
    running.interrupt();
    const CliRun ended = finish(running);
    EXPECT_EQ(ended.exitCode, 130) << ended.output;
    EXPECT_EQ(ended.output.find("signed out"), std::string::npos) << "no sign-out without a sign-in\n" << ended.output;
    for (const int client : queued) close(client);
    close(listener);
}

// quenta-cli ends cleanly whenever it is stopped in a busy run: signed in, pushed messages
// flooding in, the directory downloading and being exported. Each of 50 runs (a fresh data folder
// each, so each downloads and exports the directory) is stopped a little later than the one
// before; each signs out and exits 130 with no crash and no sanitizer report.
TEST_F(QuentaCliTest, StoppedDuringAPushFloodAndADirectoryExportItEndsCleanlyEveryTime) {
    desk.addAccount("13700000002", "right");
    organisations.generate("13700000001", "本人", {1, 20, 600, 9});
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
        // Signed in: the reply handled, not only the connection online (a stop between the two
        // ends the sign-in itself, before any step has begun).
        EXPECT_TRUE(loop().runUntil([&] { return running.output().find("sign-in reply 0 ") != std::string::npos || running.done; }));
        const size_t before = service.receivedCount();
        for (int number = 0; number < 30; ++number) messages.send("13700000002", pushed(number));
        loop().runUntil([&] { return service.receivedCount() >= before + static_cast<size_t>(round % 10) || running.done; });
        running.interrupt();
        const CliRun ended = finish(running);
        // Interrupted: 130 with a line for each step it cut short; a run that ended first: 0.
        EXPECT_TRUE(ended.exitCode == 130 || ended.exitCode == 0) << ended.exitCode << "\n" << ended.output;
        if (ended.exitCode == 130) {
            EXPECT_NE(ended.output.find(": not finished: interrupted"), std::string::npos) << ended.output;
        }
        for (const char* fault : {"Sanitizer", "runtime error", "pure virtual", "terminate called"}) {
            EXPECT_EQ(ended.output.find(fault), std::string::npos) << ended.output;
        }
    }
}

// A connection cut during the first sync's start-up synchronisation costs nothing: the client
// signs in again, ends what the cut connection's session had pending, downloads the directory again
// from its start and starts the cut contact run again, so the sync ends with the counts of an uncut
// one. The service hears no request of an earlier session, none before its connection's sign-in.
TEST_F(QuentaCliTest, AConnectionCutDuringTheStartUpSynchronisationEndsWithTheCountsOfAnUncutSync) {
    desk.addAccount("13700000002", "right");
    groups.createGroup("13700000001", "team", {{{"loginName", "13700000002"}}});
    const auto sent = messages.send("13700000002", {{"messageType", 1},
                                                    {"dialogId", "13700000001"},
                                                    {"message", Base64::encode(std::string_view("offline"))},
                                                    {"contentType", 0}});
    ASSERT_TRUE(sent.contains("userMessageId")) << sent;
    organisations.generate("13700000001", "本人", {1, 30, 2100, 4});
    contacts.addRegisteredMobile("13700000002");
    const auto sync = [&](const std::string& folder) {
        std::filesystem::create_directories(home() / folder);
        std::ofstream(home() / folder / "addressbook.vcf")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nTEL;TYPE=CELL:13700000002\r\nEND:VCARD\r\n"
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo\r\nTEL;TYPE=CELL:13700000003\r\nEND:VCARD\r\n";
        return run("sync --server 127.0.0.1:" + std::to_string(service.port()) +
                   " --mobile 13700000001 --password right --seconds 60", folder);
    };
    const CliRun uncut = sync("cli-uncut");
    ASSERT_EQ(uncut.exitCode, 0) << uncut.output;
    const std::string counts = countLines(uncut.output);
    ASSERT_NE(counts.find("organisation members 2"), std::string::npos) << counts;
    ASSERT_NE(counts.find("contacts 2"), std::string::npos) << counts;

    const struct {
        const char* what;
        uint32_t command;
    } cuts[] = {{"group sync", 4106}, {"own card", 4104}, {"directory page", 14104}, {"contact sync", 4101}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        const service::CommandHandler served = service.handlerOf(c.command);
        bool cut = false;
        service.on(c.command, [&](const service::ReceivedFrame& request) {
            if (!std::exchange(cut, true)) {
                service.dropConnection(request.connection);
                return std::vector<service::ServiceReply>{};
            }
            return served ? served(request) : service::Script::answerState(0, "")(request);
        });
        const size_t sessionsBefore = desk.sessions().size();
        const CliRun result = sync("cli-cut-" + std::to_string(c.command));
        service.on(c.command, served);
        EXPECT_TRUE(cut);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(countLines(result.output), counts) << result.output;
        // At least twice: a slow build may also retry an unanswered sign-in on its own.
        EXPECT_GE(desk.sessions().size(), sessionsBefore + 2) << "signed in again after the cut";
    }
    const auto sessions = desk.sessions();
    for (const auto& frame : service.receivedFrames()) {
        if (frame.heartBeat || !frame.packet.body.is_object() || !frame.packet.body.contains("sessionId")) continue;
        const std::string named = frame.packet.body.value("sessionId", "");
        const bool ofItsConnection = std::any_of(sessions.begin(), sessions.end(), [&](const auto& session) {
            return session.sessionId == named &&
                   (session.connection == frame.connection || session.boundConnections.contains(frame.connection));
        });
        EXPECT_TRUE(ofItsConnection) << "command " << frame.packet.command << " on connection " << frame.connection
                                     << " names " << named;
    }
}

}  // namespace
}  // namespace quenta
