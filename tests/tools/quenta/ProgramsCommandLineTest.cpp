#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace quenta {
namespace {

struct Ran {
    int exitCode = -1;
    std::string output;
};

Ran runShell(const std::string& command) {
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ran;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) ran.output += buffer;
    const int status = pclose(pipe);
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string textOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every program answers --help and --version on standard output with 0, without a display or a
// service; the version is the project's. quenta-cli's help, its commands' too, ends with the table
// of its exit codes.
TEST(ProgramsCommandLineTest, EveryProgramAnswersHelpAndVersionOnStandardOutput) {
    const struct {
        const char* name;
        const char* path;
        const char* helpArguments;
        const char* help;
    } programs[] = {
        {"quenta-cli", QUENTA_CLI_PATH, "--help", "130  interrupted by Ctrl-C or SIGTERM"},
        {"quenta-cli", QUENTA_CLI_PATH, "sync --help", "  4    the command's own work failed"},
        {"local-service", LOCAL_SERVICE_PATH, "--help", "usage: local-service"},
        {"quenta", QUENTA_PATH, "--help", "usage: quenta"},
        {"quenta-gallery", QUENTA_GALLERY_PATH, "--help", "--out"},
        {"quenta-images", QUENTA_IMAGES_PATH, "--help", "--icon"},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(std::string(program.name) + " " + program.helpArguments);
        const std::string quiet = " 2>/dev/null </dev/null";
        const Ran help =
            runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(program.path) + " " + program.helpArguments + quiet);
        EXPECT_EQ(help.exitCode, 0) << help.output;
        EXPECT_NE(help.output.find(program.help), std::string::npos) << help.output;
        const Ran version = runShell(std::string(program.path) + " --version" + quiet);
        EXPECT_EQ(version.exitCode, 0) << version.output;
        EXPECT_EQ(version.output, std::string(program.name) + " " + QUENTA_VERSION_TEXT + "\n");
    }
}

// A display that is named but cannot be opened: one line and 2, instead of Qt aborting the program.
// A Wayland display needs Qt's Wayland platform as well as its socket; Qt falls back on $DISPLAY.
TEST(ProgramsCommandLineTest, TheWindowSaysInOneLineThatItsDisplayCannotBeOpened) {
    const std::string wayland = "the Wayland display /nonexistent/wayland-test \\(\\$WAYLAND_DISPLAY\\) "
                                "(needs Qt's Wayland platform, which is not installed \\(qt6-wayland\\)|cannot be opened)\n";
    const struct {
        const char* displays;
        std::string line;  // a regular expression
    } cases[] = {
        {"-u WAYLAND_DISPLAY DISPLAY=127.0.0.1:1999", "the display 127\\.0\\.0\\.1:1999 \\(\\$DISPLAY\\) cannot be opened\n"},
        {"-u DISPLAY WAYLAND_DISPLAY=/nonexistent/wayland-test", wayland},
        {"DISPLAY=127.0.0.1:1999 WAYLAND_DISPLAY=/nonexistent/wayland-test",
         "the display 127\\.0\\.0\\.1:1999 \\(\\$DISPLAY\\) cannot be opened\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.displays);
        const Ran ran = runShell("env -u QT_QPA_PLATFORM " + std::string(each.displays) + " " + QUENTA_PATH + " 2>&1 </dev/null");
        EXPECT_EQ(ran.exitCode, 2) << ran.output;
        EXPECT_TRUE(std::regex_match(ran.output, std::regex("quenta: " + each.line))) << ran.output;
    }
}

// `make app` without a display says so in one line before it starts the service or prints the
// commands for a second terminal.
TEST(ProgramsCommandLineTest, TheWindowsScriptRefusesWithoutADisplayBeforeStartingAnything) {
    const std::filesystem::path source = QUENTA_SOURCE_DIR;
    const std::filesystem::path build = std::filesystem::path(QUENTA_PATH).parent_path().parent_path().parent_path();
    const Ran ran = runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + (source / "scripts/app.sh").string() + " " +
                             build.string() + " 2>&1 </dev/null");
    EXPECT_EQ(ran.exitCode, 2) << ran.output;
    EXPECT_EQ(ran.output,
              "make app: no display to open the window on (neither $DISPLAY nor $WAYLAND_DISPLAY is set); "
              "make gallery draws the screens without one\n");
}

// A port that another program listens on: one line naming it and the system's reason, and 1,
// instead of an uncaught exception.
TEST(ProgramsCommandLineTest, TheLocalServiceSaysInOneLineThatItsPortIsTaken) {
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    socklen_t length = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    const Ran ran = runShell(std::string(LOCAL_SERVICE_PATH) + " --port " + port + " 2>&1 </dev/null");
    close(taken);
    EXPECT_EQ(ran.exitCode, 1) << ran.output;
    EXPECT_EQ(ran.output, "local-service: cannot listen on 127.0.0.1:" + port + ": Address already in use\n");
}

// Every environment variable the programs read is named in the README. They are read only through
// Platform/Foundation/Configuration (its header names each), so no other file of Core/, Platform/,
// iPhone/ or tools/ calls getenv.
TEST(ProgramsCommandLineTest, EveryEnvironmentVariableTheProgramsReadIsInTheReadme) {
    const std::filesystem::path source = QUENTA_SOURCE_DIR;
    const std::string readme = textOf(source / "README.md");
    const std::string configuration = textOf(source / "Platform/Foundation/Configuration.h");
    const std::regex named("constexpr const char\\* k[A-Za-z]+ = \"([A-Z_]+)\"");
    std::set<std::string> variables;
    for (std::sregex_iterator each(configuration.begin(), configuration.end(), named), end; each != end; ++each) {
        variables.insert((*each)[1]);
    }
    EXPECT_GT(variables.size(), 20u);
    for (const auto& variable : variables) {
        EXPECT_NE(readme.find("`" + variable + "`"), std::string::npos) << variable << " is not in the README";
    }
    for (const char* folder : {"Core", "Platform", "iPhone", "tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            if (entry.path().filename() == "Configuration.cpp") continue;
            const std::string text = textOf(entry.path());
            EXPECT_EQ(text.find("getenv("), std::string::npos) << entry.path() << " reads the environment itself";
        }
    }
}

}  // namespace
}  // namespace quenta
