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

Bytes encode(const ServicePacket& packet);
// The frame up to the attachment's bytes (the whole frame without one): the attachment written
// after it needs no copy into a frame.
Bytes encodeHead(const ServicePacket& packet);
// A whole frame (size field included); nothing when it is shorter than a header.
std::optional<ServicePacket> decode(ByteView frame);
}  // namespace ServiceCodec

// Splits a received byte stream into frames.
class FrameSplitter {
public:
    enum class Result { frame, heartBeat, needMore, tooLarge };

    void append(ByteView bytes);
    // The next frame, whole (size field included), into `frame`.
    Result next(Bytes& frame);

private:
    Bytes buffer_;
    size_t start_ = 0;
};

}  // namespace quenta::service
