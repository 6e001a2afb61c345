#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/SlowBuildFactor.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/XDisplayServer.h"
#include "tools/local-service/DemoData.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ServiceDesks.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
namespace {

constexpr const char* kDemoMobile = "13800000000";
constexpr int kSoftVersion = 120;  // the version whose first start the user defaults record

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The local service program on a free port, stopped at the end; its port is read from the line it
// prints once it listens.
class ServiceProcess {
public:
    // `certificate`: where the service writes its certificate, for clients that sign in with the
    // demo account's password.
    explicit ServiceProcess(const std::string& certificate = "") {
        std::vector<std::string> arguments{LOCAL_SERVICE_PATH, "--port", "0", "--demo"};
        if (!certificate.empty()) arguments.insert(arguments.end(), {"--certificate", certificate});
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            execv(LOCAL_SERVICE_PATH, argv.data());
            _exit(127);
        }
        close(fds[1]);
        output_ = fdopen(fds[0], "r");
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        char line[256];
        while (port_.empty() && std::fgets(line, sizeof line, output_)) {
            std::cmatch match;
            if (std::regex_search(line, match, listening)) port_ = match[1];
        }
    }
    ~ServiceProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_) std::fclose(output_);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;
    const std::string& port() const { return port_; }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    std::string port_;
};

TEST(QuentaProgramTest, TheApplicationLaunchesAgainstTheServiceItsEnvironmentNames) {
    const test::TemporaryFolder folder;
    const ServiceProcess service;
    ASSERT_FALSE(service.port().empty());
    const std::string home = (folder.path() / "client").string();
    test::ProgramProcess app({QUENTA_PATH}, {"QT_QPA_PLATFORM=offscreen", "QUENTA_HOME=" + home, "QUENTA_SERVICE_HOST=127.0.0.1",
                                              "QUENTA_SERVICE_PORT=" + service.port()});
    ASSERT_GT(app.pid(), 0);
    // The launch stores its first-start settings and connects to that service; how soon depends on
    // the build (a sanitizer build starts several times slower), so the file is read again each
    // time the program has not ended within a twentieth of a second, for at most a minute.
    const std::string version = "\"soft_version\": 120";
    const std::string address = "\"lastLoginAddress\": \"127.0.0.1:" + service.port() + "\"";
    std::string defaults;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!app.waitForEnd(std::chrono::milliseconds(50)) && std::chrono::steady_clock::now() < deadline) {
        defaults = readFile(folder.path() / "client" / "Documents" / "UserDefaults.json");
        if (defaults.find(version) != std::string::npos && defaults.find(address) != std::string::npos) break;
    }
    EXPECT_FALSE(app.hasEnded()) << "the window stays open until it is closed";
    EXPECT_NE(defaults.find(version), std::string::npos) << defaults;
    EXPECT_NE(defaults.find(address), std::string::npos) << defaults;
}

TEST(QuentaProgramTest, WithoutADisplayItSaysSoAndExitsNonZero) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(QUENTA_PATH) + " 2>&1 </dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
}

// How the window's program may end: how it is closed or lost, the status it ends with, and what
// it says on standard error.
struct WindowEnd {
    const char* road;
    std::function<void(test::XDisplayServer&, xcb_window_t, pid_t)> close;
    int status;
    int linesSaid;
};

const WindowEnd kWindowEnds[] = {
    {"the window manager's close button (WM_DELETE_WINDOW)",
     [](test::XDisplayServer& display, xcb_window_t window, pid_t) { display.askToClose(window); }, 0, 0},
    {"the desktop session ending (SIGTERM)", [](test::XDisplayServer&, xcb_window_t, pid_t pid) { kill(pid, SIGTERM); }, 0, 0},
    // Qt ends the process with 1 and its one line of warning; the program's own end runs first.
    {"the display's connection killed",
     [](test::XDisplayServer& display, xcb_window_t window, pid_t) { display.killClientOf(window); }, 1, 1},
};

// A person waits no longer than this for the program to end once the window is gone.
constexpr auto kEndLimit = std::chrono::seconds(1) * test::kSlowBuildFactor;

// The window program on a private X display with no window manager, its errors in a file, its
// end awaited with a deadline.
class QuentaWindowTest : public test::ManualClockTest {
protected:
    QuentaWindowTest() {
        // The programs sign in with tokens of the machine's time, which the service checks by its clock.
        clock().setWallMillis(SteadyClock().wallMillis());
        // Qt warns on standard error when it has no runtime folder, which would hide what the
        // program itself says there.
        runtime = home() / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    }

