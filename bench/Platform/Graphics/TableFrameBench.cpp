// A 640 × 1136 frame of a table screen with 12 visible cells (a 40-point picture and a UILabel of
// mixed Chinese and Latin text over a separator), against Qt's own QListView drawing the same 12
// rows with the same font and pictures into an image of the same size; and the frame redrawn after
// a change of one cell, clipped to the area the window marked, as the window's repaint does. Each
// of ours reports vsQListView, its time over the list view's, drawn in turns with it (goal for a
// full frame: at most 1.5), and the redraw reports dirtyShare, the part of the frame it repainted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPainter>

#include "bench/Platform/Graphics/QListViewBaseline.h"

#include "Platform/Graphics/PainterCanvas.h"
#include "Platform/Graphics/QtFonts.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

using namespace quenta;

namespace {

constexpr int kRows = 12;
constexpr double kScale = 2;
constexpr Size kScreen{320, 568};
constexpr double kRowHeight = kScreen.height / kRows;
constexpr double kPictureSide = 40;
const UIFont kFont = UIFont::systemFontOfSize(16);

std::string rowText(int row) { return "第" + std::to_string(row + 1) + "位同事 colleague 在线 online"; }

// A picture per row: a colour gradient, 40 points at scale 2.
std::shared_ptr<UIImage> rowPicture(int row) {
    const int side = static_cast<int>(kPictureSide * kScale);
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* p = bitmap.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 3 + row * 20);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>(200 - row * 10);
            p[3] = 255;
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap), kScale);
}

struct TableScreen {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(Rect{{0, 0}, kScreen});
    std::vector<std::shared_ptr<UILabel>> titles;
};

TableScreen tableScreen() {
    TableScreen screen;
    screen.window->setBackgroundColor(UIColor::white(1));
    for (int row = 0; row < kRows; ++row) {
        auto cell = std::make_shared<UIView>(makeRect(0, row * kRowHeight, kScreen.width, kRowHeight));
        cell->setBackgroundColor(UIColor::white(1));
        auto picture = std::make_shared<UIImageView>(makeRect(8, (kRowHeight - kPictureSide) / 2, kPictureSide, kPictureSide));
        picture->setImage(rowPicture(row));
        cell->addSubview(picture);
        auto title = std::make_shared<UILabel>(makeRect(56, 12, 256, 24));
        title->setFont(kFont);
        title->setText(rowText(row));
        cell->addSubview(title);
        screen.titles.push_back(title);
        auto separator = std::make_shared<UIView>(makeRect(56, kRowHeight - 0.5, kScreen.width - 56, 0.5));
        separator->setBackgroundColor(UIColor::white(0.8));
        cell->addSubview(separator);
        screen.window->addSubview(cell);
    }
    return screen;
}

QImage frameImage() { return bench::frameImage(kScreen, kScale); }

bench::ListScreen listScreen() {
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<UIImage>> pictures;
    for (int row = 0; row < kRows; ++row) {
        texts.push_back(rowText(row));
        pictures.push_back(rowPicture(row));
    }
    return bench::ListScreen(texts, pictures, kScreen, kRowHeight, kPictureSide, kFont, kScale);
}

using Clock = bench::BenchClock;
using bench::seconds;

using ListViewTurns = bench::ListViewTurns<bench::ListScreen>;

// The screen's frames over the list view's drawn in turns with them; `spent` is the whole loop's.
void reportAgainstListView(benchmark::State& state, Clock::duration spent, const ListViewTurns& turns,
                           std::optional<double> goal = std::nullopt) {
    if (turns.frameSeconds() == 0) return;
    state.counters["vsQListView"] =
            (seconds(spent) - turns.spentSeconds()) / static_cast<double>(state.iterations()) / turns.frameSeconds();
    if (goal) state.counters["goal"] = *goal;
}

void BM_QListViewFrame(benchmark::State& state) {
    bench::widgetApplication();
    auto list = listScreen();
    QImage image = frameImage();
    for (auto _ : state) {
        list.render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QListViewFrame)->Unit(benchmark::kMicrosecond);

void BM_TableScreenFrame(benchmark::State& state) {
    bench::widgetApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    auto list = listScreen();
    ListViewTurns turns(list, kScreen, kScale);
    const TableScreen screen = tableScreen();
    QImage image = frameImage();
    const auto start = Clock::now();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        PainterCanvas canvas(painter, kScale);
        screen.window->renderInContext(canvas);
        benchmark::DoNotOptimize(image.constBits());
        turns.afterFrame();
    }
    reportAgainstListView(state, Clock::now() - start, turns, 1.5);
}
BENCHMARK(BM_TableScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_TableScreenOneCellRedraw(benchmark::State& state) {
    bench::widgetApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    auto list = listScreen();
    ListViewTurns turns(list, kScreen, kScale);
    const TableScreen screen = tableScreen();
    QImage image = frameImage();
    screen.window->takeNeedsDisplay();
    const int changed = kRows / 2;
    int turn = 0;
    double dirtyArea = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        screen.titles[changed]->setText(rowText(changed) + (++turn % 2 ? " 新" : ""));
        const Rect dirty = screen.window->dirtyRect();
        screen.window->takeNeedsDisplay();
        dirtyArea += dirty.size.width * dirty.size.height;
        QPainter painter(&image);
        painter.setClipRect(QRectF(dirty.minX() * kScale, dirty.minY() * kScale, dirty.size.width * kScale,
                                   dirty.size.height * kScale));
        painter.scale(kScale, kScale);
        PainterCanvas canvas(painter, kScale);
        screen.window->renderInContext(canvas);
        benchmark::DoNotOptimize(image.constBits());
        turns.afterFrame();
    }
    reportAgainstListView(state, Clock::now() - start, turns);
    if (state.iterations() > 0) {
        state.counters["dirtyShare"] = dirtyArea / static_cast<double>(state.iterations()) / (kScreen.width * kScreen.height);
    }
}
BENCHMARK(BM_TableScreenOneCellRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
