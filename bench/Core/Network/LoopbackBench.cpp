// 10,000 requests in flight over loopback to a minimal replier (it sends each request frame back as
// its reply), from the client's message manager and from a minimal client that does only what every
// client must: packs each request's JSON body into a frame, writes the frames gathered as the
// client's socket does (up to 256 frames per write), cuts the replies out of the byte stream and
// parses each one. Both run alternately in the same run over the same kind of socket; the measure
// is CPU time per request, the process's less the replier thread's, which is the same work on both
// sides. Goal: every request matched, and the message manager's CPU per request at most 2 times the
// minimal client's (what it adds: sequence numbers, the pending table, resend timers, the decode
// queue and the delivery of each answer to its delegate).
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>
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
    // CPU seconds of the replier's thread so far.
    double cpuSeconds() {
        clockid_t clock;
        pthread_getcpuclockid(thread_.native_handle(), &clock);
        return cpuSecondsOf(clock);
    }
    static double cpuSecondsOf(clockid_t clock) {
        timespec time{};
        clock_gettime(clock, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    }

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

// CPU seconds of the process outside the replier's thread while the work runs.
template <class Work>
double clientCpuSeconds(MinimalReplier& replier, Work work) {
    const double process = MinimalReplier::cpuSecondsOf(CLOCK_PROCESS_CPUTIME_ID);
    const double replying = replier.cpuSeconds();
    work();
    return MinimalReplier::cpuSecondsOf(CLOCK_PROCESS_CPUTIME_ID) - process - (replier.cpuSeconds() - replying);
}

// The minimal client: frames, packs and parses the same bodies over its own loopback socket.
class MinimalClient {
public:
    explicit MinimalClient(const asio::ip::tcp::endpoint& endpoint) : socket_(io_) {
        socket_.connect(endpoint);
        socket_.set_option(asio::ip::tcp::no_delay(true));
    }
    // The number of replies parsed.
    int roundTrips() {
        std::vector<std::shared_ptr<ProtocolBase>> frames;
        for (int i = 0; i < kRequests; ++i) {
            frames.push_back(request(i));
            frames.back()->setHeaderSeq(static_cast<uint16_t>(i));
        }
        std::deque<asio::const_buffer> queued;
        for (const auto& frame : frames) queued.emplace_back(asio::buffer(frame->packingData()));
        int parsed = 0;
        Bytes pending;
        std::array<uint8_t, 65536> buffer;
        std::function<void()> writeQueued = [&] {
            if (queued.empty()) return;
            std::vector<asio::const_buffer> gathered(queued.begin(),
                                                     queued.begin() + static_cast<std::ptrdiff_t>(std::min(kMaxGather, queued.size())));
            socket_.async_write_some(gathered, [&](const asio::error_code& code, size_t written) {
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
            socket_.async_read_some(asio::buffer(buffer), [&](const asio::error_code& code, size_t length) {
                if (code) return;
                pending.insert(pending.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
                size_t whole = 0;
                while (pending.size() - whole >= 4) {
                    const size_t size = (size_t{pending[whole]} << 24 | size_t{pending[whole + 1]} << 16 |
                                         size_t{pending[whole + 2]} << 8 | pending[whole + 3]) + 4;
                    if (pending.size() - whole < size) break;
                    ProtocolBase reply;
                    reply.parse(Bytes(pending.begin() + static_cast<std::ptrdiff_t>(whole),
                                      pending.begin() + static_cast<std::ptrdiff_t>(whole + size)));
                    if (reply.body()) ++parsed;
                    whole += size;
                }
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole));
                if (parsed < kRequests) readMore();
            });
        };
        writeQueued();
        readMore();
        io_.run();
        io_.restart();
        return parsed;
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
};

void BM_MessageManagerAgainstMinimalClient(benchmark::State& state) {
    // A private data folder: no address remembered from another run.
    const auto home = std::filesystem::temp_directory_path() / ("quenta-bench-" + std::to_string(::getpid()));
    DataLocations::setHome(home);
    UserDefaults::resetStandard();
    MinimalReplier replier;
    MinimalClient minimal(replier.endpoint());
    auto manager = MessageManager::create();
    manager->openConnection("", replier.endpoint().port());
    if (!RunLoop::main().runUntil([&] { return manager->isConnected(); }, Clock::current()->now() + std::chrono::seconds(5))) {
        state.SkipWithError("no connection");
        return;
    }

    std::atomic<int> replies{0}, errors{0};
    auto target = std::make_shared<int>();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        target, [&](const Error&, const std::any&) { ++errors; },
        [&](const std::shared_ptr<ProtocolBase>&, const std::any&) {
            if (++replies % kRequests == 0) Dispatch::async_main([] {});
        },
        std::any());
    double client = 0;
    double baseline = 0;
    for (auto _ : state) {
        baseline += clientCpuSeconds(replier, [&] {
            if (minimal.roundTrips() != kRequests) state.SkipWithError("minimal client lost replies");
        });
        const auto start = std::chrono::steady_clock::now();
        client += clientCpuSeconds(replier, [&] {
            const int before = replies.load();
            for (int i = 0; i < kRequests; ++i) manager->sendMessage(request(i), delegate);
            RunLoop::main().runUntil([&] { return replies.load() - before == kRequests || errors.load() > 0; });
        });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (errors.load() > 0 || manager->pendingCount() != 0) state.SkipWithError("requests lost or failed");
    const double requests = static_cast<double>(state.iterations()) * kRequests;
    state.counters["client_cpu_us_per_request"] = client / requests * 1e6;
    state.counters["minimal_cpu_us_per_request"] = baseline / requests * 1e6;
    state.counters["ratio"] = client / baseline;
    state.counters["goal"] = 2;
    manager.reset();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_MessageManagerAgainstMinimalClient)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