    // Starts the window program against the service at `port`, with its data in `data`.
    std::unique_ptr<test::ProgramProcess> startWindow(uint16_t port, const std::filesystem::path& data,
                                                      const std::filesystem::path& errors,
                                                      std::vector<std::string> settings = {}) {
        settings.insert(settings.end(), {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.string(),
                                         "QUENTA_HOME=" + data.string(), "QUENTA_SERVICE_HOST=127.0.0.1",
                                         "QUENTA_SERVICE_PORT=" + std::to_string(port)});
        return std::make_unique<test::ProgramProcess>(std::vector<std::string>{QUENTA_PATH}, settings, errors.string());
    }

    // Closes the window by `end`'s road; checks the program ends within kEndLimit with its status,
    // no crash and no more lines on standard error than the road gives.
    void closeAndExpectEnd(const WindowEnd& end, test::ProgramProcess& program, xcb_window_t window,
                           const std::filesystem::path& errors) {
        const auto closedAt = std::chrono::steady_clock::now();
        end.close(display, window, program.pid());
        const auto status = program.waitForEnd(kEndLimit);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closedAt);
        ASSERT_TRUE(status) << "the program still ran " << kEndLimit.count() << " s after the window went";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0) << "\n"
                                        << readFile(errors);
        EXPECT_EQ(WEXITSTATUS(*status), end.status);
        const std::string said = readFile(errors);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), end.linesSaid) << said;
        for (const char* fault : {"Sanitizer", "runtime error", "malloc", "corruption", "pure virtual", "terminate called"}) {
            EXPECT_EQ(said.find(fault), std::string::npos) << said;
        }
        RecordProperty("end_milliseconds", static_cast<int>(took.count()));
    }

    // Serves the in-process service on the main loop until `program` ends; its wait status, none
    // when it still runs at `limit`.
    std::optional<int> serveUntilEnded(test::ProgramProcess& program, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!program.hasEnded() && std::chrono::steady_clock::now() < deadline) {
            loop().runPending();
            program.waitForEnd(std::chrono::milliseconds(10));
        }
        return program.waitForEnd(std::chrono::milliseconds(0));
    }

    // The local service with the demo data on the test's main loop, counting sign-ins and answered
    // message catch-ups, and its certificate in the test's folder for clients that sign in.
    struct DemoService {
        explicit DemoService(QuentaWindowTest& test) : test(test) {
            service::DemoData::seed(sessions, desks, resources, {});
            for (const uint32_t command : {3106u, 3101u}) {
                service.on(command, [this, signIn = service.handlerOf(command)](const service::ReceivedFrame& request) {
                    ++signIns;
                    return signIn(request);
                });
            }
            service.on(4102, [this, catchUp = service.handlerOf(4102)](const service::ReceivedFrame& request) {
                auto answer = catchUp(request);
                ++catchUpsAnswered;
                return answer;
            });
            service.start();
            const auto& der = sessions.serviceKey().certificate();
            std::ofstream(certificate(), std::ios::binary).write(reinterpret_cast<const char*>(der.data()), std::streamsize(der.size()));
        }
        std::filesystem::path certificate() const { return test.home() / "service.der"; }
        std::vector<std::string> settings() const {
            return {"QUENTA_CERTIFICATE_FILE=" + certificate().string(), "QUENTA_PASSWORD=quenta-demo", "QUENTA_SERVICE_HOST=127.0.0.1",
                    "QUENTA_SERVICE_PORT=" + std::to_string(service.port())};
        }
        // quenta-cli signed in as the demo account for `seconds`, with its data in `folder`.
        std::unique_ptr<test::ProgramProcess> cli(const std::string& folder, const std::string& seconds) const {
            auto environment = settings();
            environment.push_back("QUENTA_HOME=" + (test.home() / folder).string());
            return std::make_unique<test::ProgramProcess>(
                std::vector<std::string>{QUENTA_CLI_PATH, "signin", "--server", "127.0.0.1:" + std::to_string(service.port()),
                                         "--mobile", kDemoMobile, "--seconds", seconds},
                environment);
        }
        // The window with a data folder that holds the demo account's sign-in, as a first sign-in
        // there leaves it, started there before (so it opens on its conversations, not the
        // newcomer's guide), and the window it shows (0 when it shows none); it signs in as it starts.
        std::pair<std::unique_ptr<test::ProgramProcess>, xcb_window_t> showSignedInWindow(const std::filesystem::path& errors) {
            {
                auto first = cli("first", "0");
                const auto status = test.serveUntilEnded(*first, std::chrono::seconds(60));
                EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the first sign-in";
            }
            const auto window = test.home() / "window" / "Documents";
            std::filesystem::create_directories(window);
            std::filesystem::copy_file(test.home() / "first" / "Documents" / "PasswordDigest", window / "PasswordDigest");
            auto defaults = nlohmann::json::parse(readFile(test.home() / "first" / "Documents" / "UserDefaults.json"));
            defaults["soft_version"] = kSoftVersion;
            std::ofstream(window / "UserDefaults.json") << defaults.dump();
            signInsBefore = signIns;
            auto program = test.startWindow(service.port(), test.home() / "window", errors, settings());
            const xcb_window_t shown = test.display.waitForWindowOf(program->pid(), std::chrono::seconds(60));
            return {std::move(program), shown};
        }

        QuentaWindowTest& test;
        service::LocalService service;
        service::SessionDesk sessions{service};
        service::ResourceDesk resources{service, sessions};
        service::ServiceDesks desks{service, sessions, resources};
        int signIns = 0;  // sign-ins (by token or by password) as they reach the service
        int signInsBefore = 0;
        int catchUpsAnswered = 0;
    };

    std::filesystem::path runtime;
    test::XDisplayServer display;
};

