// Sorting a large people list in the system's name order, against sorting the same names by
// precomputed keys with std::sort in the same run. Goal: ratio (system / keys) at most 2.
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Utils/ChineseToPinyin.h"
#include "Core/Utils/HalvoCompare.h"
#include "MixedNames.h"

namespace quenta {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_SortNamesInSystemOrder(benchmark::State& state) {
    const std::vector<std::string> names = bench::mixedNames(static_cast<std::size_t>(state.range(0)));
    // Keys are made before the loop, so their conversion counts in neither time. Pairing each key
    // with its name lets names of equal key fall back to comparing the names themselves.
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& name : names) keyed.emplace_back(ChineseToPinyin::pinyinFromChiniseString(name), name);

    double systemSeconds = 0, keySeconds = 0;
    for (auto _ : state) {
        // Both sorts work in place, so each iteration needs a fresh unsorted copy, made before the
        // clock starts; otherwise later iterations would sort lists already in order.
        std::vector<std::pair<std::string, std::string>> byKey = keyed;
        Clock::time_point start = Clock::now();
        std::sort(byKey.begin(), byKey.end());
        keySeconds += secondsSince(start);

        std::vector<std::string> inOrder = names;
        start = Clock::now();
        HalvoCompare::sortNames(inOrder);
        const double seconds = secondsSince(start);
        systemSeconds += seconds;
        // Only the system sort becomes the benchmark's reported time; the sort by keys shows up
        // just in the counters.
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(inOrder.data());
        benchmark::DoNotOptimize(byKey.data());
    }
    const double iterations = static_cast<double>(state.iterations());
    // Mean per iteration in milliseconds: 0.3 s over 10 iterations gives 30. The ratio can use the
    // totals, as both cover the same iterations.
    state.counters["system_ms"] = systemSeconds / iterations * 1000;
    state.counters["precomputed_keys_ms"] = keySeconds / iterations * 1000;
    state.counters["ratio"] = systemSeconds / keySeconds;
}
BENCHMARK(BM_SortNamesInSystemOrder)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenta
