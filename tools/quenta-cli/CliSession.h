#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta::cli {

// One signed-in run of quenta-cli: stores the mobile number and password digest as the sign-in
// screen does, connects and signs in by token, printing every session status change and the
// sign-in reply as lines; then signs out. A sign-in that does not succeed puts back the mobile
// number and digest stored before it, so a refused attempt never replaces good credentials.
class CliSession {
public:
    static constexpr auto kSignInLimit = std::chrono::seconds(30);

    CliSession();
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // An ExitCode: kDone once signed in; kRefused with the service's text on stderr; kNoSignIn with
    // the address and reason as soon as a connection fails, or after kSignInLimit without an
    // answer; kWorkFailed when the credentials cannot be stored; kInterrupted on a stop request.
    int signIn(const std::string& mobile, const std::string& password);
    // Signs out, disconnects and prints "signed out".
    void signOut();
    // Why the connection to the service is down since it was signed in: none while it is up again.
    const std::optional<std::string>& lostService() const { return lostService_; }

private:
    void onConnectionEnded(const std::string& reason);
    void restoreCredentials();

    int lastStatus_;
    bool signedIn_ = false;
    std::optional<int> exitCode_;
    std::string failure_;
    std::optional<std::string> lostService_;
    std::string previousMobile_;
    std::optional<Bytes> previousDigest_;
};

// Prints a line on standard output at once.
void say(const std::string& line);

// A SIGINT or SIGTERM asks the command to stop (StopSignals): the waits below end early, and the
// command signs out (when signed in) and exits with kInterrupted. Main loop.
void requestStop();
bool stopRequested();
// Runs the main loop for `seconds` or until a stop is requested.
void stayConnected(std::chrono::seconds seconds);

}  // namespace quenta::cli
