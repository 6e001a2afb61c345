// Inserting one row at the end of a 10,000-row table, as a conversation does for each message,
// against measuring that one row (the height of a chat text wrapped in a bubble). The goal: the
// insert costs at most 2x the measure, not a reload; the "ratio" counter holds the figure and the
// "goal" counter the bound.
#include <benchmark/benchmark.h>

#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/ThreadCpuTime.h"

using namespace quenta;

namespace {
constexpr int kRows = 10000;
constexpr double kGoal = 2;

double threadNanoseconds() { return bench::threadCpuSeconds() * 1e9; }

struct Conversation {
    int rows = kRows;
    std::vector<std::string> texts = {"ok", "see you at the station at nine, the north gate",
                                      "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE6\x98\x8E\xE5\xA4\xA9\xE8\xA7\x81",
                                      "the report is in the shared folder; the figures for March are on page four"};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate = std::make_shared<UITableViewDelegate>();

    Conversation() {
        source->numberOfRowsInSection = [this](UITableView&, int) { return rows; };
        source->cellForRowAtIndexPath = [](UITableView& t, NSIndexPath) {
            auto cell = t.dequeueReusableCellWithIdentifier("message");
            return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "message");
        };
        delegate->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath at) { return bubbleHeight(at.row); };
        table->setDataSource(source);
        table->setTableDelegate(delegate);
        window->addSubview(table);
        table->reloadData();
    }

    double bubbleHeight(int row) const {
        const Size text = sizeWithFont(texts[static_cast<size_t>(row) % texts.size()], UIFont::systemFontOfSize(16),
                                       {200, std::numeric_limits<double>::max()});
        return text.height + 20;
    }
};

// Each round grows the table from 10,000 rows by one row at a time, then starts again.
void BM_InsertOneRowAtTheEnd(benchmark::State& state) {
    Conversation conversation;
    constexpr int kMeasures = 1000000;
    const double measureStart = threadNanoseconds();
    double total = 0;
    for (int i = 0; i < kMeasures; ++i) total += conversation.bubbleHeight(kRows + i);
    benchmark::DoNotOptimize(total);
    const double measureNs = (threadNanoseconds() - measureStart) / kMeasures;

    double insertNs = 0;
    double start = threadNanoseconds();
    for (auto _ : state) {
        if (conversation.rows == 2 * kRows) {
            state.PauseTiming();
            insertNs += threadNanoseconds() - start;
            conversation.rows = kRows;
            conversation.table->reloadData();
            start = threadNanoseconds();
            state.ResumeTiming();
        }
        ++conversation.rows;
        conversation.table->insertRowsAtIndexPaths({{0, conversation.rows - 1}}, UITableView::RowAnimation::bottom);
    }
    insertNs += threadNanoseconds() - start;
    state.counters["measureOneRowNs"] = measureNs;
    state.counters["ratio"] = insertNs / static_cast<double>(state.iterations()) / measureNs;
    state.counters["goal"] = kGoal;
}
BENCHMARK(BM_InsertOneRowAtTheEnd);
}  // namespace
