// The contact chooser over a directory of 100,000 members in 50 branches of 2,000 under one root
// branch:
// - BM_ChooserFirstResultsAgainstIndexedSearch: its first results for a name (typed into the
//   search bar of its organisation tree, the search key pressed, and the result rows on screen
//   filled) against as many hits of the directory's own indexed name search, each side cold, in
//   the same run (goal: at most 3 times). The count of the chooser after a whole branch was
//   selected in the tree is checked on the way: selections are counted and cleared through the
//   store's index of selected rows; no member is loaded for a count of 1,000 or more.
// - BM_WholeOrganisationTick: the root's row ticked in the tree (the tap, the rows and the count
//   laid out for the next frame), from a chooser whose selection was cleared, on the main
//   thread's wall clock (goal: at most 300 ms, whatever the directory's size); the done button
//   after it (the choice refused as too big), and the untick once the tick is written, are
//   reported beside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Platform/Foundation/DataLocations.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Frame/ScreenFaces.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableViewCell.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"

namespace quenta {
namespace {

constexpr int64_t kOrg = 7;
constexpr int64_t kRoot = 99;
constexpr int kBranches = 50;
constexpr int kMembersPerBranch = 2000;

// A signed-in user's stores in a temporary data folder with the directory written in one
// transaction (the name grams rebuilt once) and coded as an export codes it.
class Directory {
public:
    Directory() : home_(std::filesystem::temp_directory_path() / "quenta-bench-chooser") {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        DataLocations::setHome(home_);
        // The chooser hosts the organisation tree the frame makes.
        ScreenFaces::install();
        HVSettings::reset();
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVMessageGroupBuzManager::resetCache();
        HVOrganizaionManager::reset();
        const auto store = HVOrganizaionManager::getInstance();
        store->dbQueue()->inTransaction([](SQLiteDatabase& db, bool&) {
            HVOrganizationNameGrams::pause(db);
            db.executeUpdate("insert into organization(org_id, name) values (?, 'Org')", kOrg);
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type) values (?, 0, ?, 'Org', 0)",
                             kRoot, kOrg);
            static const char* const surnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
            static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇"};
            for (int branch = 1; branch <= kBranches; ++branch) {
                db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type) values (?, ?, ?, ?, 0)",
                                 branch, kRoot, kOrg, "部门" + std::to_string(branch));
                for (int n = 0; n < kMembersPerBranch; ++n) {
                    const int64_t id = branch * 100000 + n;
                    const std::string name = std::string(surnames[n % 10]) + given[(n / 10) % 10] + given[(n / 100) % 10];
                    db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id) "
                                     "values (?, ?, ?, ?, 1, ?)",
                                     id, branch, kOrg, name, id);
                    db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile) values (?, ?, ?, ?)", id,
                                     kOrg, name, "138" + std::to_string(10000000 + id % 100000000));
                }
            }
            HVOrganizationNameGrams::rebuildOrganizations(db, {kOrg});
            HVOrganizationNameGrams::resume(db);
        });
        store->makeStructSequeueAndLevel();
        store->makeStructPath();
    }
    ~Directory() {
        HVOrganizaionManager::reset();
        ScreenWrites::waitUntilWritten(std::chrono::minutes(1));  // the selections' clearing, before the folder goes
        HVOrganizationBuzManager::resetCache();
        HVMessageGroupBuzManager::resetCache();
        HVDatabaseManager::resetInstance();
        HVSettings::setPrivateSettingsStorage(nullptr);
        HVSettings::reset();
        DataLocations::setHome({});
        std::filesystem::remove_all(home_);
    }

private:
    std::filesystem::path home_;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr const char* kName = "王伟";

