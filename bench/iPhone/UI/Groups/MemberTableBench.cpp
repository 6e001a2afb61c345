// The member table of a group of 2,000: reloading it after a member notification, and one
// keystroke of its search, each against the list work it cannot avoid, in the same run: reading
// and sorting the group's members, and filtering them once with the keyword (goal: at most 2 times).
// Baseline, 2026-12-15, RelWithDebInfo on a loaded 8-core machine (ratio): reload 0.97 (11.1 ms
// against 11.5 ms); keystroke "z" 0.79, "z" then "zh" 0.25 (the incremental search filters the
// earlier results); "1391000" 13.0: 0.41 ms against a filter of 0.03 ms, the result table's cells
// being most of it. That case misses the goal by its fixed cost, not by the filtering.
// 2026-12-16: the keys are typed through the search field, so the result table is shown and its
// rows made as the person sees them (before, the results were filtered but never shown), and both
// sides count the main thread's CPU time. "1391000" 2.18 / 2.48 / 3.18 (load 16) after the member
// cell is taken back from the pool and the results are read where the search keeps them; what is
// left is mostly counting references to the 2,000 matches (a level holds them, the old result lets
// them go). reload 1.11, "z" 1.13, "zh" 0.26.
// 2026-12-16, later: the search's levels are positions in the searched list, the run loop's thread
// check takes no lock, and the results table reuses its rows' storage. "1391000" medians of three
// runs at load 12-15 between 1.82 and 2.11 (single runs 1.71 to 2.37); reload 1.11, "z" 1.11.
// Alone (--benchmark_filter=number) the first run of the process pays its warm-up and reads 4 to 9.
// 2026-12-16, last: rows of the table's one height are measured by their count, and the search runs
// over the members themselves where numbers are shown. "1391000" against 2.32 / 2.47 / 1.72 (load 16)
// just before: 1.72 / 1.64 / 1.78 (load 14), 2.08 / 2.26 / 1.77, 1.77 / 1.90 / 1.84 and 1.84 / 1.82 /
// 1.85 (load 12-13); reload 1.0-1.2, "z" 1.06-1.26, "zh" 0.20-0.27. From the third keystroke on a
// keystroke costs 1.2 to 1.5 filters; the first of a search pays about 10 filters once (its nine cells
// made, the list copied, caches cold), which is 0.3 of the ratio over 30 keystrokes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchBarDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "bench/ThreadCpuTime.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"

namespace quenta {
namespace {

constexpr int kMembers = 2000;
constexpr int64_t kGroupId = 42;

// The screen that embeds the table, doing nothing of its own.
class Owner : public UIViewController, public HVUIGroupMemberListDelegate {
public:
    std::shared_ptr<HVModelMessageGroup> msgGroup() const override { return group; }
    void startWaiting() override {}
    void stopWaiting() override {}
    bool isMultipleSelectMode() const override { return false; }
    void selectGroupMember(UIButton&) override {}
    void enterSearchMode() override {}
    void exitSearchMode() override {}
    std::shared_ptr<HVModelMessageGroup> group;
};

// The signed-in user's store holding the open group with its members, and the table on a window.
struct MemberTable {
    MemberTable() : home("quenta-bench-member-table") {
        HVSettings::reset();
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVMessageGroupBuzManager::resetCache();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kGroupId;
        group->converDialogID = "Qun-42";
        group->converGroupCreatorLoginName = "13900000001";
        group->converGroupVipCapacity = -1;
        group->setConverGroupName("team");
        static const char* const surnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
        static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇", "军", "杰"};
        for (int i = 0; i < kMembers; ++i) {
            auto member = std::make_shared<HVModelMessageGroupMember>();
            member->setName(std::string(surnames[i % 10]) + given[(i / 10) % 12] + given[(i / 120) % 12]);
            member->setLoginName("139" + std::to_string(10000000 + i));
            member->setGroupID(kGroupId);
            member->setSequence(i % 7 == 0 ? i : 0);
            member->setStatus(0);
            group->groupMemberList.push_back(member);
        }
        HVMessageGroupBuzManager buz;
        buz.updateOrAddMessageGroupWithMembers({group});
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        buz.setCurrentMsgGroup(buz.findMsgGroupWithMsgGroupID(kGroupId));
        owner->group = buz.findMsgGroupWithMsgGroupID(kGroupId);
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        table = std::make_shared<HVUIGroupMemberListTableView>(owner->view()->bounds(), owner);
        owner->view()->addSubview(table);
        RunLoop::main().runPending();
    }
    ~MemberTable() {
        window->close();
        HVMessageGroupBuzManager::resetCache();
        HVDatabaseManager::resetInstance();
        HVSettings::setPrivateSettingsStorage(nullptr);
    }

