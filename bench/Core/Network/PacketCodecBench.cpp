// The path of a packet with a 20 MiB attachment: packed into its pieces, cut out of the byte stream
// by the decoder as the socket delivers it (64 KiB chunks), and parsed; against memcpy of the same
// bytes into a buffer allocated once. Every byte of the attachment is touched in the timed part.
// Goal: the path at least half as fast as the memcpy (ratio of the two times at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Core/Network/PackageDecoder.h"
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

// Keeps the one packet the decoder hands on.
class LastPacket : public PackageDecoderListener {
public:
    std::shared_ptr<ProtocolBase> packet;
    void onMessage(const std::shared_ptr<ProtocolBase>& received) override { packet = received; }
    void onHeartBeat() override {}
    void onReceivePart(float, uint16_t) override {}
    void onOversizedFrame(const SkippedFrame&) override {}
};

constexpr size_t kReadChunk = 64 * 1024;

void BM_PackDecodeParse(benchmark::State& state) {
    auto message = upload();
    for (auto _ : state) {
        message->pack();
        LastPacket last;
        PackageDecoder decoder(last);
        for (const ByteView piece : message->packedPieces()) {
            for (size_t offset = 0; offset < piece.size(); offset += kReadChunk) {
                decoder.onReceiveData(piece.subspan(offset, std::min(kReadChunk, piece.size() - offset)));
            }
        }
        if (!last.packet || !last.packet->attachDataRes() || last.packet->attachDataRes()->size() != kAttachment) {
            state.SkipWithError("the frame was not read whole");
            break;
        }
        benchmark::DoNotOptimize(last.packet->attachDataRes()->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAttachment));
}
BENCHMARK(BM_PackDecodeParse)->Unit(benchmark::kMillisecond);
}  // namespace
