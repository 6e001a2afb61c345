#include "tools/quenta-cli/PasswordPrompt.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/RunLoop.h"
#include "tools/quenta-cli/CliSession.h"

namespace quenta::cli {

namespace {
// How often the prompt looks for a stop request (the stop signals reach the main loop) while it
// waits for the line.
constexpr int kStopCheckMillis = 100;

// The typed line without its end; none at the end of the input or on a stop request.
std::optional<std::string> readLine() {
    std::string line;
    while (!stopRequested()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, kStopCheckMillis);
        RunLoop::main().runPending();
        if (ready <= 0) continue;
        char c = 0;
        if (::read(STDIN_FILENO, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

std::optional<std::string> promptWithoutEcho() {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fprintf(stderr, "password: ");
    std::fflush(stderr);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    const std::optional<std::string> password = readLine();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    if (!password || password->empty()) return std::nullopt;
    return password;
}
}  // namespace

std::optional<std::string> resolvePassword(const std::string& given) {
    if (!given.empty()) return given;
    if (auto fromEnvironment = Configuration::value(Configuration::kPassword)) return fromEnvironment;
    return promptWithoutEcho();
}

}  // namespace quenta::cli
