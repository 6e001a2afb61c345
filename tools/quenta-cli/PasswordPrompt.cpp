#include "tools/quenta-cli/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "Platform/Foundation/Configuration.h"

namespace quenta::cli {

namespace {
std::optional<std::string> promptWithoutEcho() {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fprintf(stderr, "password: ");
    std::fflush(stderr);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::string password;
    const bool read = static_cast<bool>(std::getline(std::cin, password));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    if (!read || password.empty()) return std::nullopt;
    return password;
}
}  // namespace

std::optional<std::string> resolvePassword(const std::string& given) {
    if (!given.empty()) return given;
    if (auto fromEnvironment = Configuration::value(Configuration::kPassword)) return fromEnvironment;
    return promptWithoutEcho();
}

}  // namespace quenta::cli
