#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Clock.h"

namespace quenta::cli {

// One signed-in run of quenta-cli: connects and signs in by token with the mobile number and
// password digest held in memory, printing every session status change and the sign-in reply as
// lines; then signs out. They are stored, as the sign-in screen stores them, only once the service
// accepted them: a refused attempt, or a process killed before the answer, never replaces the
// credentials stored before.
class CliSession {
public:
    static constexpr auto kSignInLimit = std::chrono::seconds(30);
    // How long a lost service may take to come back (the session tries again every 5 s) before a
    // command stops waiting for answers it cannot get.
    static constexpr auto kReconnectGrace = std::chrono::seconds(8);

    CliSession();
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // An ExitCode: kDone once signed in; kRefused with the service's text on stderr; kNoSignIn with
    // the address and reason as soon as a connection fails, or after kSignInLimit without an
    // answer; kWorkFailed (signed out again) when the accepted credentials cannot be stored;
    // kInterrupted on a stop request.
    int signIn(const std::string& mobile, const std::string& password);
    // Signs out, disconnects and prints "signed out".
    void signOut();
    // Why the connection to the service is down since it was signed in: none while it is up again.
    const std::optional<std::string>& lostService() const { return lostService_; }
    // Whether the service is lost and has not come back within kReconnectGrace.
    bool lostForGood() const;

private:
    void onConnectionEnded(const std::string& reason);
    // Stores the accepted credentials: kDone, or kWorkFailed with the reason on stderr.
    int keepCredentials();

    int lastStatus_;
    bool signedIn_ = false;
    // The session went online: the service accepted the sign-in. Its reply is announced on the main
    // loop after that, from another thread, so the connection may end in between: a lost service
    // then, not a failed sign-in.
    bool accepted_ = false;
    std::optional<int> exitCode_;
    std::string failure_;
    std::optional<std::string> lostService_;
    TimePoint lostSince_{};
};

// Prints a line on standard output at once.
void say(const std::string& line);

// A SIGINT or SIGTERM asks the command to stop (StopSignals): the waits below end early, and the
// command signs out (when signed in) and exits with kInterrupted. Main loop.
void requestStop();
bool stopRequested();
// Runs the main loop for `seconds` or until a stop is requested; a wait for a store another program
// locks ends with them.
void stayConnected(std::chrono::seconds seconds);

}  // namespace quenta::cli