void BM_ChooserFirstResultsAgainstIndexedSearch(benchmark::State& state) {
    Directory directory;
    const auto store = HVOrganizaionManager::getInstance();
    const auto branch = store->getOrganizationStructByID(Number(7));
    const auto window = std::make_shared<UIWindow>(Rect{0, 0, 320, 568});
    double chooser = 0;
    double search = 0;
    size_t rowsShown = 0;
    for (auto _ : state) {
        auto screen = std::make_shared<HVUIContacterChooseViewController>();
        window->setRootViewController(std::make_shared<UINavigationController>(screen));
        window->makeKeyAndVisible();
        RunLoop::main().runPending();
        store->selectTheStruct(*branch);  // a tap in the tree
        screen->updateSelectedCount();
        if (screen->countLabel()->text() != "（已选2000人）") state.SkipWithError("wrong count");
        const auto tree = std::dynamic_pointer_cast<HVUIOrganizationContacterTableView>(screen->viewArray().front());
        if (!tree) return state.SkipWithError("no organisation tree");
        auto& field = *tree->topSearchBar()->searchField();
        field.becomeFirstResponder();
        field.insertText(kName);

        HVOrganizationBuzManager::resetCache();
        auto start = std::chrono::steady_clock::now();
        tree->topSearch()->searchButtonClicked();
        auto& results = *tree->topSearch()->resultsTable();
        results.layoutIfNeeded();
        const double seconds = secondsSince(start);
        rowsShown = results.indexPathsForVisibleRows().size();
        if (rowsShown == 0) return state.SkipWithError("no result shown");
        chooser += seconds;
        state.SetIterationTime(seconds);

        HVOrganizationBuzManager::resetCache();
        start = std::chrono::steady_clock::now();
        for (uint32_t row = 0; row < rowsShown; ++row)
            benchmark::DoNotOptimize(HVOrganizationBuzManager::memberForSearchAtRow(row, kName, std::nullopt, std::nullopt));
        search += secondsSince(start);
        field.resignFirstResponder();
    }
    window->close();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows_shown"] = static_cast<double>(rowsShown);
    state.counters["chooser_ms"] = chooser / iterations * 1000;
    state.counters["search_ms"] = search / iterations * 1000;
    state.counters["ratio"] = chooser / search;
    state.counters["goal"] = 3;
}
BENCHMARK(BM_ChooserFirstResultsAgainstIndexedSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Taps the middle of the view as a finger would.
void tap(const UIView& view) {
    const Point at = viewPointOnScreen(view.bounds().center(), view);
    TouchRouter::shared().touchDown(at);
    TouchRouter::shared().touchUp(at);
    TouchRouter::shared().reset();
}

void BM_WholeOrganisationTick(benchmark::State& state) {
    Directory directory;
    const auto window = std::make_shared<UIWindow>(Rect{0, 0, 320, 568});
    auto screen = std::make_shared<HVUIContacterChooseViewController>();
    // 确定 hands the choice on only to a delegate: without one it would measure nothing.
    const auto delegate = std::make_shared<ContacterChooseDelegate>();
    screen->setDelegate(delegate);
    window->setRootViewController(std::make_shared<UINavigationController>(screen));
    window->makeKeyAndVisible();
    RunLoop::main().runPending();
    const auto tree = std::dynamic_pointer_cast<HVUIOrganizationContacterTableView>(screen->viewArray().front());
    if (!tree) return state.SkipWithError("no organisation tree");
    const std::string counted = "（已选" + std::to_string(kBranches * kMembersPerBranch) + "人）";
    double ticks = 0;
    double dones = 0;
    double unticks = 0;
    double longestTick = 0;
    for (auto _ : state) {
        HVOrganizaionManager::resetSelected();
        ScreenWrites::waitUntilWritten(std::chrono::minutes(1));
        RunLoop::main().runPending();
        tree->reloadData();
        window->layoutIfNeeded();
        const auto root = std::dynamic_pointer_cast<HVUIOrganizationContacterTableViewCell>(
            tree->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        if (!root) return state.SkipWithError("no root row");

        auto start = std::chrono::steady_clock::now();
        tap(*root->selectBtn());
        window->layoutIfNeeded();
        const double seconds = secondsSince(start);
        if (screen->countLabel()->text() != counted) return state.SkipWithError(("counted " + screen->countLabel()->text()).c_str());
        ticks += seconds;
        longestTick = std::max(longestTick, seconds);
        state.SetIterationTime(seconds);

        start = std::chrono::steady_clock::now();
        screen->selectContactAction();
        dones += secondsSince(start);
        UIAlertView::dismissAll();  // "too many"

        ScreenWrites::waitUntilWritten(std::chrono::minutes(1));
        RunLoop::main().runPending();
        start = std::chrono::steady_clock::now();
        tap(*root->selectBtn());
        window->layoutIfNeeded();
        unticks += secondsSince(start);
        if (screen->countLabel()->text() != "（已选0人）") return state.SkipWithError(("unticked " + screen->countLabel()->text()).c_str());
    }
    window->close();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["tick_ms"] = ticks / iterations * 1000;
    state.counters["longest_tick_ms"] = longestTick * 1000;
    state.counters["done_ms"] = dones / iterations * 1000;
    state.counters["written_untick_ms"] = unticks / iterations * 1000;
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_WholeOrganisationTick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace quenta
