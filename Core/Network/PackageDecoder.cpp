#include "Core/Network/PackageDecoder.h"

#include <algorithm>
#include <utility>

#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/SpooledFrame.h"

namespace quenta {

namespace {
constexpr size_t kSizeField = 4;
// Progress needs the sequence number, at bytes 13 and 14.
constexpr size_t kProgressMinimum = PackageHeader::kSeqOffset + 2;
constexpr size_t kActionOffset = 12;
constexpr size_t kCommandOffset = 28;
constexpr size_t kBodyLengthOffset = PackageHeader::kSize;

uint32_t readBigEndian32(ByteView bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

// The size of the frame starting `bytes`, its size field included; nothing before the field is there.
std::optional<uint64_t> frameSizeOf(ByteView bytes) {
    if (bytes.size() < kSizeField) return std::nullopt;
    return uint64_t{readBigEndian32(bytes)} + kSizeField;
}
}  // namespace

void PackageDecoder::reInitBuffer() {
    receivedData_.clear();
    receivedData_.shrink_to_fit();
    skipRemaining_ = 0;
    spool_.reset();
    heldWhole_ = false;
    heldUnkeptBecause_.reset();
}

void PackageDecoder::onReceiveData(ByteView data) {
    bool firstFrame = true;  // progress is that of the first frame of the call only
    while (!data.empty()) {
        if (skipRemaining_ > 0) {
            const size_t passed = static_cast<size_t>(std::min<uint64_t>(skipRemaining_, data.size()));
            passOver(data.first(passed));
            data = data.subspan(passed);
        } else if (receivedData_.empty()) {
            // Nothing held: frames are read straight from the chunk, only an incomplete tail is kept.
            data = data.subspan(deliverFrames(data, firstFrame));
            if (skipRemaining_ == 0) {
                holdTail(data);
                return;
            }
        } else {
            data = data.subspan(appendToHeldFrame(data));
            const std::optional<uint64_t> frameSize = frameSizeOf(receivedData_);
            if (skipRemaining_ == 0 && frameSize && receivedData_.size() == *frameSize) {
                deliverHeldFrame();
            } else if (skipRemaining_ == 0) {
                if (firstFrame && frameSize) reportProgress(receivedData_, *frameSize);
                return;
            }
        }
        firstFrame = false;
    }
}

std::optional<bool> PackageDecoder::isOversized(ByteView bytes) const {
    const std::optional<uint64_t> frameSize = frameSizeOf(bytes);
    if (!frameSize || bytes.size() < std::min<uint64_t>(*frameSize, kDecisionSize)) return std::nullopt;
    const PacketLimits limits = PacketLimits::current();
    if (*frameSize > limits.maxFrameSize) return true;
    // A body block longer than the bound is over it, plain or compressed: the service compresses
    // only JSON text, which deflate never makes longer than a few bytes more than it was.
    return *frameSize >= kDecisionSize && readBigEndian32(bytes.subspan(kBodyLengthOffset)) > limits.maxInflatedBodySize;
}

bool PackageDecoder::startPassingOver(ByteView prefix, bool oversized) {
    if (!oversized && prefix.size() < kDecisionSize) return false;  // too short to be a reply with a body
    SkippedFrame& frame = passedOver_;
    frame.msgAction = prefix[kActionOffset];
    frame.seq = static_cast<uint16_t>(prefix[PackageHeader::kSeqOffset] << 8 | prefix[PackageHeader::kSeqOffset + 1]);
    frame.command = readBigEndian32(prefix.subspan(kCommandOffset));
    frame.frameSize = *frameSizeOf(prefix);
    bool accepted = false;
    try {
        accepted = listener_.acceptsSpooledFrame(frame);
    } catch (...) {
    }
    std::string why;
    spool_ = accepted ? SpooledFrame::create(why) : nullptr;
    if (!spool_ && !oversized) {
        // Held whole instead: should its body prove too large once inflated, this is why.
        if (accepted) heldUnkeptBecause_ = why;
        return false;
    }
    skipRemaining_ = frame.frameSize;
    if (!spool_) skipPassedOver(accepted ? std::optional(why) : std::nullopt);
    return true;
}

void PackageDecoder::skipPassedOver(const std::optional<std::string>& unkeptBecause) {
    spool_.reset();
    try {
        if (unkeptBecause) {
            listener_.onUnkeptFrame(passedOver_, SpooledFrame::temporaryFolder(), *unkeptBecause);
        } else {
            listener_.onOversizedFrame(passedOver_);
        }
    } catch (...) {
    }
}

void PackageDecoder::passOver(ByteView bytes) {
    skipRemaining_ -= bytes.size();
    if (!spool_) return;
    std::string why;
    if (!spool_->append(bytes, why)) {
        skipPassedOver(why);  // the disk is full: the frame is skipped after all
    } else if (skipRemaining_ == 0) {
        deliverSpooled(std::move(spool_));
    }
}

void PackageDecoder::deliverSpooled(std::shared_ptr<SpooledFrame> frame) {
    spool_.reset();
    auto packet = std::make_shared<ProtocolBase>();
    try {
        packet->parseSpooled(std::move(frame));
        listener_.onMessage(packet);
    } catch (...) {
        // A failing handler costs only its own frame.
    }
}

size_t PackageDecoder::appendToHeldFrame(ByteView data) {
    size_t taken = 0;
    auto takeUpTo = [&](uint64_t wanted) {
        if (receivedData_.size() >= wanted) return;
        const size_t count = static_cast<size_t>(std::min<uint64_t>(wanted - receivedData_.size(), data.size() - taken));
        receivedData_.insert(receivedData_.end(), data.begin() + static_cast<std::ptrdiff_t>(taken),
                             data.begin() + static_cast<std::ptrdiff_t>(taken + count));
        taken += count;
    };
    takeUpTo(kSizeField);
    const std::optional<uint64_t> frameSize = frameSizeOf(receivedData_);
    if (!frameSize) return taken;
    const uint64_t prefix = std::min<uint64_t>(*frameSize, kDecisionSize);
    receivedData_.reserve(prefix);  // no more room than the prefix until the frame is known to fit
    takeUpTo(prefix);
    const std::optional<bool> oversized = isOversized(receivedData_);
    if (!oversized) return taken;
    if (!heldWhole_) {
        if (startPassingOver(receivedData_, *oversized)) {
            passOver(receivedData_);
            receivedData_.clear();
            receivedData_.shrink_to_fit();
            return taken;
        }
        heldWhole_ = true;
    }
    // Room for the whole frame at once, so a large one is not moved again at every chunk.
    receivedData_.reserve(*frameSize);
    takeUpTo(*frameSize);
    return taken;
}

void PackageDecoder::holdTail(ByteView tail) {
    receivedData_.clear();
    heldWhole_ = false;
    appendToHeldFrame(tail);
}

void PackageDecoder::deliverHeldFrame() {
    // The buffer becomes the frame: it is handed on without a copy.
    Bytes frame = std::move(receivedData_);
    receivedData_.clear();
    heldWhole_ = false;
    if (frame.size() == kSizeField) {
        heartBeat();
    } else {
        deliver(std::move(frame));
    }
}

size_t PackageDecoder::deliverFrames(ByteView data, bool reportFirstProgress) {
    size_t position = 0;
    for (bool first = reportFirstProgress;; first = false) {
        const ByteView rest = data.subspan(position);
        const std::optional<bool> oversized = isOversized(rest);
        if (oversized && startPassingOver(rest, *oversized)) {
            return position;
        }
        const std::optional<uint64_t> frameSize = frameSizeOf(rest);
        if (!frameSize || rest.size() < *frameSize) {
            if (first && frameSize) reportProgress(rest, *frameSize);
            return position;
        }
        position += *frameSize;
        if (*frameSize == kSizeField) {
            heartBeat();
        } else {
            deliver(rest.first(*frameSize));
        }
    }
}

void PackageDecoder::reportProgress(ByteView incomplete, uint64_t frameSize) {
    if (incomplete.size() < kProgressMinimum) return;
    constexpr size_t at = PackageHeader::kSeqOffset;
    const auto seq = static_cast<uint16_t>(incomplete[at] << 8 | incomplete[at + 1]);
    listener_.onReceivePart(static_cast<float>(incomplete.size()) * 100.0f / static_cast<float>(frameSize), seq);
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
        heldUnkeptBecause_.reset();
        return;  // out of memory for this frame: it is skipped
    }
    deliver(std::move(copy));
}

void PackageDecoder::deliver(Bytes frame) {
    const std::optional<std::string> unkeptBecause = std::exchange(heldUnkeptBecause_, std::nullopt);
    auto packet = std::make_shared<ProtocolBase>();
    try {
        packet->parse(std::move(frame));
    } catch (...) {
        return;  // out of memory for this frame: it is skipped
    }
    try {
        if (packet->bodyExceededLimit()) {
            const PackageHeader& header = packet->packageHeaderRes();
            const SkippedFrame frame{header.msgAction, header.seq, header.ptclModelType, header.packageSize + kSizeField};
            if (unkeptBecause) {
                listener_.onUnkeptFrame(frame, SpooledFrame::temporaryFolder(), *unkeptBecause);
            } else {
                listener_.onOversizedFrame(frame);
            }
        } else {
            listener_.onMessage(packet);
        }
    } catch (...) {
        // A failing handler costs only its own frame.
    }
}

}  // namespace quenta
