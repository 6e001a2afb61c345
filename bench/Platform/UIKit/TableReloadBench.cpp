// A 10,000-row table: reloadData with the visible rows laid out must cost at most 2x asking the
// data source for the 10,000 heights alone (measured beside it); scrolling by one screen must
// reuse cells: with rows of one height the "cellsMadeAfterFirstScreen" counter stays 0.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"

using namespace quenta;

namespace {
constexpr int kRows = 10000;

struct Table {
    int cellsMade = 0;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate = std::make_shared<UITableViewDelegate>();

    Table() {
        source->numberOfRowsInSection = [](UITableView&, int) { return kRows; };
        source->cellForRowAtIndexPath = [this](UITableView& t, NSIndexPath at) {
            auto cell = t.dequeueReusableCellWithIdentifier("row");
            if (!cell) {
                cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "row");
                ++cellsMade;
            }
            cell->textLabel()->setText("row");
            cell->detailTextLabel()->setText(at.row % 2 ? "odd" : "even");
            return cell;
        };
        delegate->heightForRowAtIndexPath = [](UITableView&, NSIndexPath at) { return 40.0 + at.row % 3 * 11; };
        table->setDataSource(source);
        table->setTableDelegate(delegate);
        window->addSubview(table);
        table->reloadData();
    }
};

void BM_AskHeightsAlone(benchmark::State& state) {
    Table fixture;
    for (auto _ : state) {
        double total = 0;
        for (int row = 0; row < kRows; ++row) total += fixture.delegate->heightForRowAtIndexPath(*fixture.table, {0, row});
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AskHeightsAlone);

void BM_ReloadData(benchmark::State& state) {
    Table fixture;
    for (auto _ : state) fixture.table->reloadData();
}
BENCHMARK(BM_ReloadData);

// Rows of one height, as in the conversation list, so every screen shows as many rows.
void BM_ScrollOneScreen(benchmark::State& state) {
    Table fixture;
    fixture.delegate->heightForRowAtIndexPath = nullptr;
    fixture.table->setRowHeight(62);
    fixture.table->reloadData();
    const int firstScreen = fixture.cellsMade;
    double y = 0;
    for (auto _ : state) {
        y = y + 480 > fixture.table->contentSize().height - 480 ? 0 : y + 480;
        fixture.table->setContentOffset({0, y});
    }
    state.counters["cellsMadeAfterFirstScreen"] = fixture.cellsMade - firstScreen;
}
BENCHMARK(BM_ScrollOneScreen);
}  // namespace
