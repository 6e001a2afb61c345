/*
 * Signs the command-line client in and out by turning notifications into fields that waits on the
 * main loop poll. The observers set up in the constructor write signedIn_, accepted_, exitCode_
 * and lostService_; signIn starts the connection and runs the loop until a reply, a failure or a
 * stop request settles the outcome. Afterwards the same observers keep track of a lost connection,
 * which lostForGood reports to waits elsewhere. The stop flag belongs to the process, not to one
 * session.
 */
#include "tools/quenta-cli/CliSession.h"

#include <cstdio>
#include <optional>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/ConnectionFailure.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "tools/quenta-cli/DataFolder.h"
#include "tools/quenta-cli/ExitCode.h"

namespace quenta::cli {

namespace {
constexpr auto kSignOutWait = std::chrono::milliseconds(500);
bool stopping = false;

std::string address() { return ServiceAddress::host() + ":" + std::to_string(ServiceAddress::port()); }
}  // namespace

// Only sets a flag: a wait ends when the loop next evaluates a condition that reads it.
void requestStop() { stopping = true; }

bool stopRequested() { return stopping; }

void stayConnected(std::chrono::seconds seconds) {
    RunLoop& loop = RunLoop::main();
    // One deadline on the loop's own clock serves both the loop and the waits for a locked store,
    // so neither outlasts the other.
    const TimePoint deadline = loop.clock().now() + seconds;
    // A store another program keeps locked holds no write past the limit.
    SQLiteDatabase::endLockWaitsAt(loop.sharedClock(), deadline);
    loop.runUntil(stopRequested, deadline);
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

CliSession::CliSession() : lastStatus_(HVSettings::kStatusOffline) {
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            // An announcement without a readable code is a refusal.
            const Outcome outcome = Outcome::from(notification).value_or(Outcome{-1, std::nullopt});
            const int64_t code = outcome.code;
            const std::string text = outcome.text();
            say("sign-in reply " + std::to_string(code) + (text.empty() ? "" : " " + text));
            if (code == 0) {
                signedIn_ = true;
            } else {
                // Any code but 0 lands here, including the -1 given to an announcement that could
                // not be read.
                failure_ = text;
                exitCode_ = kRefused;
            }
        },
        SessionManager::kLoginAnnouncement);
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification&) {
            const auto current = HVSettings::getInstance();
            // Repeated notifications of one status print nothing. lastStatus_ starts as offline,
            // so an offline status before the first change stays silent too.
            if (current->sysStatus() == lastStatus_) return;
            lastStatus_ = current->sysStatus();
            if (lastStatus_ == HVSettings::kStatusOnline) accepted_ = true;
            // Coming online again clears the loss, which also makes lostForGood false for the
            // waits that poll it.
            if (lastStatus_ == HVSettings::kStatusOnline && lostService_) {
                lostService_.reset();
                std::fprintf(stderr, "quenta-cli: signed in again\n");
            }
            say("status " + std::to_string(lastStatus_) + " " + current->sysDesc());
        },
        HVSettings::kSysStatusNotification);
    // A failed attempt, or the main connection's end, with a socket error: the address and the
    // reason, at once.
    for (const char* name : {MessageManager::kConnectFailedNotification, MessageManager::kDisconnectNotification}) {
        NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
            // The pointer form of any_cast gives null for an object of another type instead of
            // throwing. Announcements of another manager, or without an "err" entry, do not count
            // as a failed connection.
            const auto* manager = std::any_cast<MessageManager*>(&n.object());
            const auto error = n.userInfo().find("err");
            if (!manager || *manager != MessageManager::getInstance().get() || error == n.userInfo().end()) return;
            onConnectionEnded(describeConnectionFailure(ServiceAddress::host(), ServiceAddress::port(),
                                                        std::any_cast<const Error&>(error->second)));
        });
    }
}

