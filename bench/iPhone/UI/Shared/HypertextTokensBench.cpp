// Splitting message texts made of place-token pieces that make no place: "{|,}" repeated, each
// piece opening a new brace, and one open brace followed by "|,}" repeated, the brace kept by
// every closing brace that makes no place. Goal: linear, twice the text in about twice the time.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "iPhone/UI/Shared/HypertextTokens.h"

using namespace quenta;

namespace {

std::string repeated(std::string_view start, std::string_view piece, int64_t count) {
    std::string text(start);
    for (int64_t i = 0; i < count; ++i) text += piece;
    return text;
}

void split(benchmark::State& state, const std::string& text) {
    // The parse is measured, not the allocator: its blocks of these sizes stay in the heap instead
    // of being mapped afresh (and faulted in) in some rounds and not in others.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    HypertextTokens::split(text);  // the face table loads outside the measure
    for (auto _ : state) benchmark::DoNotOptimize(HypertextTokens::split(text));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_PiecesEachOpeningABrace(benchmark::State& state) { split(state, repeated("", "{|,}", state.range(0))); }
void BM_PiecesAfterOneKeptBrace(benchmark::State& state) { split(state, repeated("{", "|,}", state.range(0))); }

}  // namespace

BENCHMARK(BM_PiecesEachOpeningABrace)->Arg(10'000)->Arg(20'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiecesAfterOneKeptBrace)->Arg(10'000)->Arg(20'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
