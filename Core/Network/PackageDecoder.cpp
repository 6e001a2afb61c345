#include "Core/Network/PackageDecoder.h"

#include <algorithm>

#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"

namespace quenta {

namespace {
constexpr size_t kSizeField = 4;
// Progress needs the sequence number, at bytes 13 and 14.
constexpr size_t kProgressMinimum = PackageHeader::kSeqOffset + 2;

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
    bool reportProgress = true;
    if (!receivedData_.empty()) {
        data = data.subspan(appendToHeldFrame(data));
        if (heldFrameSize() && receivedData_.size() == *heldFrameSize()) {
            deliverHeldFrame();
            reportProgress = false;  // progress is that of the first frame of the call only
        } else {
            deliverFrames(receivedData_, true);  // reports the progress, or refuses the frame
        }
    }
    if (!refused_ && receivedData_.empty()) {
        // Nothing held: frames are read straight from the chunk, only its tail is kept.
        const size_t used = deliverFrames(data, reportProgress);
        if (!refused_) {
            receivedData_.assign(data.begin() + static_cast<std::ptrdiff_t>(used), data.end());
            appendToHeldFrame({});
        }
    }
    if (refused_) {
        receivedData_.clear();
        receivedData_.shrink_to_fit();
    }
}

std::optional<uint64_t> PackageDecoder::heldFrameSize() const {
    if (receivedData_.size() < kSizeField) return std::nullopt;
    return readBigEndian32(receivedData_) + kSizeField;
}

size_t PackageDecoder::appendToHeldFrame(ByteView data) {
    size_t taken = 0;
    auto take = [&](size_t wanted) {
        const size_t count = std::min(wanted, data.size() - taken);
        receivedData_.insert(receivedData_.end(), data.begin() + static_cast<std::ptrdiff_t>(taken),
                             data.begin() + static_cast<std::ptrdiff_t>(taken + count));
        taken += count;
    };
    if (receivedData_.size() < kSizeField) take(kSizeField - receivedData_.size());
    const std::optional<uint64_t> frameSize = heldFrameSize();
    if (!frameSize || *frameSize > PacketLimits::current().maxFrameSize) return taken;
    // Room for the whole frame at once, so a large one is not moved again at every chunk. Only the
    // frame's own bytes join it: a frame above the cap is refused before anything is reserved.
    receivedData_.reserve(*frameSize);
    if (receivedData_.size() < *frameSize) take(*frameSize - receivedData_.size());
    return taken;
}

void PackageDecoder::deliverHeldFrame() {
    // The buffer becomes the frame: it is handed on without a copy.
    Bytes frame = std::move(receivedData_);
    receivedData_.clear();
    if (frame.size() == kSizeField) {
        heartBeat();
    } else {
        deliver(std::move(frame));
    }
}

size_t PackageDecoder::deliverFrames(ByteView data, bool reportProgress) {
    const uint64_t maxFrame = PacketLimits::current().maxFrameSize;
    size_t position = 0;
    for (bool first = reportProgress;; first = false) {
        const ByteView rest = data.subspan(position);
        const uint64_t frameSize = (rest.size() < kSizeField ? 0 : readBigEndian32(rest)) + kSizeField;
        if (frameSize > maxFrame) {
            refused_ = true;
            listener_.onOversizedFrame();
            return position;
        }
        if (rest.size() < frameSize) {
            if (first && rest.size() >= kProgressMinimum) {
                constexpr size_t at = PackageHeader::kSeqOffset;
                const auto seq = static_cast<uint16_t>(rest[at] << 8 | rest[at + 1]);
                listener_.onReceivePart(static_cast<float>(rest.size()) * 100.0f / static_cast<float>(frameSize), seq);
            }
            return position;
        }
        position += frameSize;
        if (frameSize == kSizeField) {
            heartBeat();
        } else {
            deliver(rest.first(frameSize));
            if (refused_) return position;
        }
    }
}

void PackageDecoder::heartBeat() {
    try {
        listener_.onHeartBeat();
    } catch (...) {
    }
}

void PackageDecoder::deliver(ByteView frame) {
    Bytes copy;
    try {
        copy.assign(frame.begin(), frame.end());
    } catch (...) {
        return;  // out of memory for this frame: it is skipped
    }
    deliver(std::move(copy));
}

void PackageDecoder::deliver(Bytes frame) {
    auto packet = std::make_shared<ProtocolBase>();
    try {
        packet->parse(std::move(frame));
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
