// Search-as-you-type over 5,000 group members (names matched by text, pinyin syllables or
// initials): each keystroke of a typed, extended, shortened or replaced keyword against filtering
// the whole list once with the same keyword, in the same run (goal: at most 2 times).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "iPhone/UI/Shared/HVDContacterSearch.h"

namespace quenta {
namespace {

HVDContacterSearch::List members() {
    static const char* const surnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇", "军", "杰"};
    HVDContacterSearch::List list;
    for (int i = 0; i < 5000; ++i) {
        auto member = std::make_shared<HVModelMessageGroupMember>();
        member->setName(std::string(surnames[i % 10]) + given[(i / 10) % 12] + given[(i / 120) % 12]);
        member->setLoginName("139" + std::to_string(10000000 + i));
        list.push_back(member);
    }
    return list;
}

size_t filterOnce(const HVDContacterSearch::List& list, std::string_view keyword) {
    size_t found = 0;
    for (const auto& element : list) found += element->keywordHasInCapital(keyword) ? 1 : 0;
    return found;
}

// One keystroke from the keyword before it to the keyword after it, against one full filter with
// the keyword after it.
void keystroke(benchmark::State& state, const char* before, const char* after) {
    const auto list = members();
    double keystrokes = 0;
    double filters = 0;
    for (auto _ : state) {
        HVDContacterSearch search;  // without delegate: the search runs at once
        if (*before) search.search(before, list);
        auto start = std::chrono::steady_clock::now();
        search.search(after, list);
        benchmark::DoNotOptimize(search.resultArray().size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        keystrokes += seconds;
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(filterOnce(list, after));
        filters += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.counters["keystroke_ms"] = keystrokes / static_cast<double>(state.iterations()) * 1000;
    state.counters["filter_ms"] = filters / static_cast<double>(state.iterations()) * 1000;
    state.counters["ratio"] = keystrokes / filters;
    state.counters["goal"] = 2;
}

BENCHMARK_CAPTURE(keystroke, first_letter, "", "z")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, next_letter, "z", "zh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, deleted_letter, "zha", "zh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, replaced_letter, "z", "w")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, pasted_word, "", "zhangwei")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace quenta