    BenchHome home;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(Rect{{0, 0}, {320, 480}});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<HVUIGroupMemberListTableView> table;
};

// Both sides count the main thread's CPU time, which holds still on a loaded machine where wall time
// swings with whatever else runs; all the work measured is done on the main thread.
double secondsSince(bench::ThreadCpuClock::time_point start) {
    return std::chrono::duration<double>(bench::ThreadCpuClock::now() - start).count();
}

void report(benchmark::State& state, double work, double baseline, const char* workName, const char* baseName) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters[workName] = work / iterations * 1000;
    state.counters[baseName] = baseline / iterations * 1000;
    state.counters["ratio"] = work / baseline;
    state.counters["goal"] = 2;
}

void reload(benchmark::State& state) {
    MemberTable fixture;
    const Notification notification(HVMessageGroupBuzManager::kMsgGroupMember, {}, {});
    double reloads = 0;
    double sorts = 0;
    for (auto _ : state) {
        auto start = bench::ThreadCpuClock::now();
        fixture.table->refreshMember(notification);
        benchmark::DoNotOptimize(fixture.table->membersMuArray().size());
        const double seconds = secondsSince(start);
        reloads += seconds;
        start = bench::ThreadCpuClock::now();
        benchmark::DoNotOptimize(HVMessageGroupBuzManager().getCurrentMembers().size());
        sorts += secondsSince(start);
        state.SetIterationTime(seconds);
    }
    if (fixture.table->membersMuArray().size() != kMembers) state.SkipWithError("members missing");
    report(state, reloads, sorts, "reload_ms", "sort_ms");
}

void keystroke(benchmark::State& state, const char* before, const char* after) {
    MemberTable fixture;
    auto& table = *fixture.table;
    const auto members = HVMessageGroupBuzManager().getCurrentMembers();
    table.searchMode();
    // Through the search field, as the keyboard types and the clear button empties it, so that the
    // results are shown in their table as the person sees them.
    auto& field = *table.searchBar()->searchField();
    const std::string_view typed = std::string_view(after).substr(std::string_view(before).size());
    const auto type = [&](std::string_view text) {
        field.insertText(text);
        RunLoop::main().runPending();
    };
    double keystrokes = 0;
    double filters = 0;
    for (auto _ : state) {
        field.clearButtonPressed();
        RunLoop::main().runPending();
        if (*before) type(before);
        auto start = bench::ThreadCpuClock::now();
        type(typed);
        benchmark::DoNotOptimize(table.searchResultsTableView().numberOfRowsInSection(0));
        const double seconds = secondsSince(start);
        keystrokes += seconds;
        start = bench::ThreadCpuClock::now();
        size_t found = 0;
        for (const auto& member : members) found += member->keywordHasInCapital(after) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        filters += secondsSince(start);
        state.SetIterationTime(seconds);
    }
    if (table.searchResults().empty() || table.searchResultsTableView().visibleCells().empty())
        state.SkipWithError("nothing found or shown");
    report(state, keystrokes, filters, "keystroke_ms", "filter_ms");
}

BENCHMARK(reload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, first_letter, "", "z")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, next_letter, "z", "zh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(keystroke, number, "", "1391000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace quenta
