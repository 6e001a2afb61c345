// quenta-cli: runs the client core without screens against a configured service.
//
//   quenta-cli signin [--server HOST:PORT] --mobile M --password P [--seconds N]
//
// Stores the mobile number and password digest as the sign-in screen does, connects and signs in
// by token, prints every session status change and every push as one line, stays connected N
// seconds (5 by default; heart-beats included), signs out and exits 0. A refused sign-in exits 1
// with the service's text; no sign-in within kSignInLimit exits 3. The service address is
// $QUENTA_SERVICE_HOST / $QUENTA_SERVICE_PORT unless --server names one.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Core/Network/MessageManager.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/PushHandler.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"

namespace {

using namespace quenta;
using namespace std::chrono_literals;

constexpr auto kSignInLimit = 30s;
constexpr auto kSignOutWait = 500ms;

struct Options {
    std::string mobile;
    std::string password;
    long seconds = 5;
};

int usage() {
    std::fprintf(stderr,
                 "usage: quenta-cli signin [--server HOST:PORT] --mobile M --password P [--seconds N]\n");
    return 2;
}

// Applies --server to the environment the client core reads; false when it is malformed.
bool applyServer(const std::string& server) {
    const auto colon = server.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string host = server.substr(0, colon);
    const std::string port = server.substr(colon + 1);
    char* end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    if (port.empty() || *end || number == 0 || number > 65535) return false;
    setenv("QUENTA_SERVICE_HOST", host.c_str(), 1);
    setenv("QUENTA_SERVICE_PORT", port.c_str(), 1);
    return true;
}

std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "signin") return std::nullopt;
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (argument == "--server") {
            if (!applyServer(value)) return std::nullopt;
        } else if (argument == "--mobile") {
            options.mobile = value;
        } else if (argument == "--password") {
            options.password = value;
        } else if (argument == "--seconds") {
            char* end = nullptr;
            options.seconds = std::strtol(value.c_str(), &end, 10);
            if (*end || options.seconds < 0) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (options.mobile.empty() || options.password.empty()) return std::nullopt;
    return options;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Prints each push as one line.
class PrintingPushHandler : public PushHandler {
public:
    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        const int32_t code = packet->getProtocolType();
        RunLoop::main().post([code] { say("push " + std::to_string(code)); });
    }
};

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) return usage();

    const auto settings = HVSettings::getInstance();
    if (!settings->loginWithName(options->mobile, options->password)) {
        std::fprintf(stderr, "quenta-cli: the password digest could not be stored\n");
        return 1;
    }
    const auto manager = MessageManager::getInstance();
    // The address named now, not the one that worked last time.
    manager->setLastLoginAddress(std::nullopt);
    manager->setDispatcher(std::make_shared<PrintingPushHandler>());

    std::optional<int> exitCode;
    bool signedIn = false;
    std::string refusal;
    int lastStatus = HVSettings::kStatusOffline;
    const int observer = 0;
    HVNotificationCenter::addObserver(
        &observer,
        [&](const Notification&) {
            const auto current = HVSettings::getInstance();
            if (current->sysStatus() == lastStatus) return;
            lastStatus = current->sysStatus();
            say("status " + std::to_string(lastStatus) + " " + current->sysDesc());
        },
        HVSettings::kSysStatusNotification);
    HVNotificationCenter::addObserver(
        &observer,
        [&](const Notification& notification) {
            const auto& info = notification.userInfo();
            const int64_t code = std::any_cast<int64_t>(info.at("stateCode"));
            const auto desc = info.find("stateDesc");
            const std::string text = desc != info.end() ? std::any_cast<std::string>(desc->second) : "";
            say("sign-in reply " + std::to_string(code) + (text.empty() ? "" : " " + text));
            if (code == 0) {
                signedIn = true;
            } else {
                refusal = text;
                exitCode = 1;
            }
        },
        SessionManager::kLoginAnnouncement);

    RunLoop& loop = RunLoop::main();
    const auto maintainer = SessionMaintainer::getInstance();
    maintainer->connect();
    loop.postAfter(kSignInLimit, [&] {
        if (!signedIn && !exitCode) exitCode = 3;
    });
    loop.runUntil([&] { return signedIn || exitCode.has_value(); });
    if (exitCode) {
        maintainer->disConnect();
        if (*exitCode == 1) {
            std::fprintf(stderr, "quenta-cli: sign-in refused: %s\n", refusal.c_str());
        } else {
            std::fprintf(stderr, "quenta-cli: no sign-in within %lld s\n",
                         static_cast<long long>(kSignInLimit.count()));
        }
        return *exitCode;
    }

    const TimePoint until = loop.clock().now() + std::chrono::seconds(options->seconds);
    loop.runUntil([] { return false; }, until);
    SessionManager::getInstance()->logout();
    loop.runUntil([] { return false; }, loop.clock().now() + kSignOutWait);
    maintainer->disConnect();
    loop.runPending();
    HVNotificationCenter::removeObserver(&observer);
    say("signed out");
    return 0;
}
