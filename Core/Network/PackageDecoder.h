#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

class ProtocolBase;

// What the decoder finds in the byte stream. Implemented by MessageManager.
class PackageDecoderListener {
public:
    virtual ~PackageDecoderListener() = default;
    virtual void onMessage(const std::shared_ptr<ProtocolBase>& packet) = 0;
    virtual void onHeartBeat() = 0;
    // The first frame held is incomplete: `percentage` of it has arrived.
    virtual void onReceivePart(float percentage, uint16_t seq) = 0;
    // A frame, or its inflated body, is larger than PacketLimits allows: the stream is refused.
    virtual void onOversizedFrame() = 0;
};

// Cuts the received byte stream of one connection into frames: a 4-byte big-endian size N, then N
// bytes (N = 0 is a heart-beat). Each complete frame is parsed into a ProtocolBase and handed on,
// in order; a frame is consumed before it is handed on, so a handler that throws neither receives
// it again nor loses the frames after it. After a refused frame everything is dropped until
// reInitBuffer(). Used by one thread at a time (the connection's decode queue).
class PackageDecoder {
public:
    explicit PackageDecoder(PackageDecoderListener& listener) : listener_(listener) {}

    void onReceiveData(ByteView data);
    // Forgets what was held (a new connection starts).
    void reInitBuffer();
    // Bytes of the incomplete frame held until the rest of it arrives.
    size_t heldBytes() const { return receivedData_.size(); }

private:
    // Delivers the complete frames at the start of `data`; returns how many bytes they took. The
    // progress of an incomplete first frame is reported when `reportProgress`.
    size_t deliverFrames(ByteView data, bool reportProgress);
    // The size of the frame held, once its size field is.
    std::optional<uint64_t> heldFrameSize() const;
    // Adds the bytes of `data` that belong to the frame held (none past its end); returns how many.
    size_t appendToHeldFrame(ByteView data);
    // Hands on the complete frame held, without copying it.
    void deliverHeldFrame();
    void heartBeat();
    // Parses a copy of the frame, or the frame itself, and hands it on.
    void deliver(ByteView frame);
    void deliver(Bytes frame);

    PackageDecoderListener& listener_;
    Bytes receivedData_;
    bool refused_ = false;
};

}  // namespace quenta
