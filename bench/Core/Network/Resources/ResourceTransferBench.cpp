// A 20 MiB file uploaded and downloaded through the local service (run in a child process, so its
// memory is not counted): by the resource manager, and by a raw Asio client that writes the same
// frames, reads the replies into fresh buffers and stores the downloaded file as the client does.
// Both talk to the same service doing the same work (it copies each upload into its store), so
// the figures compare the client with the least a client can do. Only the transfers are timed.
// Goals: at least half the raw throughput (upload_MiB_s and download_MiB_s give each direction
// alone); peak memory of the client during the upload at most 3x the file size, counting the file
// the caller hands over (peak_upload_x_file). peak_download_x_file is the growth of resident memory
// during the download, in file sizes.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <asio.hpp>
#include <nlohmann/json.hpp>

#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Resources/ShortSessionMaintainer.h"
#include "Core/Protocol/ProtocolBindSession.h"
#include "Core/Protocol/ProtocolGetResource.h"
#include "Core/Protocol/ProtocolPostResource.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/NetworkReachability.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/SessionDesk.h"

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
        service::SessionDesk sessions(localService);
        sessions.addSession(kSessionId, "13912345678", kSessionKey);
        service::ResourceDesk desk(localService, sessions);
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

// Restarts the peak of resident memory; growthInFiles() is the peak since then above the resident
// memory then, in file sizes. Freed memory is handed back first, so that memory an earlier round
// freed is counted again when it is used again.
class PeakMemory {
public:
    PeakMemory() {
        ::malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        before_ = statusKiB("VmRSS");
    }
    double growthInFiles() const {
        const size_t peak = statusKiB("VmHWM");
        return static_cast<double>(peak - std::min(peak, before_)) * 1024.0 / kFileSize;
    }

private:
    size_t before_;
};

// The timings and worst peaks of the rounds, reported as counters.
struct Rounds {
    double uploadSeconds = 0;
    double downloadSeconds = 0;
    double worstUploadPeak = 0;
    double worstDownloadPeak = 0;

    // Times one round: `upload`, then `download`, each with its peak memory.
    bool run(benchmark::State& state, const std::function<bool()>& upload, const std::function<bool()>& download) {
        using Seconds = std::chrono::duration<double>;
        const PeakMemory uploadMemory;
        const auto start = std::chrono::steady_clock::now();
        const bool uploaded = upload();
        const auto uploadEnd = std::chrono::steady_clock::now();
        // The file the caller hands over counts, as it is held until written.
        worstUploadPeak = std::max(worstUploadPeak, uploadMemory.growthInFiles() + 1.0);
        const PeakMemory downloadMemory;
        const auto downloadStart = std::chrono::steady_clock::now();
        const bool downloaded = download();
        const auto end = std::chrono::steady_clock::now();
        worstDownloadPeak = std::max(worstDownloadPeak, downloadMemory.growthInFiles());
        uploadSeconds += Seconds(uploadEnd - start).count();
        downloadSeconds += Seconds(end - downloadStart).count();
        state.SetIterationTime(Seconds(uploadEnd - start + end - downloadStart).count());
        return uploaded && downloaded;
    }

    void report(benchmark::State& state) const {
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kFileSize));
        state.counters["peak_upload_x_file"] = worstUploadPeak;
        state.counters["peak_download_x_file"] = worstDownloadPeak;
        // Each direction alone, in MiB/s.
        const double mebibytes = static_cast<double>(state.iterations()) * kFileSize / (1024.0 * 1024.0);
        state.counters["upload_MiB_s"] = uploadSeconds > 0 ? mebibytes / uploadSeconds : 0;
        state.counters["download_MiB_s"] = downloadSeconds > 0 ? mebibytes / downloadSeconds : 0;
    }
};

