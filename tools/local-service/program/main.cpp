// The local service as a program: listens on 127.0.0.1 (port 62715 unless --port says otherwise)
// until it is ended, answering the sign-in and the resource commands (files are kept in memory).
// With --demo it knows the demo account (kDemoMobile, kDemoPassword) and its three groups.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "tools/local-service/AccountDesk.h"
#include "tools/local-service/GroupArchiveDesk.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace {
constexpr const char* kDemoMobile = "13800000000";
constexpr const char* kDemoPassword = "quenta-demo";
}  // namespace

int main(int argc, char** argv) {
    unsigned port = 62715;
    bool heartbeatEcho = true;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            port = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--demo") {
            demo = true;
        } else if (argument == "--no-heartbeat-echo") {
            heartbeatEcho = false;
        } else {
            std::fprintf(stderr, "usage: %s [--port N (0: any free port)] [--demo] [--no-heartbeat-echo]\n", argv[0]);
            return 2;
        }
    }
    if (port > 65535) {
        std::fprintf(stderr, "port out of range\n");
        return 2;
    }
    quenta::service::LocalService service(quenta::RunLoop::main());
    service.setHeartbeatEcho(heartbeatEcho);
    quenta::service::SessionDesk desk(service);
    if (demo) desk.addAccount(kDemoMobile, kDemoPassword);
    quenta::service::ResourceDesk resources(
        service, [&desk](const std::string& sessionId) { return desk.sessionKeyOf(sessionId); }, desk.randoms());
    quenta::service::GroupDesk groups(service, desk);
    quenta::service::GroupArchiveDesk archive(service, desk, groups);
    quenta::service::AccountDesk accounts(service, desk);
    if (demo) {
        groups.createGroup(kDemoMobile, "Product team", {{{"loginName", "13800000001"}, {"name", "Lin"}}});
        groups.createGroup("13800000002", "Lunch", {{{"loginName", kDemoMobile}}, {{"loginName", "13800000003"}}});
        groups.createGroup(kDemoMobile, "Release", {});
    }
    const uint16_t listening = service.start(static_cast<uint16_t>(port));
    std::printf("local-service listening on 127.0.0.1:%u\n", listening);
    if (demo) std::printf("demo account: mobile %s, password %s\n", kDemoMobile, kDemoPassword);
    std::fflush(stdout);
    quenta::RunLoop::main().run();
    return 0;
}
