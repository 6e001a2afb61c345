// A signed-in client catching up 50,000 offline one-to-one messages from the local service over a
// real socket: the start-up message synchronisation and the ones the service orders after each
// page, every message stored once. Pages of 1,000 (the service's own size) against one reply of
// all 50,000 (with the body limit raised so that it is read at all). The counter peak_MiB is how
// far the process's resident memory rose above the signed-in idle client during the catch-up
// (the in-process service's pages count too); goal: with pages, at most 32 MiB whatever the
// backlog, where the single reply grows with it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Core/Business/HVServiceInit.h"
#include "Core/Business/SynchManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/RunLoop.h"
#include "bench/Core/Business/BenchSupport.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/MessageDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
namespace {

constexpr const char* kMobile = "13900000001";
constexpr const char* kPeer = "13900000002";
constexpr const char* kPassword = "bench";
constexpr int kBacklog = 50000;

int64_t storedCount() {
    return HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getUnreadCountByMobile(std::string(kPeer));
}

void BM_CatchUp(benchmark::State& state) {
    const auto pageSize = static_cast<size_t>(state.range(0));
    BenchHome home("quenta-bench-catch-up");
    PacketLimits limits;
    limits.maxInflatedBodySize = 256 * 1024 * 1024;
    PacketLimits::setCurrent(limits);
    service::LocalService service{RunLoop::main()};
    service::SessionDesk desk{service};
    service::GroupDesk groups{service, desk};
    service::MessageDesk messages{service, desk, groups};
    messages.setSyncPageSize(pageSize);
    desk.addAccount(kMobile, kPassword);
    for (int i = 0; i < kBacklog; ++i) {
        messages.send(kPeer, {{"messageType", 1},
                              {"dialogId", kMobile},
                              {"message", Base64::encode(std::string_view("offline message " + std::to_string(i)))},
                              {"contentType", 0}});
    }
    const uint16_t port = service.start();
    setenv("QUENTA_SERVICE_HOST", "127.0.0.1", 1);
    setenv("QUENTA_SERVICE_PORT", std::to_string(port).c_str(), 1);
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->loginWithName(kMobile, kPassword);
    HVDatabaseManager::resetInstance();
    HVServiceInit::install();
    SynchManager::getInstance().reset();
    RunLoop& loop = RunLoop::main();
    const int64_t idle = statusKilobytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here on
    for (auto _ : state) {
        SessionMaintainer::getInstance()->connect();
        HVServiceInit::getInstance()->setCanSync(true);
        if (!loop.runUntil([] { return storedCount() == kBacklog; }, loop.clock().now() + std::chrono::minutes(10))) {
            state.SkipWithError("the backlog did not arrive");
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(statusKilobytes("VmHWM") - idle) / 1024.0;
    state.counters["messages"] = static_cast<double>(storedCount());
    SessionMaintainer::getInstance()->disConnect();
    SessionMaintainer::resetInstance();
    HVServiceInit::resetInstance();
    SynchManager::getInstance().reset();
    HVDatabaseManager::resetInstance();
    HVSettings::setPrivateSettingsStorage(nullptr);
    service.stop();
    PacketLimits::setCurrent({});
}
BENCHMARK(BM_CatchUp)
        ->Arg(service::MessageDesk::kSyncPageSize)
        ->Arg(kBacklog)
        ->ArgName("page")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);

}  // namespace
}  // namespace quenta