// However the window goes while the program is connected to its service, the program ends at once
// through its orderly shutdown: no crash, no sanitizer report, the status of the road.
TEST_F(QuentaWindowTest, HoweverTheWindowGoesWhileConnectedTheProgramEndsAtOnce) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    service::LocalService service;
    service.start();
    int round = 0;
    for (const auto& end : kWindowEnds) {
        for (int again = 0; again < 2; ++again, ++round) {
            SCOPED_TRACE(std::string(end.road) + ", round " + std::to_string(round));
            const auto errors = home() / ("stderr-" + std::to_string(round));
            const size_t connectedBefore = service.connectionCount();
            auto program = startWindow(service.port(), home() / ("client-" + std::to_string(round)), errors);
            const xcb_window_t window = display.waitForWindowOf(program->pid(), std::chrono::seconds(60));
            ASSERT_NE(window, 0u) << "the program showed no window\n" << readFile(errors);
            ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() > connectedBefore || program->hasEnded(); }));
            ASSERT_FALSE(program->hasEnded()) << readFile(errors);
            closeAndExpectEnd(end, *program, window, errors);
            ASSERT_TRUE(loop().runUntil([&] { return service.connectionCount() == connectedBefore; }));
        }
    }
}

// The window signed in as the demo account closes while another client signs in as the same
// account: the program ends at once.
TEST_F(QuentaWindowTest, ClosingTheWindowWhileTheAccountSignsInElsewhereEndsTheProgram) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    DemoService demo(*this);
    const auto errors = home() / "stderr";
    auto [program, shown] = demo.showSignedInWindow(errors);
    ASSERT_NE(shown, 0u) << "the program showed no window\n" << readFile(errors);
    // The window signs in with what its folder holds; meanwhile another client signs in.
    ASSERT_TRUE(loop().runUntil([&] { return demo.signIns > demo.signInsBefore || program->hasEnded(); }));
    ASSERT_FALSE(program->hasEnded()) << readFile(errors);
    auto elsewhere = demo.cli("elsewhere", "5");
    ASSERT_TRUE(loop().runUntil([&] { return demo.signIns > demo.signInsBefore + 1 || elsewhere->hasEnded(); }));
    closeAndExpectEnd(kWindowEnds[0], *program, shown, errors);
}

// The display goes while the window shows the signed-in account's conversations: the program's own
// end runs inside Qt's exit, and no screen redraws there once the session closes (a crash with
// signal 11 before).
TEST_F(QuentaWindowTest, LosingTheDisplayWhileTheConversationsShowEndsThroughTheProgramsOwnEnd) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    DemoService demo(*this);
    const auto errors = home() / "stderr";
    auto [program, shown] = demo.showSignedInWindow(errors);
    ASSERT_NE(shown, 0u) << "the program showed no window\n" << readFile(errors);
    // Signed in, its conversations caught up and shown.
    ASSERT_TRUE(loop().runUntil([&] { return demo.catchUpsAnswered > 0 || program->hasEnded(); }));
    ASSERT_FALSE(program->hasEnded()) << readFile(errors);
    closeAndExpectEnd(kWindowEnds[2], *program, shown, errors);
}

}  // namespace
}  // namespace quenta
