#include "Core/Network/PackageDecoder.h"

#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"

namespace quenta {

namespace {
constexpr size_t kSizeField = 4;
constexpr size_t kSeqOffset = 13;
// Progress needs the sequence number, at bytes 13 and 14.
constexpr size_t kProgressMinimum = kSeqOffset + 2;

uint32_t readBigEndian32(ByteView bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}
}  // namespace

void PackageDecoder::reInitBuffer() {
    receivedData_.clear();
    receivedData_.shrink_to_fit();
    refused_ = false;
}

void PackageDecoder::onReceiveData(ByteView data) {
    if (refused_ || data.empty()) return;
    if (receivedData_.empty()) {
        // Nothing held: frames are read straight from the chunk, only its tail is kept.
        const size_t used = deliverFrames(data);
        if (!refused_) receivedData_.assign(data.begin() + static_cast<std::ptrdiff_t>(used), data.end());
    } else {
        receivedData_.insert(receivedData_.end(), data.begin(), data.end());
        const size_t used = deliverFrames(receivedData_);
        if (!refused_) receivedData_.erase(receivedData_.begin(), receivedData_.begin() + static_cast<std::ptrdiff_t>(used));
    }
    if (refused_) {
        receivedData_.clear();
        receivedData_.shrink_to_fit();
    }
}

size_t PackageDecoder::deliverFrames(ByteView data) {
    const uint64_t maxFrame = PacketLimits::current().maxFrameSize;
    size_t position = 0;
    for (bool first = true;; first = false) {
        const ByteView rest = data.subspan(position);
        const uint64_t frameSize = (rest.size() < kSizeField ? 0 : readBigEndian32(rest)) + kSizeField;
        if (frameSize > maxFrame) {
            refused_ = true;
            listener_.onOversizedFrame();
            return position;
        }
        if (rest.size() < frameSize) {
            if (first && rest.size() >= kProgressMinimum) {
                const auto seq = static_cast<uint16_t>(rest[kSeqOffset] << 8 | rest[kSeqOffset + 1]);
                listener_.onReceivePart(static_cast<float>(rest.size()) * 100.0f / static_cast<float>(frameSize), seq);
            }
            return position;
        }
        position += frameSize;
        if (frameSize == kSizeField) {
            try {
                listener_.onHeartBeat();
            } catch (...) {
            }
        } else {
            deliver(rest.first(frameSize));
            if (refused_) return position;
        }
    }
}

void PackageDecoder::deliver(ByteView frame) {
    auto packet = std::make_shared<ProtocolBase>();
    try {
        packet->parse(Bytes(frame.begin(), frame.end()));
    } catch (...) {
        return;  // out of memory for this frame: it is skipped
    }
    if (packet->bodyExceededLimit()) {
        refused_ = true;
        listener_.onOversizedFrame();
        return;
    }
    try {
        listener_.onMessage(packet);
    } catch (...) {
        // A failing handler costs only its own frame.
    }
}

}  // namespace quenta
