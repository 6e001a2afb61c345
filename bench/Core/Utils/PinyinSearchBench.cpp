// The pinyin-aware search of one keystroke's key over a people list of 100,000 names: with each
// name's tokens kept from when the list was loaded (PinyinSearch), against tokenising every name
// again on every keystroke (Utils::isHasInCapital) in the same run. Goal: the kept tokens at
// least 5 times faster (ratio tokenising / kept >= 5).
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Utils/PinyinSearch.h"
#include "Core/Utils/Utils.h"
#include "MixedNames.h"

namespace quenta {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kNames = 100000;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void searchAll(benchmark::State& state, const std::string& key) {
    const std::vector<std::string> names = bench::mixedNames(kNames);
    const std::vector<PinyinSearch::Name> kept(names.begin(), names.end());
    std::size_t found = 0, foundAgain = 0;
    double keptSeconds = 0, tokenisingSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const PinyinSearch search(key);
        found = 0;
        for (const PinyinSearch::Name& name : kept) found += search.finds(name) ? 1 : 0;
        const double seconds = secondsSince(start);
        keptSeconds += seconds;
        state.SetIterationTime(seconds);

        start = Clock::now();
        foundAgain = 0;
        for (const std::string& name : names) foundAgain += Utils::isHasInCapital(name, key) ? 1 : 0;
        tokenisingSeconds += secondsSince(start);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(foundAgain);
    }
    if (found != foundAgain) state.SkipWithError("the two searches disagree");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["found"] = static_cast<double>(found);
    state.counters["kept_tokens_ms"] = keptSeconds / iterations * 1000;
    state.counters["tokenising_ms"] = tokenisingSeconds / iterations * 1000;
    state.counters["ratio"] = tokenisingSeconds / keptSeconds;
}

BENCHMARK_CAPTURE(searchAll, initials, std::string("zw"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, pinyin, std::string("zhangwei"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, mixed, std::string("ouyangm"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, text, std::string("Alice"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, digits, std::string("123"))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenta
