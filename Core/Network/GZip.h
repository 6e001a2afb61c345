#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// gzip compression of packet bodies, on zlib.
namespace GZip {

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

// gzip stream (RFC 1952) of the bytes, default level; empty input is returned unchanged; nothing
// when compression fails.
std::optional<Bytes> compress(ByteView bytes);

enum class InflateStatus { ok, corrupt, tooLarge };
struct Inflated {
    InflateStatus status;
    Bytes bytes;  // empty unless ok
};
// Inflates a gzip or zlib stream (the header tells which). A stream that is damaged or ends early
// is corrupt; one whose output would pass maxSize stops there and is tooLarge. Empty input is ok
// and gives empty output.
Inflated inflate(ByteView bytes, size_t maxSize = kNoLimit);
// The bytes of inflate() when it succeeds.
std::optional<Bytes> decompress(ByteView bytes, size_t maxSize = kNoLimit);

// zlib-format (RFC 1950) compression of the bytes; nothing on failure.
std::optional<Bytes> compressedDataWithBytes(ByteView bytes);

// Inflates a gzip or zlib stream piece by piece: the output is taken a piece of bounded size at a
// time, so memory stays bounded whatever the stream inflates to.
class StreamInflater {
public:
    StreamInflater();
    ~StreamInflater();
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;

    // The next input; the bytes must stay valid until needsInput().
    void give(ByteView input);
    bool needsInput() const;
    // Appends at most `room` bytes of output to `out`. corrupt when the stream is damaged or goes
    // on after its end; ok otherwise (ended() tells whether it is complete).
    InflateStatus take(size_t room, Bytes& out);
    bool ended() const { return ended_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    bool ended_ = false;
    bool corrupt_ = false;
};

}  // namespace GZip

// The older names of the same two operations.
namespace NSDataExtension {
inline std::optional<Bytes> gzipDeflate(ByteView bytes) { return GZip::compress(bytes); }
inline std::optional<Bytes> gzipInflate(ByteView bytes) { return GZip::decompress(bytes); }
}  // namespace NSDataExtension

}  // namespace quenta
