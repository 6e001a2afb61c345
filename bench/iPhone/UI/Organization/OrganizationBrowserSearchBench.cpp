// A keystroke of the organisation browser's member search over the directory of 100,000 members
// downloaded from the local service, against the directory's own indexed search in the same run
// (goal: at most 2 times). The browser's keystroke is the last character typed into its search bar
// and the search key (the browser searches on the key, not while typing): the results counted, the
// results table shown and its visible rows made (each with its member's branch path). The
// directory's search is the count and the members of as many rows, read through the search window.
// Both start from an empty search window and run alternately on the wall clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationSearchWindow.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/SignedInDirectoryClient.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"

using namespace quenta;

namespace {

constexpr Size kScreen{320, 568};
constexpr double kGoal = 2;

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The department tab's root hosting the browser, doing nothing of its own.
class BrowserHost : public UIViewController, public HVUIContactListController {
public:
    void viewDidLoad() override {
        const auto home = HVOrganizationBuzManager::getHomeBranch();
        browser = HVUIOrganizationContacterNewTableView::create(view()->bounds(), home ? home->structID : std::nullopt,
                                                               std::static_pointer_cast<UIViewController>(shared_from_this()));
        view()->addSubview(browser);
    }
    void updateViewTitle(const ContacterView&) override {}
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser;
};

void keystroke(benchmark::State& state, const char* before, const char* key) {
    SignedInClient client("quenta-bench-org-search");
    if (!client.online() || !client.download()) return state.SkipWithError("no directory");
    auto window = std::make_shared<UIWindow>(Rect{{0, 0}, kScreen});
    auto host = std::make_shared<BrowserHost>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    RunLoop::main().runPending();
    auto& browser = *host->browser;
    const auto& bar = browser.topSearchBar();
    const auto& results = browser.topSearch()->resultsTable();
    bar->becomeFirstResponder();
    RunLoop::main().runPending();
    const std::string typed = std::string(before) + key;
    const Number org = browser.getCurrentOrgId();
    size_t rowsShown = 0;
    double ours = 0;
    double directory = 0;
    for (auto _ : state) {
        bar->searchField()->setText(before);
        HVOrganizationBuzManager::getSearchCache()->reset();
        auto start = Clock::now();
        bar->searchField()->insertText(key);
        browser.topSearch()->searchButtonClicked();
        results->layoutIfNeeded();
        const double seconds = secondsSince(start);
        rowsShown = results->indexPathsForVisibleRows().size();
        ours += seconds;
        state.SetIterationTime(seconds);

        HVOrganizationBuzManager::getSearchCache()->reset();
        start = Clock::now();
        const uint32_t found = HVOrganizationBuzManager::numberOfMembersForSearchKey(typed, org, std::nullopt);
        for (uint32_t row = 0; row < found && row < rowsShown; ++row) {
            benchmark::DoNotOptimize(HVOrganizationBuzManager::memberForSearchAtRow(row, typed, org, std::nullopt));
        }
        directory += secondsSince(start);
    }
    if (rowsShown == 0) state.SkipWithError("nothing found");
    window->close();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["keystroke_ms"] = ours / iterations * 1000;
    state.counters["search_ms"] = directory / iterations * 1000;
    state.counters["rowsShown"] = static_cast<double>(rowsShown);
    state.counters["ratio"] = ours / directory;
    state.counters["goal"] = kGoal;
}

BENCHMARK_CAPTURE(keystroke, name_first_character, "", "王")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK_CAPTURE(keystroke, name_second_character, "王", "伟")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK_CAPTURE(keystroke, mobile_digits, "138", "0")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace
