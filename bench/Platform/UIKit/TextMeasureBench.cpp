// Measuring 10,000 chat texts with the deterministic metric, against decoding the same texts'
// UTF-8 alone. Compare the figures of one run: the goal is a ratio of at most 3.
#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "Platform/UIKit/UTF8Decoder.h"

using namespace quenta;

namespace {
constexpr int kTexts = 10000;

// Chat-like texts: Latin words and CJK runs, 5 to 200 characters.
std::vector<std::string> chatTexts() {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(5, 200), kind(0, 9), letter(0, 25);
    std::vector<std::string> texts(kTexts);
    for (auto& text : texts) {
        const int characters = length(random);
        for (int i = 0; i < characters; ++i) {
            const int pick = kind(random);
            if (pick == 0) text += ' ';
            else if (pick < 3) text += "\xE4\xBD\xA0";  // 你
            else text += static_cast<char>('a' + letter(random));
        }
    }
    return texts;
}

void BM_DecodeChatTexts(benchmark::State& state) {
    const auto texts = chatTexts();
    for (auto _ : state) {
        char32_t sum = 0;
        for (const auto& text : texts) {
            UTF8Decoder decoder(text);
            while (!decoder.atEnd()) sum += decoder.next();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DecodeChatTexts);

void BM_MeasureChatTexts(benchmark::State& state) {
    const auto texts = chatTexts();
    const DeterministicTextMeasurer measurer;
    const UIFont font = UIFont::systemFontOfSize(16);
    const Size bubble{200, std::numeric_limits<double>::max()};
    for (auto _ : state) {
        double height = 0;
        for (const auto& text : texts) height += measurer.measure(text, font, bubble, UILineBreakMode::wordWrap).height;
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_MeasureChatTexts);
}  // namespace
