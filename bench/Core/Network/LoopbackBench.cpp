// 10,000 requests in flight to the local service over loopback, against a raw Asio echo of the same
// frames (each written with its own async_write, echoed as read). Goal: every request matched and
// round trips per second at least half those of the echo.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <asio.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tools/local-service/LocalService.h"

using namespace quenta;

namespace {
constexpr int kRequests = 10000;

std::shared_ptr<ProtocolBase> request(uint16_t seq) {
    auto message = std::make_shared<ProtocolBase>();
    message->packageHeader().msgAction = 1;
    message->packageHeader().ptclModelType = 5102;
    message->setHeaderSeq(seq);
    message->setBody({{"sessionId", "0123456789abcdef"}, {"msgId", seq}, {"content", "aGVsbG8="}});
    message->pack();
    return message;
}

void BM_RawAsioEcho(benchmark::State& state) {
    asio::io_context serverIo, clientIo;
    asio::ip::tcp::acceptor acceptor(serverIo, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket served(serverIo);
    std::array<uint8_t, 65536> serverBuffer;
    std::function<void()> echo = [&] {
        served.async_read_some(asio::buffer(serverBuffer), [&](const asio::error_code& code, size_t length) {
            if (code) return;
            asio::write(served, asio::buffer(serverBuffer.data(), length));
            echo();
        });
    };
    acceptor.async_accept(served, [&](const asio::error_code&) { echo(); });
    std::thread serverThread([&] { serverIo.run(); });

    asio::ip::tcp::socket client(clientIo);
    client.connect(acceptor.local_endpoint());
    client.set_option(asio::ip::tcp::no_delay(true));
    std::vector<std::shared_ptr<ProtocolBase>> frames;
    size_t total = 0;
    for (int i = 0; i < kRequests; ++i) {
        frames.push_back(request(static_cast<uint16_t>(i)));
        total += frames.back()->packingData().size();
    }
    for (auto _ : state) {
        size_t received = 0;
        size_t next = 0;
        std::array<uint8_t, 65536> buffer;
        std::function<void()> writeNext = [&] {
            if (next == frames.size()) return;
            asio::async_write(client, asio::buffer(frames[next++]->packingData()),
                              [&](const asio::error_code&, size_t) { writeNext(); });
        };
        std::function<void()> readMore = [&] {
            client.async_read_some(asio::buffer(buffer), [&](const asio::error_code& code, size_t length) {
                received += length;
                if (!code && received < total) readMore();
            });
        };
        writeNext();
        readMore();
        clientIo.run();
        clientIo.restart();
    }
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRequests), benchmark::Counter::kIsRate);
    client.close();
    serverIo.stop();
    serverThread.join();
}
BENCHMARK(BM_RawAsioEcho)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageManagerToLocalService(benchmark::State& state) {
    // A private data folder: no address remembered from another run.
    const auto home = std::filesystem::temp_directory_path() / ("quenta-bench-" + std::to_string(::getpid()));
    DataLocations::setHome(home);
    UserDefaults::resetStandard();
    // The service answers on a loop and thread of its own, as it would in its own process.
    RunLoop serviceLoop(std::make_shared<SteadyClock>());
    std::thread serviceThread([&] {
        serviceLoop.bindToCurrentThread();
        serviceLoop.run();
    });
    service::LocalService service(serviceLoop);
    service.start();
    auto manager = MessageManager::create();
    manager->openConnection("", service.port());
    if (!RunLoop::main().runUntil([&] { return manager->isConnected(); }, Clock::current()->now() + std::chrono::seconds(5))) {
        state.SkipWithError("no connection");
        return;
    }

    std::vector<std::shared_ptr<ProtocolBase>> requests;
    for (int i = 0; i < kRequests; ++i) requests.push_back(request(static_cast<uint16_t>(i)));
    std::atomic<int> replies{0}, errors{0};
    auto target = std::make_shared<int>();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        target, [&](const Error&, const std::any&) { ++errors; },
        [&](const std::shared_ptr<ProtocolBase>&, const std::any&) {
            if (++replies % kRequests == 0) Dispatch::async_main([] {});
        },
        std::any());
    for (auto _ : state) {
        const int before = replies.load();
        for (auto& message : requests) manager->sendMessage(message, delegate);
        RunLoop::main().runUntil([&] { return replies.load() - before == kRequests || errors.load() > 0; });
    }
    if (errors.load() > 0 || manager->pendingCount() != 0) state.SkipWithError("requests lost or failed");
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRequests), benchmark::Counter::kIsRate);
    manager.reset();
    service.stop();
    serviceLoop.stop();
    serviceThread.join();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_MessageManagerToLocalService)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
