// The local service as a program: listens on 127.0.0.1 (port 62715 unless --port says otherwise)
// until it is ended, answering the sign-in and the resource commands (files are kept in memory).
// With --demo it holds the demo data (DemoData.h: the demo account, its peer, groups, a microblog,
// an activity, a document, a favourite) and a generated organisation directory (100,000 members,
// or N with --demo-members N) whose organisation accounts ("org7001", ...) have the password of
// --org-password (the desk's default otherwise); the first organisation's account has written to
// the demo account. With --certificate FILE it writes its certificate (DER) there, for the
// client's QUENTA_CERTIFICATE_FILE (passwords sent at registration and reset are encrypted with it).
// --answer-together C1,C2,... holds the answers of those commands on each connection until each
// was asked, then writes them in one write (the client receives them in one chunk);
// --sync-page-bytes N serves up to N bytes of messages in one synchronisation answer; with --demo,
// --backlog N,BYTES has the demo peer write N texts of BYTES bytes to the demo account before it
// signs in (a catch-up that large).
// Its web host (pages, survey answers, payment report, places) listens on a second port (any free one
// unless --web-port says otherwise); --places-key KEY makes places requests carry that key.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/RunLoop.h"
#include "QuentaVersion.h"
#include "tools/local-service/DemoData.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ServiceDesks.h"
#include "tools/local-service/ServiceWebSite.h"
#include "tools/local-service/SessionDesk.h"

namespace {
constexpr const char* kUsage =
    "usage: local-service [--port N (0: any free port; 62715 by default)] [--web-port N] [--places-key KEY] [--demo]\n"
    "                     [--demo-members N] [--org-password PASSWORD] [--certificate FILE] [--no-heartbeat-echo]\n"
    "                     [--answer-together COMMAND,COMMAND,...] [--sync-page-bytes N] [--backlog N,BYTES]\n"
    "                     [--help] [--version]\n";

// A port of 0 to 65535 written in digits; none otherwise.
std::optional<unsigned> portOf(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const unsigned long port = std::stoul(text);
    if (port > 65535) return std::nullopt;
    return static_cast<unsigned>(port);
}

// Command codes written in digits and separated by commas; none otherwise.
std::optional<std::vector<uint32_t>> commandsOf(const std::string& text) {
    std::vector<uint32_t> commands;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string code = text.substr(start, end - start);
        if (code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        commands.push_back(static_cast<uint32_t>(std::stoul(code)));
        start = end + 1;
    }
    return commands;
}
}  // namespace

