// A frame of a group conversation of 10,000 messages while it scrolls, at 640 × 1136 pixels: each
// frame the table moves 37 points (the rows coming into view are filled) and the window draws what
// it marked, clipped to that area, as the window's repaint does (the table; the bars and the input
// bar stay). Against Qt's QListView of the table's size drawing as many rows as the table shows,
// each with a head picture and the message's text (goal: at most 1.5x). BM_GroupChatScrollFrame
// reports vsQListView, goal, rowsShown and dirtyShare (the part of the window drawn per frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QPainter>

#include "Core/Business/SingleDialogCache.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Platform/Graphics/QListViewBaseline.h"
#include "bench/iPhone/UI/Chat/GroupScreenBench.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"

using namespace quenta;

namespace {

constexpr int kMessages = 10'000;
constexpr double kScale = 2;
constexpr Size kScreen{320, 568};
constexpr double kStep = 37;
constexpr double kGoal = 1.5;
constexpr double kHeadSide = 40;
const char* const kTexts[] = {"好的，收到", "see you at the station at nine, the north gate",
                              "明天上午十点开会，请准时参加。Meeting at 10am tomorrow.",
                              "the report is in the shared folder; the figures for March are on page four"};

struct LongConversation {
    bench::GroupScreen group{"quenta-bench-group-frame", 9, kScreen};
    std::shared_ptr<UIWindow>& window = group.window;
    std::shared_ptr<HVUIGroupChatDetailController>& screen = group.screen;

    LongConversation() {
        auto& cache = SingleDialogCache::defaultDialogMsgCache();
        cache.getMessageList(group.dialog.text());
        std::vector<std::shared_ptr<HVModelMessage>> messages;
        for (int n = 0; n < kMessages; ++n) messages.push_back(group.message(n, kTexts[n % 4], 60'000));
        cache.addMessages(messages, group.dialog.text());
        group.show();
        screen->detailTableView()->setContentOffset({0, 0}, false);
    }
};

// A list view of the table's size with as many rows as the table shows, of the same texts and
// head pictures.
bench::ListScreen listView(Size area, int rows) {
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<UIImage>> heads;
    for (int row = 0; row < rows; ++row) {
        texts.push_back(kTexts[row % 4]);
        heads.push_back(UIImage::imageNamed("qnAngel"));
    }
    return bench::ListScreen(texts, heads, area, area.height / rows, kHeadSide, UIFont::systemFontOfSize(15.5), kScale);
}

void BM_GroupChatScrollFrame(benchmark::State& state) {
    bench::widgetApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    LongConversation conversation;
    auto& table = *conversation.screen->detailTableView();
    const int shownRows = static_cast<int>(table.indexPathsForVisibleRows().size());
    bench::ListScreen list = listView(table.frame().size, shownRows);
    bench::ListViewTurns turns(list, kScreen, kScale);
    QImage image = bench::frameImage(kScreen, kScale);
    const double end = table.contentSize().height - table.bounds().size.height;
    double offset = 0;
    double drawnArea = 0;
    (void)UIWindow::takeScreenDirtyRect();
    const auto start = bench::BenchClock::now();
    for (auto _ : state) {
        offset = offset + kStep > end ? 0 : offset + kStep;
        table.setContentOffset({0, offset}, false);
        conversation.window->layoutIfNeeded();
        const Rect area = UIWindow::takeScreenDirtyRect();
        drawnArea += area.size.width * area.size.height;
        QPainter painter(&image);
        painter.setClipRect(QRectF(area.minX() * kScale, area.minY() * kScale, area.size.width * kScale,
                                   area.size.height * kScale));
        ViewRenderer::paintWindows(painter, kScale);
        benchmark::DoNotOptimize(image.constBits());
        turns.afterFrame();
    }
    const double spent = bench::seconds(bench::BenchClock::now() - start) - turns.spentSeconds();
    state.counters["rowsShown"] = shownRows;
    if (state.iterations() > 0)
        state.counters["dirtyShare"] = drawnArea / static_cast<double>(state.iterations()) / (kScreen.width * kScreen.height);
    state.counters["listView_us"] = turns.frameSeconds() * 1e6;
    if (turns.frameSeconds() > 0)
        state.counters["vsQListView"] = spent / static_cast<double>(state.iterations()) / turns.frameSeconds();
    state.counters["goal"] = kGoal;
}
BENCHMARK(BM_GroupChatScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
