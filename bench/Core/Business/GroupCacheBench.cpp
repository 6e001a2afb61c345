// The group cache's list after one change, with 2,000 groups, against a std::sort of the same
// 2,000 records with the same comparator (goal: at most 2 times the sort).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Core/Business/HVMessageGroupCache.h"

namespace quenta {
namespace {

constexpr int kGroups = 2000;

std::vector<std::shared_ptr<HVModelMessageGroup>> makeGroups() {
    // The fixed seed gives the same dates on every call, so both benchmarks work on equal records.
    std::mt19937_64 random(7);
    std::vector<std::shared_ptr<HVModelMessageGroup>> groups;
    for (int n = 0; n < kGroups; ++n) {
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = 9'000'000'000 + n;
        group->converDialogID = "Qun-" + std::to_string(*group->msgGroupID);
        // Groups 0, 10, 20 and so on keep no newest message, 200 of the 2,000, so the comparator
        // also meets records without a date.
        if (n % 10 != 0) {  // one in ten without any message
            group->msgNewest = std::make_shared<HVModelMessage>();
            group->msgNewest->date = 1'700'000'000'000 + static_cast<int64_t>(random() % 100'000'000);
        }
        groups.push_back(group);
    }
    return groups;
}

bool newestFirst(const std::shared_ptr<HVModelMessageGroup>& a, const std::shared_ptr<HVModelMessageGroup>& b) {
    return a->compareByNewestMsg(*b) < 0;
}

void BM_StdSortOfTheGroups(benchmark::State& state) {
    const auto groups = makeGroups();
    for (auto _ : state) {
        // Sorting works in place, so each iteration takes a fresh copy of the pointers; otherwise
        // later iterations would sort an already sorted list. The copy is part of the timed work.
        auto sorted = groups;
        std::sort(sorted.begin(), sorted.end(), newestFirst);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_StdSortOfTheGroups)->Unit(benchmark::kMicrosecond);

void BM_CacheListAfterOneChange(benchmark::State& state) {
    const auto groups = makeGroups();
    HVMessageGroupCache cache;
    for (const auto& group : groups) cache.updateMsgGroup(group);
    // Later than every date from makeGroups, which stay below 1,700,100,000,000, so each changed
    // group becomes the newest.
    int64_t date = 1'800'000'000'000;
    for (auto _ : state) {
        // The date also picks the group: 1,800,000,000,000 % 2000 is 0, the next iteration takes
        // 1, and after 1999 it wraps to 0.
        auto changed = std::make_shared<HVModelMessageGroup>(*groups[static_cast<size_t>(date % kGroups)]);
        // A new message is needed because group 0 has none and the copied record would otherwise
        // share the original's.
        changed->msgNewest = std::make_shared<HVModelMessage>();
        changed->msgNewest->date = ++date;
        cache.updateMsgGroup(changed);
        benchmark::DoNotOptimize(cache.getAllMsgGroups());
    }
}
BENCHMARK(BM_CacheListAfterOneChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quenta
