// Laying out a conversation of 1,000 typical messages (Chinese and Latin text, faces, links, places)
// as the chat display model does (15.5 pt, lines 20 apart, 200 points wide, parse included),
// against measuring the same text runs (the pieces of that layout) with the platform's text
// measurer alone. BM_LayoutMessages reports vsMeasureAlone, its CPU time over the measuring's in
// the same run; goal: at most 2.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "bench/ThreadCpuTime.h"
#include "iPhone/UI/Chat/HVHypertext.h"

using namespace quenta;

namespace {

constexpr int kMessages = 1000;
constexpr double kWidth = 200;
constexpr double kLineHeight = 20;
const UIFont kFont = UIFont::systemFontOfSize(15.5);

std::vector<std::string> messages() {
    static const char* const kTemplates[] = {
        "好的[微笑]",
        "明天上午十点开会，请准时参加。Meeting at 10am tomorrow.",
        "资料在这里 http://quenta.example.com/docs/report-%d ，看完回复我[OK]",
        "我在{北京站|39.904200,116.407400}等你，到了打电话[电话]",
        "收到，谢谢！",
        "这个问题我们下午再讨论一下吧，先把上周的数据整理出来，发到群里[强][握手]",
        "Please check the latest build %d and let me know if the crash still happens.",
        "[大笑][大笑] 哈哈，太好了",
    };
    std::vector<std::string> list;
    for (int index = 0; index < kMessages; ++index) {
        char text[256];
        std::snprintf(text, sizeof text, kTemplates[index % 8], index);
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

// The text runs of the laid-out conversation.
const std::vector<std::string>& runs() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> texts;
        for (const auto& text : messages()) {
            const HVHypertext laidOut = layOut(text);
            for (const auto& piece : laidOut.itemWrapArray()) {
                if (piece.font) texts.push_back(piece.text);
            }
        }
        return texts;
    }();
    return pieces;
}

void measureRuns() {
    const auto& measurer = TextMeasurer::current();
    for (const auto& run : runs()) benchmark::DoNotOptimize(measurer.measure(run, kFont, {kWidth + 1000, 5000}, UILineBreakMode::wordWrap));
}


// Measuring the runs alone, once per run over enough rounds to be steady.
double measureAloneSeconds() {
    static const double measured = [] {
        measureRuns();  // warm the font caches as the benchmark loops do
        constexpr int kRounds = 20;
        const double start = bench::threadCpuSeconds();
        for (int round = 0; round < kRounds; ++round) measureRuns();
        return (bench::threadCpuSeconds() - start) / kRounds;
    }();
    return measured;
}

void BM_MeasureRunsAlone(benchmark::State& state) {
    install();
    for (auto _ : state) measureRuns();
}
BENCHMARK(BM_MeasureRunsAlone)->Unit(benchmark::kMillisecond);

void BM_LayoutMessages(benchmark::State& state) {
    install();
    const auto texts = messages();
    const double baseline = measureAloneSeconds();
    const double start = bench::threadCpuSeconds();
    for (auto _ : state) {
        for (const auto& text : texts) benchmark::DoNotOptimize(layOut(text).curSize());
    }
    const double spent = bench::threadCpuSeconds() - start;
    if (state.iterations() > 0) state.counters["vsMeasureAlone"] = spent / static_cast<double>(state.iterations()) / baseline;
    state.counters["goal"] = 2;
}
BENCHMARK(BM_LayoutMessages)->Unit(benchmark::kMillisecond);

}  // namespace
