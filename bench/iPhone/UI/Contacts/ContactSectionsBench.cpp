// The personal list of 5,000 contacts, as the list gets it: the contacts handed to the contact
// cache in the store's order, the cache's list sorted by name, and the lettered sections and index
// built from it, against sorting the same names by pinyin keys, in the same run (goal: at most 2
// times).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Core/Business/HVDContacterCache.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Utils/HalvoCompare.h"
#include "iPhone/UI/Contacts/ContactLetterSections.h"

namespace quenta {
namespace {

std::vector<std::shared_ptr<HVModelContact>> contacts() {
    static const char* const surnames[] = {"张", "王", "李", "赵", "曾", "陈", "单", "黄", "周", "吴", "Lee ", "8号"};
    static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇", "军", "杰"};
    std::vector<std::shared_ptr<HVModelContact>> list;
    for (int i = 0; i < 5000; ++i) {
        auto card = std::make_shared<HVModelContactCard>();
        card->setAlias(std::string(surnames[i % 12]) + given[(i / 12) % 12] + given[(i / 144) % 12]);
        auto contact = std::make_shared<HVModelContact>();
        contact->setInActivedCard(card);
        contact->setContactID(Number(i + 1));
        contact->getName();  // the stored name, as the contact cache hands contacts out
        list.push_back(std::move(contact));
    }
    return list;
}

void SectionsAgainstSortingByPinyin(benchmark::State& state) {
    const auto list = contacts();
    double sections = 0, sorts = 0;
    for (auto _ : state) {
        HVDContacterCache cache;
        auto start = std::chrono::steady_clock::now();
        cache.reset(list);
        const auto sorted = cache.getAllContact();
        const auto built = ContactLetterSections::group(*sorted, [](const std::shared_ptr<HVModelContact>& contact) {
            return contact->name().value_or("");
        });
        benchmark::DoNotOptimize(ContactLetterSections::indexTitles(built).size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sections += seconds;
        start = std::chrono::steady_clock::now();
        std::vector<std::string> names;
        names.reserve(list.size());
        for (const auto& contact : list) names.push_back(contact->name().value_or(""));
        HalvoCompare::sortNames(names);
        benchmark::DoNotOptimize(names.data());
        sorts += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.counters["sections_ms"] = sections / static_cast<double>(state.iterations()) * 1000;
    state.counters["sort_ms"] = sorts / static_cast<double>(state.iterations()) * 1000;
    state.counters["ratio"] = sections / sorts;
    state.counters["goal"] = 2;
}
BENCHMARK(SectionsAgainstSortingByPinyin)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenta
