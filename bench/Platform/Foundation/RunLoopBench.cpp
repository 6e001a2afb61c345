// Timers with many pending, each pair doing the same work on both sides: scheduling every timer
// then firing every one (against std::priority_queue pushing then popping and calling the same
// entries), and scheduling every timer then cancelling every one in random order (against
// std::set inserting then erasing them in that order). Also posting to the main loop. Compare the
// figures of one run: the goal is a ratio of at most 2 within each pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <random>
#include <set>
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

std::vector<size_t> randomOrder() {
    std::vector<size_t> order(kTimers);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    return order;
}

struct Entry {
    TimePoint deadline;
    uint64_t order;
    std::function<void()> task;
    // Earliest first in a std::set; a std::priority_queue takes the reverse.
    bool operator<(const Entry& other) const {
        return deadline < other.deadline || (deadline == other.deadline && order < other.order);
    }
    bool operator>(const Entry& other) const { return other < *this; }
};

void BM_PriorityQueueFireAllBaseline(benchmark::State& state) {
    const auto delays = randomDelays();
    const TimePoint now = std::chrono::steady_clock::now();
    int fired = 0;
    for (auto _ : state) {
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        uint64_t order = 0;
        for (const auto& delay : delays) queue.push({now + delay, order++, [&fired] { ++fired; }});
        while (!queue.empty()) {
            queue.top().task();
            queue.pop();
        }
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_PriorityQueueFireAllBaseline)->Unit(benchmark::kMillisecond);

void BM_ScheduleAndFireTimers(benchmark::State& state) {
    const auto delays = randomDelays();
    const Duration latest = *std::max_element(delays.begin(), delays.end());
    auto clock = std::make_shared<ManualClock>();
    RunLoop loop(clock);
    int fired = 0;
    for (auto _ : state) {
        for (const auto& delay : delays) loop.postAfter(delay, [&fired] { ++fired; });
        clock->advance(latest);
    }
    if (fired != static_cast<int>(state.iterations()) * kTimers) state.SkipWithError("timers lost");
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_ScheduleAndFireTimers)->Unit(benchmark::kMillisecond);

void BM_OrderedSetCancelBaseline(benchmark::State& state) {
    const auto delays = randomDelays();
    const auto cancelOrder = randomOrder();
    const TimePoint now = std::chrono::steady_clock::now();
    std::vector<std::set<Entry>::iterator> entries(kTimers);
    for (auto _ : state) {
        std::set<Entry> pending;
        uint64_t order = 0;
        for (int i = 0; i < kTimers; ++i) entries[i] = pending.insert({now + delays[i], order++, [] {}}).first;
        for (size_t index : cancelOrder) pending.erase(entries[index]);
        benchmark::DoNotOptimize(pending.size());
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_OrderedSetCancelBaseline)->Unit(benchmark::kMillisecond);

void BM_ScheduleAndCancelTimers(benchmark::State& state) {
    const auto delays = randomDelays();
    const auto cancelOrder = randomOrder();
    RunLoop loop(std::make_shared<ManualClock>());
    std::vector<TimerId> ids(kTimers);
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
