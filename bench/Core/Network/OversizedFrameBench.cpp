// What one push carrying a text of 30 MiB costs the receiving connection in memory. The service is
// a child process (so that building the push costs the measured process nothing) that writes the
// push, then a small one; the client's message manager reads both. Measured: the process's peak
// resident memory over what it held before the push, and that the small push still arrives on the
// same connection. Two texts: random letters (the compressed body alone is over the body bound)
// and one repeated letter (a small frame that inflates past it). Goal: the peak stays within the
// body bound (16 MiB) plus what a socket read holds, whatever the text's size.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/ProtocolBase.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace quenta;

namespace {
constexpr size_t kTextBytes = 30 * 1024 * 1024;
constexpr uint32_t kBigPush = 5201;
constexpr uint32_t kSmallPush = 5202;

Bytes push(uint32_t command, nlohmann::json body) {
    ProtocolBase message;
    message.packageHeader().msgAction = 1;
    message.packageHeader().ptclModelType = command;
    message.setBody(std::move(body));
    message.pack();
    return message.packingData();
}

std::string text(bool random) {
    if (!random) return std::string(kTextBytes, 'x');
    std::mt19937 generator(5);
    std::string letters(kTextBytes, ' ');
    for (char& c : letters) c = static_cast<char>('a' + generator() % 26);
    return letters;
}

// The child: accepts one connection, writes the big push and the small one, and waits for the
// client to close.
[[noreturn]] void serve(int listener, bool random) {
    const int connection = accept(listener, nullptr, nullptr);
    Bytes bytes = push(kBigPush, {{"userMessage", {{"id", 1}, {"message", Base64::encode(std::string_view(text(random)))}}}});
    const Bytes small = push(kSmallPush, {{"n", 1}});
    bytes.insert(bytes.end(), small.begin(), small.end());
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(connection, bytes.data() + written, bytes.size() - written);
        if (n <= 0) _exit(1);
        written += static_cast<size_t>(n);
    }
    char sink[256];
    while (read(connection, sink, sizeof sink) > 0) {
    }
    _exit(0);
}

// A field of /proc/self/status, in KiB.
long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

class PushCounter : public PushHandler {
public:
    std::atomic<int> small{0}, big{0};
    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        ++(packet->getProtocolType() == static_cast<int32_t>(kSmallPush) ? small : big);
        Dispatch::async_main([] {});  // the main loop looks at the count again
    }
};

void BM_PeakMemoryOfA30MiBTextPush(benchmark::State& state) {
    const bool random = state.range(0) != 0;
    const auto home = std::filesystem::temp_directory_path() / ("quenta-bench-" + std::to_string(::getpid()));
    DataLocations::setHome(home);
    UserDefaults::resetStandard();
    for (auto _ : state) {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            state.SkipWithError("no listening socket");
            return;
        }
        const pid_t child = fork();
        if (child == 0) serve(listener, random);
        close(listener);

        auto counter = std::make_shared<PushCounter>();
        auto manager = MessageManager::create();
        manager->setDispatcher(counter);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const long before = statusKiB("VmRSS");
        manager->openConnection("", ntohs(address.sin_port));
        const bool arrived = RunLoop::main().runUntil([&] { return counter->small == 1; },
                                                      Clock::current()->now() + std::chrono::seconds(60));
        const long peak = statusKiB("VmHWM");
        state.counters["peak_over_start_MiB"] = static_cast<double>(peak - before) / 1024.0;
        state.counters["next_push_on_same_connection"] = arrived && manager->isConnected();
        state.counters["big_pushes_handed_on"] = counter->big.load();
        manager->stopReceiving();
        manager.reset();
        waitpid(child, nullptr, 0);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_PeakMemoryOfA30MiBTextPush)->ArgName("random")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
