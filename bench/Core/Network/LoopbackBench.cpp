// 10,000 requests in flight over loopback to a minimal replier (it sends each request frame back as
// its reply), from the client's message manager and from a raw Asio baseline that gathers its
// writes the way the client's socket does (up to 256 frames per write). The replier's cost is the
// same on both sides, so the ratio is the client's. Goal: every request matched and round trips per
// second at least half those of the baseline.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <thread>

#include <asio.hpp>
#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace quenta;

namespace {
constexpr int kRequests = 10000;
constexpr size_t kMaxGather = 256;
constexpr size_t kActionAt = 12;  // the header's msgAction byte
constexpr uint8_t kReply = 2;

std::shared_ptr<ProtocolBase> request(int id) {
    auto message = std::make_shared<ProtocolBase>();
    message->packageHeader().msgAction = 1;
    message->packageHeader().ptclModelType = 5102;
    message->setBody({{"sessionId", "0123456789abcdef"}, {"msgId", id}, {"content", "aGVsbG8="}});
    message->pack();
    return message;
}

// Answers every request frame on each accepted connection with the same frame marked as a reply,
// writing all the whole frames of one read at once. It runs on a thread of its own.
class MinimalReplier {
public:
    MinimalReplier() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~MinimalReplier() {
        io_.stop();
        thread_.join();
    }
    asio::ip::tcp::endpoint endpoint() const { return acceptor_.local_endpoint(); }

private:
    struct Served {
        explicit Served(asio::io_context& io) : socket(io) {}
        asio::ip::tcp::socket socket;
        std::array<uint8_t, 65536> buffer;
        std::vector<uint8_t> pending;
    };

    void accept() {
        auto served = std::make_shared<Served>(io_);
        acceptor_.async_accept(served->socket, [this, served](const asio::error_code& code) {
            if (code) return;
            served->socket.set_option(asio::ip::tcp::no_delay(true));
            read(served);
            accept();
        });
    }

    void read(std::shared_ptr<Served> served) {
        served->socket.async_read_some(asio::buffer(served->buffer), [this, served](const asio::error_code& code,
                                                                                   size_t length) {
            if (code) return;
            auto& pending = served->pending;
            pending.insert(pending.end(), served->buffer.begin(), served->buffer.begin() + length);
            size_t whole = 0;
            while (pending.size() - whole >= 4) {
                const size_t size = (size_t{pending[whole]} << 24 | size_t{pending[whole + 1]} << 16 |
                                     size_t{pending[whole + 2]} << 8 | pending[whole + 3]) + 4;
                if (pending.size() - whole < size) break;
                if (size > kActionAt) pending[whole + kActionAt] = kReply;
                whole += size;
            }
            asio::error_code ignored;
            asio::write(served->socket, asio::buffer(pending.data(), whole), ignored);
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole));
            read(served);
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
};

void BM_RawGatheredRoundTrips(benchmark::State& state) {
    MinimalReplier replier;
    asio::io_context clientIo;
    asio::ip::tcp::socket client(clientIo);
    client.connect(replier.endpoint());
    client.set_option(asio::ip::tcp::no_delay(true));
    std::vector<std::shared_ptr<ProtocolBase>> frames;
    size_t total = 0;
    for (int i = 0; i < kRequests; ++i) {
        frames.push_back(request(i));
        frames.back()->setHeaderSeq(static_cast<uint16_t>(i));  // numbered as the manager numbers them
        total += frames.back()->packingData().size();
    }
    for (auto _ : state) {
        // Every frame is queued at once, as the client's senders queue them; each write takes what
        // one gathered write may.
        std::deque<asio::const_buffer> queued;
        for (const auto& frame : frames) queued.emplace_back(asio::buffer(frame->packingData()));
        size_t received = 0;
        std::array<uint8_t, 65536> buffer;
        std::function<void()> writeQueued = [&] {
            if (queued.empty()) return;
            std::vector<asio::const_buffer> gathered(queued.begin(),
                                                     queued.begin() + static_cast<std::ptrdiff_t>(std::min(kMaxGather, queued.size())));
            client.async_write_some(gathered, [&](const asio::error_code& code, size_t written) {
                if (code) return;
                while (written > 0) {
                    auto& front = queued.front();
                    const size_t taken = std::min(written, front.size());
                    front += taken;
                    written -= taken;
                    if (front.size() == 0) queued.pop_front();
                }
                writeQueued();
            });
        };
        std::function<void()> readMore = [&] {
            client.async_read_some(asio::buffer(buffer), [&](const asio::error_code& code, size_t length) {
                received += length;
                if (!code && received < total) readMore();
            });
        };
        writeQueued();
        readMore();
        clientIo.run();
        clientIo.restart();
        if (received != total) state.SkipWithError("replies lost");
    }
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRequests), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawGatheredRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageManagerRoundTrips(benchmark::State& state) {
    // A private data folder: no address remembered from another run.
    const auto home = std::filesystem::temp_directory_path() / ("quenta-bench-" + std::to_string(::getpid()));
    DataLocations::setHome(home);
    UserDefaults::resetStandard();
    MinimalReplier replier;
    auto manager = MessageManager::create();
    manager->openConnection("", replier.endpoint().port());
    if (!RunLoop::main().runUntil([&] { return manager->isConnected(); }, Clock::current()->now() + std::chrono::seconds(5))) {
        state.SkipWithError("no connection");
        return;
    }

    std::vector<std::shared_ptr<ProtocolBase>> requests;
    for (int i = 0; i < kRequests; ++i) requests.push_back(request(i));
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
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_MessageManagerRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
