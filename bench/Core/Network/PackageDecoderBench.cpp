// Small frames fed to the decoder in one buffer and in random chunks of 1 to 4,096 bytes. Goals:
// chunked within 2x of one buffer; 10x the frames in at most 12x the time.
#include <benchmark/benchmark.h>

#include <random>

#include <nlohmann/json.hpp>

#include "Core/Network/PackageDecoder.h"
#include "Core/Network/ProtocolBase.h"

using namespace quenta;

namespace {

// Counts the packets the decoder hands on and ignores its other callbacks, so a frame reported in
// some other way leaves the count short and the benchmarks stop with "frames lost".
class Counter : public PackageDecoderListener {
public:
    size_t packets = 0;
    void onMessage(const std::shared_ptr<ProtocolBase>&) override { ++packets; }
    void onHeartBeat() override {}
    void onReceivePart(float, uint16_t) override {}
    void onOversizedFrame(const SkippedFrame&) override {}
};

Bytes stream(size_t frames) {
    Bytes all;
    for (size_t i = 0; i < frames; ++i) {
        ProtocolBase message;
        // The sequence number wraps, so frame 65,536 carries 0 again; msgId in the body keeps the
        // full index.
        message.setHeaderSeq(static_cast<uint16_t>(i));
        message.packageHeader().ptclModelType = 5102;
        message.setBody({{"stateCode", 0}, {"stateDesc", ""}, {"msgId", i}});
        message.pack();
        all.insert(all.end(), message.packingData().begin(), message.packingData().end());
    }
    return all;
}

std::vector<size_t> chunks(size_t total) {
    // The fixed seed gives the same cuts for the same total on every call.
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> size(1, 4096);
    std::vector<size_t> sizes;
    // The last size is cut to what is left, so the sizes add up to total exactly: draws of 4,000,
    // 3,500 and 3,000 for 10,000 bytes become 4,000, 3,500 and 2,500.
    for (size_t used = 0; used < total; used += sizes.back()) sizes.push_back(std::min(size(random), total - used));
    return sizes;
}

void BM_DecodeOneBuffer(benchmark::State& state) {
    const size_t frames = static_cast<size_t>(state.range(0));
    const Bytes bytes = stream(frames);
    for (auto _ : state) {
        // A new counter and decoder each round start the count at zero and carry over no bytes.
        Counter counter;
        PackageDecoder decoder(counter);
        decoder.onReceiveData(bytes);
        if (counter.packets != frames) state.SkipWithError("frames lost");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
}
BENCHMARK(BM_DecodeOneBuffer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DecodeRandomChunks(benchmark::State& state) {
    const size_t frames = static_cast<size_t>(state.range(0));
    const Bytes bytes = stream(frames);
    // Drawn before the loop, so the timing leaves out the random numbers.
    const auto sizes = chunks(bytes.size());
    for (auto _ : state) {
        Counter counter;
        PackageDecoder decoder(counter);
        size_t offset = 0;
        for (const size_t size : sizes) {
            // The view copies nothing, and a cut may fall anywhere in a frame, even inside its
            // length.
            decoder.onReceiveData(ByteView(bytes).subspan(offset, size));
            offset += size;
        }
        if (counter.packets != frames) state.SkipWithError("frames lost");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
}
BENCHMARK(BM_DecodeRandomChunks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