CliSession::~CliSession() {
    // The observers capture this, so they must be gone before the object is. They were registered
    // with two centres, hence two removals.
    HVNotificationCenter::removeObserver(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CliSession::onConnectionEnded(const std::string& reason) {
    // Before the service has accepted the sign-in, a lost connection ends the attempt. The first
    // outcome stands: a refusal already noted is not overwritten by the disconnection that follows
    // it.
    if (!signedIn_ && !accepted_) {
        if (exitCode_) return;
        failure_ = "cannot connect to " + reason;
        exitCode_ = kNoSignIn;
        return;
    }
    // Only the first loss starts the grace period; a failed retry just updates the reason. Lost at
    // 0 s with a retry failing at 5 s, the service is lost for good at 8 s, not at 13 s.
    if (!lostService_) {
        std::fprintf(stderr, "quenta-cli: lost the service: %s\n", reason.c_str());
        RunLoop& loop = RunLoop::main();
        lostSince_ = loop.clock().now();
        loop.postAfter(kReconnectGrace, [] {});  // wakes the waits that end on lostForGood()
    }
    lostService_ = reason;
}

bool CliSession::lostForGood() const {
    return lostService_ && RunLoop::main().clock().now() - lostSince_ >= kReconnectGrace;
}

int CliSession::signIn(const std::string& mobile, const std::string& password) {
    const auto settings = HVSettings::getInstance();
    if (!settings->holdLogin(mobile, password)) {
        std::fprintf(stderr, "quenta-cli: no password digest could be made\n");
        return kWorkFailed;
    }
    // The address named now, not the one that worked last time.
    MessageManager::getInstance()->setLastLoginAddress(std::nullopt);

    RunLoop& loop = RunLoop::main();
    const auto maintainer = SessionMaintainer::getInstance();
    std::fprintf(stderr, "quenta-cli: connecting to %s\n", address().c_str());
    maintainer->connect();
    // The task also runs when the outcome came earlier, so it first checks that nothing has been
    // settled.
    loop.postAfter(kSignInLimit, [this] {
        if (signedIn_ || exitCode_) return;
        failure_ = "no answer from " + address() + " within " + std::to_string(kSignInLimit.count()) + " s";
        exitCode_ = kNoSignIn;
    });
    loop.runUntil([this] { return signedIn_ || exitCode_.has_value() || stopRequested(); });
    // Checked before the stop request, so a sign-in that succeeded as the stop arrived still keeps
    // its credentials and returns kDone.
    if (signedIn_) return keepCredentials();
    // Disconnects first and lets the tasks already queued run, then drops the login held in
    // memory, so nothing of the failed attempt is stored.
    maintainer->disConnect();
    loop.runPending();
    settings->dropHeldLogin();
    // The wait has no deadline of its own, so with neither a sign-in nor an exit code only a stop
    // request can have ended it.
    if (!exitCode_) return kInterrupted;
    if (*exitCode_ == kRefused) {
        std::fprintf(stderr, "quenta-cli: sign-in refused: %s\n", failure_.c_str());
    } else {
        std::fprintf(stderr, "quenta-cli: no sign-in: %s\n", failure_.c_str());
    }
    return *exitCode_;
}

int CliSession::keepCredentials() {
    Error error;
    if (HVSettings::getInstance()->keepHeldLogin(&error)) return kDone;
    // The folder is probed for a concrete reason, such as a full disk; the store's own error is
    // used only when the probe finds none.
    std::fprintf(stderr, "quenta-cli: the password digest could not be stored: %s\n",
                 dataFolderProblem().value_or(error.description).c_str());
    signOut();
    return kWorkFailed;
}

void CliSession::signOut() {
    RunLoop& loop = RunLoop::main();
    SessionManager::getInstance()->logout();
    // The condition is never true, so this runs the loop for the whole 500 ms, even after a stop
    // request, and gives the logout time to go out before the connection is closed.
    loop.runUntil([] { return false; }, loop.clock().now() + kSignOutWait);
    SessionMaintainer::getInstance()->disConnect();
    loop.runPending();
    say("signed out");
}

}  // namespace quenta::cli
