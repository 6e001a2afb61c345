// Feeds arbitrary bytes to the frame decoder, in chunks whose sizes the input chooses, and to
// ProtocolBase::parse() as one frame. Nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Core/Network/PackageDecoder.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBaseEx.h"
#include "Platform/Foundation/RunLoop.h"

namespace {

class Sink : public quenta::PackageDecoderListener {
public:
    void onMessage(const std::shared_ptr<quenta::ProtocolBase>& packet) override {
        // Touch what a receiver reads.
        if (packet->body()) packet->body()->size();
        if (const auto attachment = packet->attachDataRes()) consumed += attachment->size();
        consumed += packet->getHeaderSeq();
    }
    void onHeartBeat() override { ++consumed; }
    void onReceivePart(float, uint16_t seq) override { consumed += seq; }
    void onOversizedFrame(const quenta::SkippedFrame&) override { ++consumed; }
    size_t consumed = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Small caps keep the fuzzer from spending its time allocating legal large frames.
    quenta::PacketLimits::setCurrent({1 << 20, 1 << 20});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quenta::ProtocolBaseEx whole;
    whole.parse(quenta::Bytes(data, data + size));

    Sink sink;
    quenta::PackageDecoder decoder(sink);
    // The first byte chooses the chunk size, so splits inside headers and bodies are explored.
    const size_t chunk = size ? (data[0] % 64) + 1 : 1;
    for (size_t offset = size ? 1 : 0; offset < size; offset += chunk) {
        const size_t length = offset + chunk <= size ? chunk : size - offset;
        decoder.onReceiveData(quenta::ByteView(data + offset, length));
    }
    // A packet that retires the client queues the upgrade alert on the main loop.
    quenta::RunLoop::main().runPending();
    return 0;
}
