#pragma once

#include <cstddef>
#include <optional>

#include "Platform/Foundation/Bytes.h"
#include "tools/local-service/ServicePacket.h"

namespace quenta::service {

// The service's side of the packet format: 4-byte size, "HALV" header, body block, optional
// attachment block; big-endian throughout.
namespace ServiceCodec {
// Bodies whose JSON is longer than this many bytes are written gzip-compressed.
constexpr size_t kCompressAbove = 256;
// Frames and inflated bodies larger than this are refused.
constexpr size_t kMaxSize = 64 * 1024 * 1024;
// Bodies nested deeper than this (arrays and objects) are read as no body: no message needs more,
// and a deeper document would exhaust the stack when it is copied.
constexpr size_t kMaxNesting = 32;

Bytes encode(const ServicePacket& packet);
// The frame up to the attachment's bytes (the whole frame without one): the attachment written
// after it needs no copy into a frame.
Bytes encodeHead(const ServicePacket& packet);
// A whole frame (size field included); nothing when it is shorter than a header.
std::optional<ServicePacket> decode(ByteView frame);
}  // namespace ServiceCodec

// Splits a received byte stream into frames, copying each byte a bounded number of times. A frame
// taken holds no more memory than its own bytes; the buffer keeps little room between frames.
class FrameSplitter {
public:
    enum class Result { frame, heartBeat, needMore, tooLarge };

    void append(ByteView bytes);
    // The next frame, whole (size field included), into `frame`.
    Result next(Bytes& frame);
    // The room the buffer holds.
    size_t capacity() const { return buffer_.capacity(); }

private:
    Bytes buffer_;
    size_t start_ = 0;  // where the frames not yet taken begin
};

}  // namespace quenta::service
