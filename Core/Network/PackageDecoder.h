#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

class ProtocolBase;
class SpooledFrame;

// The header fields of a frame that was skipped for its size: enough to tell whose it was.
struct SkippedFrame {
    uint8_t msgAction = 0;
    uint16_t seq = 0;
    uint32_t command = 0;
    uint64_t frameSize = 0;  // the whole frame, its size field included
};

// What the decoder finds in the byte stream. Implemented by MessageManager.
class PackageDecoderListener {
public:
    virtual ~PackageDecoderListener() = default;
    virtual void onMessage(const std::shared_ptr<ProtocolBase>& packet) = 0;
    virtual void onHeartBeat() = 0;
    // The first frame held is incomplete: `percentage` of it has arrived.
    virtual void onReceivePart(float percentage, uint16_t seq) = 0;
    // A frame larger than PacketLimits allows (the frame, its body, or its body once inflated) was
    // skipped; the frames after it are read as usual.
    virtual void onOversizedFrame(const SkippedFrame& frame) = 0;
    // Whether a frame is to be written to a temporary file as it arrives and handed on from there
    // (its packet's spooledFrame() set), whatever its size, rather than held or skipped.
    virtual bool acceptsSpooledFrame(const SkippedFrame&) { return false; }
    // A frame accepted for spooling could not be written to a temporary file in `folder` (`why`
    // is the system's reason): it was skipped, the frames after it are read as usual.
    virtual void onUnkeptFrame(const SkippedFrame&, const std::string& /*folder*/, const std::string& /*why*/) {}
};

// Cuts the received byte stream of one connection into frames: a 4-byte big-endian size N, then N
// bytes (N = 0 is a heart-beat). Each complete frame is parsed into a ProtocolBase and handed on,
// in order; a frame is consumed before it is handed on, so a handler that throws neither receives
// it again nor loses the frames after it.
//
// Memory stays bounded whatever the service sends: the size of a frame and of its body are known
// from its first kDecisionSize bytes, and a frame over PacketLimits is skipped from there, its
// bytes discarded as they arrive and never held. A frame the listener accepts for spooling is
// written to a temporary file as it arrives, whatever its size, and handed on once complete; when
// the file cannot be made or cannot take it, the frame is skipped and reported with the system's
// reason (onUnkeptFrame), or held when it is within the bounds. Only a frame within the bounds is
// held whole. Used by one thread at a time (the connection's decode queue).
class PackageDecoder {
public:
    // The 32-byte header (its size field included) and the body's length: what decides whether a
    // frame is kept.
    static constexpr size_t kDecisionSize = 32 + 4;

    explicit PackageDecoder(PackageDecoderListener& listener) : listener_(listener) {}

    void onReceiveData(ByteView data);
    // Forgets what was held or was being skipped (a new connection starts).
    void reInitBuffer();
    // Bytes of the incomplete frame held until the rest of it arrives.
    size_t heldBytes() const { return receivedData_.size(); }
    // The room taken for the frame held (at least heldBytes()).
    size_t heldCapacity() const { return receivedData_.capacity(); }

private:
    // Delivers the complete frames at the start of `data` and stops at an incomplete one, or at
    // an oversized one, whose skipping it starts; returns how many bytes the frames delivered took.
    // The progress of an incomplete first frame is reported when `reportProgress`.
    size_t deliverFrames(ByteView data, bool reportProgress);
    // Whether the frame at the start of `bytes` is over the limits; nothing until kDecisionSize
    // bytes of it (or the whole of a shorter one) are there.
    std::optional<bool> isOversized(ByteView bytes) const;
    // Decides on the frame starting `prefix` (its first kDecisionSize bytes, or all of a shorter
    // one): true when it is passed over, into a temporary file when the listener accepts it
    // (whatever its size), else skipped and reported when `oversized`; false when it is held.
    bool startPassingOver(ByteView prefix, bool oversized);
    // Bytes of the frame passed over: written to its file, or discarded.
    void passOver(ByteView bytes);
    // Skips the rest of the frame passed over, reporting it: over the limits, or (with the system's
    // reason) not kept in a temporary file.
    void skipPassedOver(const std::optional<std::string>& unkeptBecause = std::nullopt);
    // Hands on the frame read into a temporary file.
    void deliverSpooled(std::shared_ptr<SpooledFrame> frame);
    // Adds the bytes of `data` that belong to the frame held (none past its end), or starts
    // skipping the frame once it is known to be oversized; returns how many bytes it took.
    size_t appendToHeldFrame(ByteView data);
    // Keeps the incomplete frame at the start of `tail`.
    void holdTail(ByteView tail);
    // Hands on the complete frame held, without copying it.
    void deliverHeldFrame();
    void reportProgress(ByteView incomplete, uint64_t frameSize);
    void heartBeat();
    // Parses a copy of the frame, or the frame itself, and hands it on.
    void deliver(ByteView frame);
    void deliver(Bytes frame);

    PackageDecoderListener& listener_;
    Bytes receivedData_;
    uint64_t skipRemaining_ = 0;  // bytes of an oversized frame still to pass over
    SkippedFrame passedOver_;     // its header fields
    std::shared_ptr<SpooledFrame> spool_;  // where its bytes go, when it is kept
    bool heldWhole_ = false;      // the frame held was decided on: it is held until complete
    // Why the next frame delivered whole could not go to the temporary file that was to take it.
    std::optional<std::string> heldUnkeptBecause_;
};

}  // namespace quenta
