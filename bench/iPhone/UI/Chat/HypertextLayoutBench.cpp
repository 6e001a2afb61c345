// Laying out a conversation of 1,000 typical messages (Chinese and Latin text, faces, links, places)
// as the chat display model does (15.5 pt, lines 20 apart, 200 points wide, parse included),
// against measuring the same text runs (the pieces of that layout) with the platform's text layout
// alone. Every round lays out or measures messages that neither side has seen before, as a
// conversation of new messages does: repeating texts would measure the text cache's hits instead.
// BM_LayoutMessages reports vsMeasureAlone, its CPU time over the measuring's in the same run;
// goal: at most 2.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Graphics/TextLayout.h"
#include "bench/ThreadCpuTime.h"
#include "Platform/UIKit/UIScreen.h"
#include "iPhone/UI/Shared/HVHypertext.h"

using namespace quenta;

namespace {

constexpr int kMessages = 1000;
constexpr double kWidth = 200;
constexpr double kLineHeight = 20;
const UIFont kFont = UIFont::systemFontOfSize(15.5);

// The conversation of one round: each message numbered across all rounds, so no text repeats.
std::vector<std::string> messages(int round) {
    static const char* const kTemplates[] = {
        "好的[微笑] %d",
        "明天上午十点开会，请准时参加。Meeting at 10am tomorrow, room %d.",
        "资料在这里 http://quenta.example.com/docs/report-%d ，看完回复我[OK]",
        "我在{北京站|39.904200,116.407400}等你，到了打电话[电话] %d号出口",
        "收到，谢谢！第%d份",
        "这个问题我们下午再讨论一下吧，先把上周的%d条数据整理出来，发到群里[强][握手]",
        "Please check the latest build %d and let me know if the crash still happens.",
        "[大笑][大笑] 哈哈，太好了 %d",
    };
    std::vector<std::string> list;
    for (int index = 0; index < kMessages; ++index) {
        char text[256];
        std::snprintf(text, sizeof text, kTemplates[index % 8], round * kMessages + index);
        list.push_back(text);
    }
    return list;
}

HVHypertext layOut(const std::string& text) {
    HVHypertext hypertext(text);
    hypertext.setFont(kFont);
    hypertext.setLineHeight(kLineHeight);
    hypertext.wrapHypertextWithWidth(kWidth);
    return hypertext;
}

void install() {
    static const bool installed = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ensureGuiApplication();
        TextMeasurer::install(std::make_shared<QtTextMeasurer>());
        return true;
    }();
    (void)installed;
}

// The text runs of one round's laid-out conversation.
std::vector<std::string> runs(int round) {
    std::vector<std::string> texts;
    for (const auto& text : messages(round)) {
        const HVHypertext laidOut = layOut(text);
        for (const auto& piece : laidOut.itemWrapArray()) {
            if (piece.font) texts.push_back(piece.text);
        }
    }
    return texts;
}

// Shapes each run as the measurer does for a text it has not measured yet.
void measure(const std::vector<std::string>& texts) {
    const double scale = UIScreen::mainScreen().scale();
    for (const auto& run : texts) {
        benchmark::DoNotOptimize(TextLayout(run, kFont, {kWidth + 1000, 5000}, UILineBreakMode::wordWrap, scale).size());
    }
}

// Rounds of the baseline are numbered after any the benchmarks lay out.
constexpr int kBaselineRound = 1000000;

// Measuring the runs alone, over enough rounds to be steady.
double measureAloneSeconds() {
    static const double measured = [] {
        measure(runs(kBaselineRound));  // warm the font caches as the benchmark loops do
        constexpr int kRounds = 20;
        double spent = 0;
        for (int round = 1; round <= kRounds; ++round) {
            const auto texts = runs(kBaselineRound + round);
            const double start = bench::threadCpuSeconds();
            measure(texts);
            spent += bench::threadCpuSeconds() - start;
        }
        return spent / kRounds;
    }();
    return measured;
}

void BM_MeasureRunsAlone(benchmark::State& state) {
    install();
    const auto texts = runs(0);
    for (auto _ : state) measure(texts);
}
BENCHMARK(BM_MeasureRunsAlone)->Unit(benchmark::kMillisecond);

void BM_LayoutMessages(benchmark::State& state) {
    install();
    const double baseline = measureAloneSeconds();
    for (const auto& text : messages(1)) benchmark::DoNotOptimize(layOut(text).curSize());  // warm as the baseline is
    int round = 2;
    double spent = 0;
    for (auto _ : state) {
        const auto texts = messages(round++);
        const double start = bench::threadCpuSeconds();
        for (const auto& text : texts) benchmark::DoNotOptimize(layOut(text).curSize());
        spent += bench::threadCpuSeconds() - start;
    }
    if (state.iterations() > 0) state.counters["vsMeasureAlone"] = spent / static_cast<double>(state.iterations()) / baseline;
    state.counters["goal"] = 2;
}
BENCHMARK(BM_LayoutMessages)->Unit(benchmark::kMillisecond);

}  // namespace
