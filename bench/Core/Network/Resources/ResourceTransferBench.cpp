// A 20 MiB file uploaded and downloaded through the resource connection to the local service (run
// in a child process, so its memory is not counted), against a raw Asio transfer of the same bytes
// both ways. Goals: at least half the raw throughput (upload_MiB_s and download_MiB_s give each
// direction alone); peak memory of the client during the upload at most 3x the file size (counter
// peak_upload_x_file). The raw transfer is run twice: into buffers reused every round, and into a
// fresh buffer per file that the receiver keeps, as a store of the files must.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <asio.hpp>

#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Platform/Net/NetworkReachability.h"
#include "Core/Network/Resources/ShortSessionMaintainer.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"

using namespace quenta;

namespace {

constexpr size_t kFileSize = 20 * 1024 * 1024;
const Bytes kSessionKey(16, 0x5a);
constexpr const char* kSessionId = "bench-session";

class BenchSession : public ResourceSession {
public:
    explicit BenchSession(uint16_t port) : port_(port) {}
    std::optional<std::string> currentSessionId() const override { return kSessionId; }
    bool isOnline() const override { return true; }
    std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const override { return nullptr; }
    uint16_t servicePort() const override { return port_; }

private:
    uint16_t port_;
};

// The file both transfers move, made before any timing starts.
Bytes patternedFile() {
    Bytes file(kFileSize);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
    return file;
}

// Reads a /proc/self/status field in KiB.
size_t statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
    }
    return 0;
}

// The local service with its resource desk in a child process; returns its port.
uint16_t startServiceProcess(pid_t& child) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 0;
    child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        service::LocalService localService(RunLoop::main());
        service::RandomDesk randoms(localService);
        service::ResourceDesk desk(localService, [](const std::string& id) -> std::optional<Bytes> {
            if (id == kSessionId) return kSessionKey;
            return std::nullopt;
        }, randoms);
        const uint16_t port = localService.start();
        (void)!::write(pipeEnds[1], &port, sizeof port);
        RunLoop::main().run();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    uint16_t port = 0;
    (void)!::read(pipeEnds[0], &port, sizeof port);
    ::close(pipeEnds[0]);
    return port;
}

// Runs the main loop until the callback has answered; true on success.
bool await(const std::function<void(std::shared_ptr<MessageManagerDelegate>)>& start) {
    auto done = std::make_shared<std::atomic<int>>(0);  // 1 success, 2 failure
    auto delegate = std::make_shared<MessageManagerDelegate>(
        done, [done](const Error&, const std::any&) { done->store(2); Dispatch::async_main([] {}); },
        [done](const std::shared_ptr<ProtocolBase>&, const std::any&) { done->store(1); Dispatch::async_main([] {}); },
        std::any());
    start(delegate);
    RunLoop::main().runUntil([&] { return done->load() != 0; }, Clock::current()->now() + std::chrono::seconds(60));
    return done->load() == 1;
}

void BM_ResourceUploadDownload(benchmark::State& state) {
    pid_t child = 0;
    const uint16_t port = startServiceProcess(child);
    const auto home = std::filesystem::temp_directory_path() / ("quenta-bench-res-" + std::to_string(::getpid()));
    DataLocations::setHome(home);
    UserDefaults::resetStandard();
    HVSettings::getInstance()->setSessionKey(kSessionKey);
    auto manager = ResourceManager::create(std::make_shared<BenchSession>(port));
    const Bytes file = patternedFile();
    double worstPeak = 0;
    double uploadSeconds = 0;
    double downloadSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        const std::string id = "bench-" + std::to_string(round++);
        HVResourceInfo info;
        info.setResID(id);
        info.setResMimeType("application/octet-stream");
        Bytes copy = file;
        { std::ofstream("/proc/self/clear_refs") << "5"; }  // restarts the peak of resident memory
        const size_t before = statusKiB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        const bool uploaded = await([&](auto delegate) { manager->uploadImgWithData(std::move(copy), info, delegate); });
        const auto uploadEnd = std::chrono::steady_clock::now();
        const size_t peak = statusKiB("VmHWM");
        worstPeak = std::max(worstPeak, static_cast<double>(peak - std::min(peak, before)) * 1024.0 / kFileSize + 1.0);
        const bool downloaded = await([&](auto delegate) { manager->getImgWithResID(id, "", delegate); });
        uploadSeconds += std::chrono::duration<double>(uploadEnd - start).count();
        downloadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - uploadEnd).count();
        if (!uploaded || !downloaded) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kFileSize));
    state.counters["peak_upload_x_file"] = worstPeak;
    // Each direction alone, in MiB/s (the raw transfer's one-way figure is half its round trip's time).
    const double mebibytes = static_cast<double>(state.iterations()) * kFileSize / (1024.0 * 1024.0);
    state.counters["upload_MiB_s"] = uploadSeconds > 0 ? mebibytes / uploadSeconds : 0;
    state.counters["download_MiB_s"] = downloadSeconds > 0 ? mebibytes / downloadSeconds : 0;
    manager.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_ResourceUploadDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RawAsioTransfer(benchmark::State& state) {
    asio::io_context serverIo, clientIo;
    asio::ip::tcp::acceptor acceptor(serverIo, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket served(serverIo);
    Bytes serverBuffer(kFileSize);
    std::function<void()> serve = [&] {
        asio::async_read(served, asio::buffer(serverBuffer), [&](const asio::error_code& code, size_t) {
            if (code) return;
            asio::write(served, asio::buffer(serverBuffer));
            serve();
        });
    };
    acceptor.async_accept(served, [&](const asio::error_code&) { serve(); });
    std::thread serverThread([&] { serverIo.run(); });
    asio::ip::tcp::socket client(clientIo);
    client.connect(acceptor.local_endpoint());
    const Bytes file = patternedFile();
    Bytes back(kFileSize);
    for (auto _ : state) {
        asio::write(client, asio::buffer(file));
        asio::read(client, asio::buffer(back));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kFileSize));
    client.close();
    serverIo.stop();
    serverThread.join();
}
BENCHMARK(BM_RawAsioTransfer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RawAsioTransferKeepingEachFile(benchmark::State& state) {
    asio::io_context serverIo, clientIo;
    asio::ip::tcp::acceptor acceptor(serverIo, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket served(serverIo);
    std::vector<std::shared_ptr<Bytes>> kept;
    std::function<void()> serve = [&] {
        auto received = std::make_shared<Bytes>(kFileSize);
        asio::async_read(served, asio::buffer(*received), [&, received](const asio::error_code& code, size_t) {
            if (code) return;
            kept.push_back(received);
            asio::write(served, asio::buffer(*received));
            serve();
        });
    };
    acceptor.async_accept(served, [&](const asio::error_code&) { serve(); });
    std::thread serverThread([&] { serverIo.run(); });
    asio::ip::tcp::socket client(clientIo);
    client.connect(acceptor.local_endpoint());
    const Bytes file = patternedFile();
    std::vector<Bytes> downloaded;
    for (auto _ : state) {
        asio::write(client, asio::buffer(file));
        downloaded.emplace_back(kFileSize);
        asio::read(client, asio::buffer(downloaded.back()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kFileSize));
    client.close();
    serverIo.stop();
    serverThread.join();
}
BENCHMARK(BM_RawAsioTransferKeepingEachFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
