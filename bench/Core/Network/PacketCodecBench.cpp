// Packing and parsing a packet with a 20 MiB attachment, against memcpy of the same bytes into a
// buffer allocated once. Goal: pack + parse at least half as fast as the memcpy (ratio of the two
// times at most 2). The frame handed to parse is the packed bytes, as the decoder hands over the
// frame it cut out of the stream; that copy belongs to the decoder and is timed in
// BM_PackCopyParse.
#include <benchmark/benchmark.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "Core/Network/ProtocolBase.h"

using namespace quenta;

namespace {
constexpr size_t kAttachment = 20 * 1024 * 1024;

const Bytes& attachment() {
    static const Bytes bytes = [] {
        Bytes data(kAttachment);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131);
        return data;
    }();
    return bytes;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    Bytes target(kAttachment);
    for (auto _ : state) {
        std::memcpy(target.data(), attachment().data(), kAttachment);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAttachment));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

std::unique_ptr<ProtocolBase> upload() {
    auto message = std::make_unique<ProtocolBase>();
    message->packageHeader().ptclModelType = 8101;
    message->setBody({{"sessionID", "s"}, {"resID", "r"}});
    message->setAttachData(attachment());
    return message;
}

void BM_PackParse(benchmark::State& state) {
    auto message = upload();
    for (auto _ : state) {
        message->pack();
        state.PauseTiming();
        Bytes frame = message->packingData();
        state.ResumeTiming();
        ProtocolBase packet;
        packet.parse(std::move(frame));
        benchmark::DoNotOptimize(packet.attachDataRes()->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAttachment));
}
BENCHMARK(BM_PackParse)->Unit(benchmark::kMillisecond);

void BM_PackCopyParse(benchmark::State& state) {
    auto message = upload();
    for (auto _ : state) {
        message->pack();
        ProtocolBase packet;
        packet.parse(message->packingData());
        benchmark::DoNotOptimize(packet.attachDataRes()->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAttachment));
}
BENCHMARK(BM_PackCopyParse)->Unit(benchmark::kMillisecond);
}  // namespace
