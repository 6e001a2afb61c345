#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"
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
        // A data folder of its own: the program keeps the password digest there.
        const std::string command = "QUENTA_HOME='" + (home() / ("cli-" + password)).string() + "' " +
                                    std::string(QUENTA_CLI_PATH) + " signin --server 127.0.0.1:" +
                                    std::to_string(service.port()) + " --mobile 13700000001 --password " + password +
                                    " --seconds 1 2>&1";
        CliRun run;
        std::atomic<bool> done{false};
        std::thread child([&] {
            if (FILE* pipe = popen(command.c_str(), "r")) {
                char buffer[512];
                while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
                const int status = pclose(pipe);
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            done = true;
            RunLoop::main().post([] {});
        });
        const bool finished = loop().runUntil([&] { return done.load(); });
        child.join();
        EXPECT_TRUE(finished);
        return run;
    }

    service::LocalService service;
    service::SessionDesk desk{service};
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

}  // namespace
}  // namespace quenta