// The service in its child process, shared by the benchmarks: started before any thread of the
// client exists, stopped at exit.
uint16_t servicePort() {
    struct ServiceProcess {
        pid_t child = 0;
        uint16_t port = startServiceProcess(child);
        ~ServiceProcess() {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
    };
    static ServiceProcess process;
    return process.port;
}

// A data folder of its own for one benchmark.
class BenchHome {
public:
    BenchHome() : home_(std::filesystem::temp_directory_path() / ("quenta-bench-res-" + std::to_string(::getpid()))) {
        DataLocations::setHome(home_);
        UserDefaults::resetStandard();
        HVSettings::getInstance()->setSessionKey(kSessionKey);
    }
    ~BenchHome() { std::filesystem::remove_all(home_); }

private:
    std::filesystem::path home_;
};

// A resource the service does not hold yet.
HVResourceInfo freshResource() {
    static int next = 0;
    HVResourceInfo info;
    info.setResID("bench-" + std::to_string(next++));
    info.setResMimeType("application/octet-stream");
    return info;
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
    const uint16_t port = servicePort();
    const BenchHome home;
    auto manager = ResourceManager::create(std::make_shared<BenchSession>(port));
    // Bound before the rounds, as the raw client is.
    manager->maintainer()->bindSession();
    RunLoop::main().runUntil([&] { return manager->maintainer()->isBinded(); },
                             Clock::current()->now() + std::chrono::seconds(60));
    const Bytes file = patternedFile();
    Rounds rounds;
    for (auto _ : state) {
        const HVResourceInfo info = freshResource();
        Bytes copy = file;
        const bool done = rounds.run(
            state, [&] { return await([&](auto delegate) { manager->uploadImgWithData(std::move(copy), info, delegate); }); },
            [&] { return await([&](auto delegate) { manager->getImgWithResID(*info.resID(), "", delegate); }); });
        if (!done) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    rounds.report(state);
    manager.reset();
}
BENCHMARK(BM_ResourceUploadDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The raw client's connection: frames written as they are packed, replies read whole.
class RawConnection {
public:
    explicit RawConnection(uint16_t port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    }
    // Writes the packed request, reads its reply frame into a fresh buffer and parses it into
    // `reply`; true when the reply reports success.
    bool exchange(const ProtocolBase& request, ProtocolBase& reply) {
        std::vector<asio::const_buffer> pieces;
        for (ByteView piece : request.packedPieces()) pieces.emplace_back(piece.data(), piece.size());
        asio::write(socket_, pieces);
        uint8_t size[4];
        asio::read(socket_, asio::buffer(size));
        const size_t length = size_t{size[0]} << 24 | size_t{size[1]} << 16 | size_t{size[2]} << 8 | size[3];
        Bytes frame(size, size + 4);
        frame.resize(4 + length);
        asio::read(socket_, asio::buffer(frame.data() + 4, length));
        reply.parse(std::move(frame));
        return reply.body() && reply.body()->value("stateCode", int64_t{-1}) == 0;
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
};

void BM_RawClientUploadDownload(benchmark::State& state) {
    const uint16_t port = servicePort();
    const BenchHome home;
    RawConnection connection(port);
    ProtocolBindSession bind;
    const std::string random = "bench-random";
    const uint64_t timestamp = 1;
    bind.setHeaderSeq(1);
    bind.setSessionID(std::string(kSessionId));
    bind.setRandom(random);
    bind.setTimestamp(static_cast<int64_t>(timestamp));
    bind.setAuthToken(service::SessionDesk::authToken(random, timestamp, kSessionKey));
    bind.pack();
    if (ProtocolBase bound; !connection.exchange(bind, bound)) {
        state.SkipWithError("bind refused");
        return;
    }
    const Bytes file = patternedFile();
    Rounds rounds;
    for (auto _ : state) {
        const HVResourceInfo info = freshResource();
        ProtocolPostResource upload;
        upload.setHeaderSeq(2);
        upload.setSessionID(std::string(kSessionId));
        upload.setResID(*info.resID());
        upload.setMimeType(*info.resMimeType());
        upload.setResData(Bytes(file));
        ProtocolGetResource download;
        download.setHeaderSeq(3);
        download.setSessionID(std::string(kSessionId));
        download.setResID(*info.resID());
        download.setResType("");
        if (upload.packFailure() || download.packFailure()) {
            state.SkipWithError("packing failed");
            break;
        }
        const bool done = rounds.run(
            state,
            [&] {
                ProtocolBase reply;
                return connection.exchange(upload, reply);
            },
            [&] {
                ProtocolBase reply;
                const bool answered = connection.exchange(download, reply);
                const std::optional<ByteView> attachment = reply.attachDataRes();
                return answered && attachment && CoreUtils::writeToDocFileWithData(*attachment, info);
            });
        if (!done) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    rounds.report(state);
}
BENCHMARK(BM_RawClientUploadDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
