// Receiving 1,000 messages while a group conversation screen is open, in 100 pushes of 10: each
// push is the screen taking the open dialog's list again after 10 messages came (their display
// models made, their rows inserted, the table scrolled to the last one, the rows come into view
// filled), against inserting the same 10 rows, measured as chat texts of the same width, into a
// plain table of text cells scrolled to its last row (goal: at most 2x; a reload of the whole
// table would grow with the conversation). Text is measured with Qt's fonts in both. BM_ReceivePushOfTen reports
// vsTableInsert and goal.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/SingleDialogCache.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/ThreadCpuTime.h"
#include "bench/iPhone/UI/Chat/GroupScreenBench.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"

using namespace quenta;

namespace {

constexpr int kPush = 10;
constexpr int kPushes = 100;
constexpr int64_t kGroupId = 7;
constexpr double kGoal = 2;
constexpr double kBubbleWidth = 200;
const char* const kTexts[] = {"好的，收到", "see you at the station at nine, the north gate",
                              "明天上午十点开会，请准时参加。Meeting at 10am tomorrow.",
                              "the report is in the shared folder; the figures for March are on page four"};

// Each message's text is its own, as in a conversation: no side measures a text it measured before
// (the texts are numbered across both sides and all rounds: the platform keeps the layouts of texts
// measured lately).
std::string textOf(int64_t n) { return std::string(kTexts[n % 4]) + " " + std::to_string(n); }
int64_t nextText = 0;

double threadNanoseconds() { return bench::threadCpuSeconds() * 1e9; }

// The open screen; each push puts the next 10 messages into the open-dialog cache, as the store
// leaves them.
struct OpenScreen {
    bench::GroupScreen group{"quenta-bench-group-receive", kGroupId, {320, 480}};
    std::shared_ptr<HVUIGroupChatDetailController>& screen = group.screen;
    int64_t received = 0;

    OpenScreen() { group.show(); }
    void arrive() {
        std::vector<std::shared_ptr<HVModelMessage>> push;
        for (int i = 0; i < kPush; ++i, ++received) push.push_back(group.message(received, textOf(nextText++), 1000));
        SingleDialogCache::defaultDialogMsgCache().addMessages(push, group.dialog.text());
    }
};

// A plain table of chat-text rows, as TableInsertBench's.
struct PlainTable {
    const int64_t firstText = nextText;
    int rows = 0;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate = std::make_shared<UITableViewDelegate>();

    PlainTable() {
        source->numberOfRowsInSection = [this](UITableView&, int) { return rows; };
        source->cellForRowAtIndexPath = [this](UITableView& t, NSIndexPath at) {
            auto cell = t.dequeueReusableCellWithIdentifier("message");
            if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "message");
            cell->textLabel()->setText(textOf(firstText + at.row));
            return cell;
        };
        delegate->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath at) {
            return sizeWithFont(textOf(firstText + at.row), UIFont::systemFontOfSize(15.5),
                                {kBubbleWidth, std::numeric_limits<double>::max()})
                       .height +
                   30;
        };
        table->setDataSource(source);
        table->setTableDelegate(delegate);
        window->addSubview(table);
        table->reloadData();
    }
    void insertPush() {
        nextText += kPush;
        std::vector<NSIndexPath> added;
        for (int i = 0; i < kPush; ++i) added.push_back({0, rows + i});
        rows += kPush;
        table->insertRowsAtIndexPaths(added, UITableView::RowAnimation::none);
        table->scrollToRowAtIndexPath(added.back(), UITableView::ScrollPosition::bottom, false);
    }
};

// The plain table's time for one push, over a whole conversation of pushes, after a conversation
// that loads the fonts and sets the table's machinery up.
double tableInsertNanoseconds() {
    static const double measured = [] {
        PlainTable warmUp;
        for (int push = 0; push < kPushes; ++push) warmUp.insertPush();
        double total = 0;
        constexpr int kRounds = 5;
        for (int round = 0; round < kRounds; ++round) {
            PlainTable plain;
            const double start = threadNanoseconds();
            for (int push = 0; push < kPushes; ++push) plain.insertPush();
            total += threadNanoseconds() - start;
        }
        return total / (kRounds * kPushes);
    }();
    return measured;
}

void BM_ReceivePushOfTen(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureGuiApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    tableInsertNanoseconds();
    auto open = std::make_unique<OpenScreen>();
    double spent = 0;
    int pushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (pushes == kPushes) {
            open.reset();
            open = std::make_unique<OpenScreen>();
            pushes = 0;
        }
        open->arrive();
        state.ResumeTiming();
        const double start = threadNanoseconds();
        open->screen->refreshTableView(-1);
        spent += threadNanoseconds() - start;
        ++pushes;
    }
    state.counters["rows"] = open->screen->rows().size();
    state.counters["vsTableInsert"] = spent / static_cast<double>(state.iterations()) / tableInsertNanoseconds();
    state.counters["goal"] = kGoal;
}
BENCHMARK(BM_ReceivePushOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace
