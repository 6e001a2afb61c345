// The department tab's organisation browser over the directory of 100,000 members downloaded from
// the local service, with 2,000 member entries under one branch, in a 640 × 1136 frame:
// - BM_OpenBranch: opening that branch from its parent (the move, the reload and the first frame
//   drawn) against Qt's QListView in icon mode taking the same 2,000 entries (model filled with
//   their names and head pictures) and drawing its first frame;
// - BM_ScrollBranchFrame: a frame while scrolling the branch (the table moves 37 points, the icon
//   rows coming into view are filled, the window is drawn) against the same list view scrolled by
//   as much and drawn.
// Both sides run alternately in the same loop on the wall clock (the browser's rows come from the
// store); each reports vsQListView, its time over the list view's (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QScrollBar>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Platform/Graphics/PainterCanvas.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/SignedInDirectoryClient.h"
#include "bench/Platform/Graphics/QListViewBaseline.h"
#include "iPhone/UI/CustomUIkit/HVUIIconControl.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterNewTableView.h"

using namespace quenta;

namespace {

constexpr int kEntries = 2000;
constexpr double kScale = 2;
constexpr Size kScreen{320, 568};
constexpr double kStep = 37;
constexpr double kGoal = 1.5;
constexpr double kIconWidth = 80;  // four icons a row

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The department tab's root hosting the browser, doing nothing of its own.
class BrowserHost : public UIViewController, public HVUIContactListController {
public:
    explicit BrowserHost(Number start) : start_(std::move(start)) {}
    void viewDidLoad() override {
        browser = HVUIOrganizationContacterNewTableView::create(view()->bounds(), start_,
                                                               std::static_pointer_cast<UIViewController>(shared_from_this()));
        view()->addSubview(browser);
    }
    void updateViewTitle(const ContacterView&) override {}
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser;

private:
    Number start_;
};

// A branch of the first organisation below its root, given the member entries it lacks up to
// kEntries (taken from elsewhere in the organisation); its id and its parent's.
std::pair<int64_t, int64_t> branchOfTwoThousand() {
    int64_t branch = 0;
    int64_t parent = 0;
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet found = db.executeQuery(
                "select struct_id, parent_id, code, org_id from organizationTree where type = 0 and parent_id <> 0 "
                "order by org_id, code limit 1");
        if (!found.next()) return;
        branch = found.longForColumn(0);
        parent = found.longForColumn(1);
        const std::string code = found.stringForColumn(2);
        const int64_t org = found.longForColumn(3);
        found.close();
        SQLiteResultSet held = db.executeQuery("select count(*) from organizationTree where type = 1 and parent_id = ?", branch);
        const int64_t lacking = held.next() ? kEntries - held.longForColumn(0) : kEntries;
        held.close();
        db.executeUpdate("update organizationTree set parent_id = ?, code = ? || '-m_' || name || struct_id where struct_id in "
                         "(select struct_id from organizationTree where type = 1 and org_id = ? and parent_id <> ? limit ?)",
                         branch, code, org, branch, lacking);
    });
    HVOrganizationBuzManager::resetCache();
    return {branch, parent};
}

// Qt's list view in icon mode: one cell per entry, 80 × 110 points, a head picture over a name.
struct IconGrid {
    explicit IconGrid(const std::vector<std::string>& names) : names_(names) {
        view.setViewMode(QListView::IconMode);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Fixed);
        view.setUniformItemSizes(true);
        view.setGridSize(QSize(static_cast<int>(kIconWidth * kScale),
                               static_cast<int>(HVUIOrganizationContacterNewTableView::kIconRowHeight * kScale)));
        view.setIconSize(QSize(static_cast<int>(HVUIIconControl::kIconSide * kScale),
                               static_cast<int>(HVUIIconControl::kIconSide * kScale)));
        view.setFont(qtFont(UIFont::systemFontOfSize(12), kScale));
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(static_cast<int>(kScreen.width * kScale), static_cast<int>(kScreen.height * kScale));
    }
    // The entries go into a new model, which the view takes.
    void fill() {
        auto next = std::make_unique<QStandardItemModel>();
        for (const auto& name : names_) next->appendRow(new QStandardItem(picture_, QString::fromStdString(name)));
        view.setModel(next.get());
        model_ = std::move(next);
    }
    void scrollBy(double points) {
        QScrollBar* bar = view.verticalScrollBar();
        const int step = static_cast<int>(points * kScale);
        bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
    }
    void render(QImage& image) { view.render(&image); }

    QListView view;