int main(int argc, char** argv) {
    unsigned port = 62715;
    unsigned webPort = 0;
    std::string placesKey;
    bool heartbeatEcho = true;
    bool demo = false;
    quenta::service::OrganisationDesk::Size directory;
    std::string certificateFile;
    std::vector<uint32_t> answeredTogether;
    size_t syncPageBytes = 0;
    size_t backlogTexts = 0;
    size_t backlogTextBytes = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::printf("%s", kUsage);
            return 0;
        } else if (argument == "--version") {
            std::printf("local-service %s\n", kQuentaVersion);
            return 0;
        } else if ((argument == "--port" || argument == "--web-port") && i + 1 < argc) {
            const auto number = portOf(argv[++i]);
            if (!number) {
                std::fprintf(stderr, "local-service: %s: a port of 0 to 65535 expected, not \"%s\"\n", argument.c_str(), argv[i]);
                return 2;
            }
            (argument == "--port" ? port : webPort) = *number;
        } else if (argument == "--places-key" && i + 1 < argc) {
            placesKey = argv[++i];
        } else if (argument == "--demo") {
            demo = true;
        } else if (argument == "--demo-members" && i + 1 < argc) {
            directory.members = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (argument == "--org-password" && i + 1 < argc) {
            directory.accountPassword = argv[++i];
        } else if (argument == "--certificate" && i + 1 < argc) {
            certificateFile = argv[++i];
        } else if (argument == "--answer-together" && i + 1 < argc) {
            const auto commands = commandsOf(argv[++i]);
            if (!commands) {
                std::fprintf(stderr, "local-service: --answer-together: command codes separated by commas expected, not \"%s\"\n", argv[i]);
                return 2;
            }
            answeredTogether = *commands;
        } else if (argument == "--backlog" && i + 1 < argc) {
            char* rest = nullptr;
            backlogTexts = static_cast<size_t>(std::strtoull(argv[++i], &rest, 10));
            backlogTextBytes = *rest == ',' ? static_cast<size_t>(std::strtoull(rest + 1, nullptr, 10)) : 0;
            if (backlogTexts == 0 || backlogTextBytes == 0) {
                std::fprintf(stderr, "local-service: --backlog: N,BYTES expected, not \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (argument == "--sync-page-bytes" && i + 1 < argc) {
            syncPageBytes = static_cast<size_t>(std::strtoull(argv[++i], nullptr, 10));
        } else if (argument == "--no-heartbeat-echo") {
            heartbeatEcho = false;
        } else {
            std::fprintf(stderr, "local-service: unknown argument \"%s\"\n%s", argument.c_str(), kUsage);
            return 2;
        }
    }
    quenta::service::LocalService service(quenta::RunLoop::main());
    service.setHeartbeatEcho(heartbeatEcho);
    quenta::service::SessionDesk desk(service);
    quenta::service::ResourceDesk resources(
        service, desk);
    quenta::service::ServiceDesks desks(service, desk, resources);
    service.answerTogether(answeredTogether);
    if (syncPageBytes > 0) desks.messages.setSyncPageBytes(syncPageBytes);
    const std::string organisationAccount =
        quenta::service::OrganisationDesk::accountLoginName(quenta::service::OrganisationDesk::kFirstOrganisationId);
    // Stands in for the SMS gateway: the person registering or resetting reads the code here.
    desks.accounts.onCheckCodeSent([](const std::string& mobile, const std::string& code) {
        std::printf("check code sent by SMS: mobile %s, code %s\n", mobile.c_str(), code.c_str());
        std::fflush(stdout);
    });
    if (!certificateFile.empty()) {
        const auto& der = desk.serviceKey().certificate();
        std::ofstream(certificateFile, std::ios::binary).write(reinterpret_cast<const char*>(der.data()), std::streamsize(der.size()));
    }
    if (demo) {
        const auto seeded = quenta::service::DemoData::seed(desk, desks, resources, directory);
        std::printf("demo group: %lld\n", static_cast<long long>(seeded.teamGroup));
        for (size_t i = 0; i < backlogTexts; ++i) {
            std::string text = "backlog " + std::to_string(i + 1) + " ";
            text.resize(backlogTextBytes, static_cast<char>('a' + i % 26));
            desks.messages.send(quenta::service::DemoData::kPeerMobile,
                                {{"messageType", 1},
                                 {"dialogId", quenta::service::DemoData::kMobile},
                                 {"message", quenta::Base64::encode(std::string_view(text))},
                                 {"contentType", 0}});
        }
    }
    quenta::service::ServiceWebSite webSite(placesKey);
    uint16_t listening = 0;
    uint16_t webListening = 0;
    try {
        listening = service.start(static_cast<uint16_t>(port));
        webListening = webSite.start(static_cast<uint16_t>(webPort));
    } catch (const std::system_error& error) {
        // A port that is taken, or one this user may not open.
        std::fprintf(stderr, "local-service: cannot listen on 127.0.0.1:%u: %s\n", listening ? webPort : port,
                     error.code().message().c_str());
        return 1;
    }
    std::printf("local-service listening on 127.0.0.1:%u\n", listening);
    std::printf("local-service web host on 127.0.0.1:%u\n", webListening);
    if (demo) {
        using quenta::service::DemoData;
        std::printf("demo account: mobile %s, password %s\n", DemoData::kMobile, DemoData::kPassword);
        std::printf("demo peer: mobile %s, password %s\n", DemoData::kPeerMobile, DemoData::kPassword);
        std::printf("demo organisation account: %s, password %s\n", organisationAccount.c_str(), directory.accountPassword.c_str());
    }
    std::fflush(stdout);
    quenta::RunLoop::main().run();
    return 0;
}
