#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tools/local-service/LocalService.h"

namespace quenta {
namespace {

constexpr const char* kDemoMobile = "13800000000";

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
    const pid_t app = fork();
    if (app == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QUENTA_HOME", home.c_str(), 1);
        setenv("QUENTA_SERVICE_HOST", "127.0.0.1", 1);
        setenv("QUENTA_SERVICE_PORT", service.port().c_str(), 1);
        execl(QUENTA_PATH, QUENTA_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(app, 0);
    // The launch stores its first-start settings and connects to that service; how soon depends on
    // the build (a sanitizer build starts several times slower), so the file is watched for them.
    const std::string version = "\"soft_version\": 120";
    const std::string address = "\"lastLoginAddress\": \"127.0.0.1:" + service.port() + "\"";
    std::string defaults;
    bool running = true;
    for (int round = 0; round < 1200 && running; ++round) {
        defaults = readFile(folder.path() / "client" / "Documents" / "UserDefaults.json");
        if (defaults.find(version) != std::string::npos && defaults.find(address) != std::string::npos) break;
        running = waitpid(app, nullptr, WNOHANG) == 0;
        usleep(50'000);
    }
    running = running && waitpid(app, nullptr, WNOHANG) == 0;
    EXPECT_TRUE(running) << "the window stays open until it is closed";
    if (running) {
        kill(app, SIGTERM);
        waitpid(app, nullptr, 0);
    }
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

// Closing the window (here by SIGTERM, which closes it as the person would) ends the program through
// its orderly shutdown while it is connected: exit status 0, no crash, no sanitizer report.
class QuentaWindowCloseTest : public test::ManualClockTest {
protected:
    QuentaWindowCloseTest() { service.start(); }
    service::LocalService service;
};

TEST_F(QuentaWindowCloseTest, ClosingTheWindowWhileConnectedEndsWithStatusZero) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const auto errors = home() / ("stderr-" + std::to_string(round));
        const std::string data = (home() / ("client-" + std::to_string(round))).string();
        // Made before the fork: the child only redirects and executes.
        std::vector<std::string> settings = {"QT_QPA_PLATFORM=offscreen", "QUENTA_HOME=" + data,
                                             "QUENTA_SERVICE_HOST=127.0.0.1",
                                             "QUENTA_SERVICE_PORT=" + std::to_string(service.port())};
        for (char** each = environ; *each; ++each) settings.emplace_back(*each);
        std::vector<char*> environment;
        for (auto& setting : settings) environment.push_back(setting.data());
        environment.push_back(nullptr);
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = open("/dev/null", O_WRONLY);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(nothing, STDOUT_FILENO);
            dup2(errorFile, STDERR_FILENO);
            execle(QUENTA_PATH, QUENTA_PATH, static_cast<char*>(nullptr), environment.data());
            _exit(127);
        }
        close(errorFile);
        close(nothing);
        ASSERT_GT(pid, 0);
        int status = -1;
        const auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
        EXPECT_TRUE(loop().runUntil([&] { return service.connectionCount() > 0 || ended(); }));
        kill(pid, SIGTERM);
        if (!ended()) waitpid(pid, &status, 0);  // it ends by itself; a hang is the test's time-out
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string said = readFile(errors);
        for (const char* fault : {"Sanitizer", "runtime error", "malloc", "pure virtual", "terminate called"}) {
            EXPECT_EQ(said.find(fault), std::string::npos) << said;
        }
    }
}

// Starts a program with these settings added to the environment, its output thrown away.
pid_t startProgram(const std::vector<std::string>& command, const std::vector<std::string>& settings) {
    std::vector<std::string> environment = settings;
    for (char** each = environ; *each; ++each) environment.emplace_back(*each);
    std::vector<std::string> arguments = command;
    std::vector<char*> envp, argv;
    for (auto& setting : environment) envp.push_back(setting.data());
    for (auto& argument : arguments) argv.push_back(argument.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Whether a client's connection to the port is established on this machine (read from the
// kernel's table of TCP sockets: remote address and state, in hexadecimal).
bool clientConnectedTo(const std::string& port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, "%04X", std::stoi(port));
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (remote.size() > 5 && remote.substr(remote.size() - 4) == wanted && state == "01") return true;
    }
    return false;
}

// Waits for the program's end for at most `limit`; its exit status, or none when it still runs.
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        usleep(10'000);
    }
    return status;
}

// The window signed in as the demo account closes while another client signs in as the same
// account: the program ends by itself with status 0, long before the hang detector's limit.
TEST(QuentaProgramTest, ClosingTheWindowWhileTheAccountSignsInElsewhereEndsTheProgram) {
    const test::TemporaryFolder folder;
    const std::string certificate = (folder.path() / "service.der").string();
    const ServiceProcess service(certificate);
    ASSERT_FALSE(service.port().empty());
    const std::vector<std::string> common{"QUENTA_CERTIFICATE_FILE=" + certificate, "QUENTA_PASSWORD=quenta-demo",
                                          "QUENTA_SERVICE_HOST=127.0.0.1", "QUENTA_SERVICE_PORT=" + service.port()};
    const auto cli = [&](const std::string& home, const std::string& seconds) {
        auto settings = common;
        settings.push_back("QUENTA_HOME=" + (folder.path() / home).string());
        return startProgram({QUENTA_CLI_PATH, "signin", "--server", "127.0.0.1:" + service.port(), "--mobile",
                             kDemoMobile, "--seconds", seconds},
                            settings);
    };
    // The window's data folder holds the account's sign-in, as a first sign-in there leaves it.
    const auto signedIn = waitForEnd(cli("first", "0"), std::chrono::seconds(120));
    ASSERT_TRUE(signedIn && WIFEXITED(*signedIn) && WEXITSTATUS(*signedIn) == 0);
    const auto window = folder.path() / "window" / "Documents";
    std::filesystem::create_directories(window);
    for (const char* file : {"UserDefaults.json", "PasswordDigest"}) {
        std::filesystem::copy_file(folder.path() / "first" / "Documents" / file, window / file);
    }
    auto settings = common;
    settings.insert(settings.end(), {"QT_QPA_PLATFORM=offscreen", "QUENTA_HOME=" + (folder.path() / "window").string()});
    const pid_t app = startProgram({QUENTA_PATH}, settings);
    ASSERT_GT(app, 0);
    // The window connects to sign in with what its folder holds.
    bool connected = false;
    for (int round = 0; round < 2400 && !connected; ++round) {
        connected = clientConnectedTo(service.port());
        usleep(50'000);
    }
    ASSERT_TRUE(connected) << "the window never connected";
    usleep(500'000);  // its sign-in under way

    const pid_t elsewhere = cli("elsewhere", "5");
    usleep(200'000);  // its sign-in under way
    const auto closedAt = std::chrono::steady_clock::now();
    kill(app, SIGTERM);  // closes the window as the person would
    const auto status = waitForEnd(app, std::chrono::seconds(30));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closedAt);
    if (!status) kill(app, SIGKILL);
    kill(elsewhere, SIGTERM);
    waitpid(elsewhere, nullptr, 0);
    ASSERT_TRUE(status) << "the window's program still ran after its close";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    RecordProperty("close_milliseconds", static_cast<int>(took.count()));
}

}  // namespace
}  // namespace quenta