private:
    std::vector<std::string> names_;
    QIcon picture_{QPixmap::fromImage(bench::toQImage(*UIImage::imageNamed("f00.png")))};
    std::unique_ptr<QStandardItemModel> model_;
};

// The signed-in client with the directory, the branch and the browser at the branch's parent on a
// window of the screen's size.
struct BranchBrowser {
    SignedInClient client{"quenta-bench-org-browser"};
    int64_t branch = 0;
    int64_t parent = 0;
    std::vector<std::string> names;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(Rect{{0, 0}, kScreen});
    std::shared_ptr<BrowserHost> host;

    bool open() {
        if (!client.online() || !client.download()) return false;
        std::tie(branch, parent) = branchOfTwoThousand();
        const uint32_t count = HVOrganizationBuzManager::numberOfMembersInNode(branch);
        for (uint32_t index = 0; index < count; ++index) {
            const auto entry = HVOrganizationBuzManager::memberAtIndex(index, branch);
            names.push_back(entry && entry->name ? *entry->name : "");
        }
        host = std::make_shared<BrowserHost>(parent);
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        RunLoop::main().runPending();
        return count >= kEntries;
    }
    ~BranchBrowser() { window->close(); }
    HVUIOrganizationContacterNewTableView& browser() const { return *host->browser; }

    void draw(QImage& image) const {
        window->layoutIfNeeded();
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        PainterCanvas canvas(painter, kScale);
        window->renderInContext(canvas);
        benchmark::DoNotOptimize(image.constBits());
    }
};

void report(benchmark::State& state, double ours, double listView, const char* oursName, const char* listName) {
    if (state.iterations() == 0) return;
    const double iterations = static_cast<double>(state.iterations());
    state.counters[oursName] = ours / iterations * 1000;
    state.counters[listName] = listView / iterations * 1000;
    state.counters["vsQListView"] = ours / listView;
    state.counters["goal"] = kGoal;
}

void BM_OpenBranch(benchmark::State& state) {
    bench::widgetApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    BranchBrowser shown;
    if (!shown.open()) return state.SkipWithError("no branch of 2,000 entries");
    IconGrid grid(shown.names);
    QImage image = bench::frameImage(kScreen, kScale);
    double ours = 0;
    double listView = 0;
    for (auto _ : state) {
        shown.browser().reloadDataWithStructId(shown.parent);
        shown.draw(image);
        HVOrganizationBuzManager::resetCache();  // the branch's rows are read afresh, as after a download
        auto start = Clock::now();
        shown.browser().reloadDataWithStructId(shown.branch);
        shown.draw(image);
        const double seconds = secondsSince(start);
        ours += seconds;
        state.SetIterationTime(seconds);
        start = Clock::now();
        grid.fill();
        grid.render(image);
        benchmark::DoNotOptimize(image.constBits());
        listView += secondsSince(start);
    }
    state.counters["entries"] = shown.browser().numOfMember();
    report(state, ours, listView, "open_ms", "list_open_ms");
}
BENCHMARK(BM_OpenBranch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ScrollBranchFrame(benchmark::State& state) {
    bench::widgetApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    BranchBrowser shown;
    if (!shown.open()) return state.SkipWithError("no branch of 2,000 entries");
    auto& browser = shown.browser();
    browser.reloadDataWithStructId(shown.branch);
    IconGrid grid(shown.names);
    grid.fill();
    QImage image = bench::frameImage(kScreen, kScale);
    shown.draw(image);
    grid.render(image);
    const double end = browser.contentSize().height - browser.bounds().size.height;
    double offset = 0;
    double ours = 0;
    double listView = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        offset = offset + kStep > end ? 0 : offset + kStep;
        browser.setContentOffset({0, offset}, false);
        shown.draw(image);
        const double seconds = secondsSince(start);
        ours += seconds;
        state.SetIterationTime(seconds);
        start = Clock::now();
        grid.scrollBy(kStep);
        grid.render(image);
        benchmark::DoNotOptimize(image.constBits());
        listView += secondsSince(start);
    }
    state.counters["rowsShown"] = static_cast<double>(browser.indexPathsForVisibleRows().size());
    report(state, ours, listView, "frame_ms", "list_frame_ms");
}
BENCHMARK(BM_ScrollBranchFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2000);

}  // namespace
