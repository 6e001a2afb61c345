#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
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
        const std::string command = environment + " QUENTA_HOME='" + (home() / folder).string() + "' " +
                                    std::string(QUENTA_CLI_PATH) + " " + arguments + " 2>&1 </dev/null";
        CliRun result;
        std::atomic<bool> done{false};
        std::thread child([&] {
            if (FILE* pipe = popen(command.c_str(), "r")) {
                char buffer[512];
                while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
                const int status = pclose(pipe);
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            done = true;
            RunLoop::main().post([] {});
        });
        const bool finished = loop().runUntil([&] { return done.load(); });
        child.join();
        EXPECT_TRUE(finished);
        return result;
    }

    service::LocalService service;
    service::SessionDesk desk{service};
    service::GroupDesk groups{service, desk};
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun result = run(c.arguments, "cli-refused");
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    }
    EXPECT_EQ(run("sync --help", "cli-help").exitCode, 0);
}

}  // namespace
}  // namespace quenta
