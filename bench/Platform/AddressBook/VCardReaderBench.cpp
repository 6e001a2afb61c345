// Reading vCard files whose cost used to grow with the square of their size: one value folded
// over many short lines, and many cards of one UID (each record id probing past the taken ones).
// Each runs at two sizes, the larger ten times the smaller: the goal is a time ratio of about 10
// (linear), far from the 100 a quadratic reading gives.
#include <benchmark/benchmark.h>

#include <string>

#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "Platform/AddressBook/VCardReader.h"

using namespace quenta;

namespace {
// One card whose note of about `bytes` is folded into lines of 75 bytes.
std::string foldedNote(size_t bytes) {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Folded\r\nNOTE:";
    for (size_t written = 0; written < bytes; written += 75) text += std::string(74, 'x') + "\r\n ";
    return text + "end\r\nEND:VCARD\r\n";
}

// `count` cards that all carry the same UID.
std::string cardsOfOneUid(size_t count) {
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:same\r\nFN:Twin\r\nTEL:13900000001\r\nEND:VCARD\r\n";
    std::string text;
    text.reserve(card.size() * count);
    for (size_t i = 0; i < count; ++i) text += card;
    return text;
}

void readFoldedLines(benchmark::State& state) {
    const std::string text = foldedNote(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(VCardReader::read(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readFoldedLines)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void readCardsOfOneUid(benchmark::State& state) {
    const std::string text = cardsOfOneUid(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        InMemoryAddressBook book(VCardReader::read(text).persons);
        benchmark::DoNotOptimize(book.personCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(readCardsOfOneUid)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}  // namespace
