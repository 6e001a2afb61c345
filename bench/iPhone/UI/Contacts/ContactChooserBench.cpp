// The contact chooser over a directory of 100,000 members in 50 branches of 2,000: its first
// results for a name (typed into the search bar of its organisation tree, the search key pressed,
// and the result rows on screen filled) against as many hits of the directory's own indexed name
// search, each side cold, in the same run (goal: at most 3 times). The count of the chooser after a
// whole branch was selected in the tree is checked on the way: selections are counted and cleared
// through the store's index of selected rows; no member is loaded for a count of 1,000 or more.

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
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Platform/Foundation/DataLocations.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Frame/ScreenFaces.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"

namespace quenta {
namespace {

constexpr int64_t kOrg = 7;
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
            static const char* const surnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
            static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "勇"};
            for (int branch = 1; branch <= kBranches; ++branch) {
                db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type) values (?, 0, ?, ?, 0)",
                                 branch, kOrg, "部门" + std::to_string(branch));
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

}  // namespace
}  // namespace quenta
