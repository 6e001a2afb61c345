#include "tools/quenta-cli/CliSession.h"

#include <cstdio>
#include <optional>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta::cli {

namespace {
constexpr auto kSignOutWait = std::chrono::milliseconds(500);
bool stopping = false;
}  // namespace

void requestStop() { stopping = true; }

bool stopRequested() { return stopping; }

void stayConnected(std::chrono::seconds seconds) {
    RunLoop& loop = RunLoop::main();
    loop.runUntil(stopRequested, loop.clock().now() + seconds);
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
                refusal_ = text;
                exitCode_ = 1;
            }
        },
        SessionManager::kLoginAnnouncement);
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification&) {
            const auto current = HVSettings::getInstance();
            if (current->sysStatus() == lastStatus_) return;
            lastStatus_ = current->sysStatus();
            say("status " + std::to_string(lastStatus_) + " " + current->sysDesc());
        },
        HVSettings::kSysStatusNotification);
}

CliSession::~CliSession() { HVNotificationCenter::removeObserver(this); }

int CliSession::signIn(const std::string& mobile, const std::string& password) {
    if (!HVSettings::getInstance()->loginWithName(mobile, password)) {
        std::fprintf(stderr, "quenta-cli: the password digest could not be stored\n");
        return 1;
    }
    // The address named now, not the one that worked last time.
    MessageManager::getInstance()->setLastLoginAddress(std::nullopt);

    RunLoop& loop = RunLoop::main();
    const auto maintainer = SessionMaintainer::getInstance();
    maintainer->connect();
    loop.postAfter(kSignInLimit, [this] {
        if (!signedIn_ && !exitCode_) exitCode_ = 3;
    });
    loop.runUntil([this] { return signedIn_ || exitCode_.has_value(); });
    if (!exitCode_) return 0;
    maintainer->disConnect();
    if (*exitCode_ == 1) {
        std::fprintf(stderr, "quenta-cli: sign-in refused: %s\n", refusal_.c_str());
    } else {
        std::fprintf(stderr, "quenta-cli: no sign-in within %lld s\n", static_cast<long long>(kSignInLimit.count()));
    }
    return *exitCode_;
}

void CliSession::signOut() {
    RunLoop& loop = RunLoop::main();
    SessionManager::getInstance()->logout();
    loop.runUntil([] { return false; }, loop.clock().now() + kSignOutWait);
    SessionMaintainer::getInstance()->disConnect();
    loop.runPending();
    say("signed out");
}

}  // namespace quenta::cli
