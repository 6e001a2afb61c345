// Timer scheduling with many pending timers, against std::priority_queue holding the same entries,
// and posting to the main loop. Compare the figures of one run: the goal is a ratio of at most 2.
#include <benchmark/benchmark.h>

#include <functional>
#include <algorithm>
#include <queue>
#include <random>
#include <vector>

#include "Platform/Foundation/RunLoop.h"

using namespace quenta;

namespace {
constexpr int kTimers = 65536;

std::vector<Duration> randomDelays() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> millis(1, 600000);
    std::vector<Duration> delays(kTimers);
    for (auto& delay : delays) delay = std::chrono::milliseconds(millis(random));
    return delays;
}

void BM_PriorityQueueBaseline(benchmark::State& state) {
    const auto delays = randomDelays();
    struct Entry {
        TimePoint deadline;
        uint64_t order;
        std::function<void()> task;
        bool operator<(const Entry& other) const {
            return deadline > other.deadline || (deadline == other.deadline && order > other.order);
        }
    };
    const TimePoint now = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::priority_queue<Entry> queue;
        uint64_t order = 0;
        for (const auto& delay : delays) queue.push({now + delay, order++, [] {}});
        while (!queue.empty()) queue.pop();
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_PriorityQueueBaseline)->Unit(benchmark::kMillisecond);

void BM_ScheduleAndCancelTimers(benchmark::State& state) {
    const auto delays = randomDelays();
    RunLoop loop(std::make_shared<ManualClock>());
    std::vector<TimerId> ids(kTimers);
    std::mt19937 random(11);
    std::vector<size_t> cancelOrder(kTimers);
    for (size_t i = 0; i < cancelOrder.size(); ++i) cancelOrder[i] = i;
    std::shuffle(cancelOrder.begin(), cancelOrder.end(), random);
    for (auto _ : state) {
        for (int i = 0; i < kTimers; ++i) ids[i] = loop.postAfter(delays[i], [] {});
        for (size_t index : cancelOrder) loop.cancel(ids[index]);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_ScheduleAndCancelTimers)->Unit(benchmark::kMillisecond);

void BM_PostAndRun(benchmark::State& state) {
    RunLoop loop(std::make_shared<ManualClock>());
    int counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) loop.post([&counter] { ++counter; });
        loop.runPending();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_PostAndRun);
}  // namespace
