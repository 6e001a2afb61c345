// A tree of 10,000 views (100 rows of 100 cells) in a window, laying their subviews out in a
// line. After one row is resized, laying out from the window must cost at most 2x laying out that
// row alone (both mark the window for drawing on the way); hit testing the whole tree is measured
// beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "Platform/UIKit/UIWindow.h"

using namespace quenta;

namespace {
constexpr int kRows = 100;
constexpr int kCellsPerRow = 100;

// Places its subviews side by side across its width.
class RowView : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override {
        const double width = bounds().size.width / static_cast<double>(std::max<size_t>(1, subviews().size()));
        double x = 0;
        for (const auto& cell : subviews()) {
            cell->setFrame(makeRect(x, 0, width, bounds().size.height));
            x += width;
        }
    }
};

struct Tree {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 10000));
    std::shared_ptr<RowView> root = std::make_shared<RowView>(makeRect(0, 0, 320, 10000));
    std::vector<std::shared_ptr<RowView>> rows;

    Tree() {
        for (int r = 0; r < kRows; ++r) {
            auto row = std::make_shared<RowView>(makeRect(0, r * 100.0, 320, 100));
            for (int c = 0; c < kCellsPerRow; ++c) row->addSubview(std::make_shared<RowView>());
            root->addSubview(row);
            rows.push_back(row);
        }
        window->addSubview(root);
        window->layoutIfNeeded();
    }

    // Resizes one row, which then needs its cells laid out again.
    void changeOneRow(int step) {
        rows[kRows / 2]->setFrame(makeRect(0, kRows / 2 * 100.0, 300.0 + step % 2, 100));
    }
};

void BM_LayoutFromRootAfterOneChange(benchmark::State& state) {
    Tree tree;
    int step = 0;
    for (auto _ : state) {
        tree.changeOneRow(++step);
        tree.window->layoutIfNeeded();
        benchmark::DoNotOptimize(tree.window->takeNeedsDisplay());
    }
}
BENCHMARK(BM_LayoutFromRootAfterOneChange);

void BM_LayoutChangedRowAlone(benchmark::State& state) {
    Tree tree;
    int step = 0;
    for (auto _ : state) {
        tree.changeOneRow(++step);
        tree.rows[kRows / 2]->layoutIfNeeded();
        benchmark::DoNotOptimize(tree.window->takeNeedsDisplay());
    }
}
BENCHMARK(BM_LayoutChangedRowAlone);

void BM_HitTestTree(benchmark::State& state) {
    Tree tree;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0, 320), y(0, 10000);
    for (auto _ : state) benchmark::DoNotOptimize(tree.window->hitTest({x(random), y(random)}));
}
BENCHMARK(BM_HitTestTree);
}  // namespace
