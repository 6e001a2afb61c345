#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace quenta::cli {

// One signed-in run of quenta-cli: stores the mobile number and password digest as the sign-in
// screen does, connects and signs in by token, printing every session status change and the
// sign-in reply as lines; then signs out.
class CliSession {
public:
    static constexpr auto kSignInLimit = std::chrono::seconds(30);

    CliSession();
    ~CliSession();

    // 0 once signed in; 1 with the service's text on stderr when refused; 3 without a sign-in
    // within kSignInLimit.
    int signIn(const std::string& mobile, const std::string& password);
    // Signs out, disconnects and prints "signed out".
    void signOut();

private:
    int lastStatus_;
    bool signedIn_ = false;
    std::optional<int> exitCode_;
    std::string refusal_;
};

// Prints a line on standard output at once.
void say(const std::string& line);

// A SIGINT or SIGTERM asks the command to stop (StopSignals): the waits below end early, and the
// command signs out and exits as at the end of its time. Main loop.
void requestStop();
bool stopRequested();
// Runs the main loop for `seconds` or until a stop is requested.
void stayConnected(std::chrono::seconds seconds);

}  // namespace quenta::cli
