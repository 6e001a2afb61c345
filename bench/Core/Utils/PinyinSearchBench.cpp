// The pinyin-aware search of one keyword over a people list. Goal: under 16 ms for 10,000 names.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Utils/Utils.h"
#include "MixedNames.h"

namespace quenta {
namespace {

void searchAll(benchmark::State& state, const std::string& key) {
    const std::vector<std::string> names = bench::mixedNames(10000);
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& name : names) found += Utils::isHasInCapital(name, key) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

BENCHMARK_CAPTURE(searchAll, initials, std::string("zw"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, pinyin, std::string("zhangwei"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, mixed, std::string("ouyangm"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, text, std::string("Alice"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchAll, digits, std::string("123"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenta
