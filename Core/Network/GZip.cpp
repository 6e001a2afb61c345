/*
 * Compresses and inflates whole byte buffers with zlib, and inflates long streams in bounded
 * pieces. Both compressors go through deflateWith() and differ only in the window bits that choose
 * the wrapper, while both inflating paths accept either wrapper. inflate() works on a complete
 * input and grows its output up to a limit. StreamInflater instead keeps a zlib stream between
 * calls: give() supplies input when needsInput() is true, then take() is called until that input
 * is used up.
 */
#include "Core/Network/GZip.h"

#include <algorithm>

#include <zlib.h>

namespace quenta::GZip {

namespace {
constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr int kZlibWindowBits = 15;
constexpr int kAutoDetectWindowBits = 15 + 32;  // gzip or zlib header, detected
constexpr int kMemoryLevel = 8;

std::optional<Bytes> deflateWith(ByteView input, int windowBits) {
    if (input.empty()) return Bytes{};
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return std::nullopt;
    }
    // deflateBound() gives the largest size the result can have, so the single Z_FINISH call below
    // has room to reach Z_STREAM_END; any other result is a failure.
    Bytes output(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    output.resize(written);
    return output;
}
}  // namespace

std::optional<Bytes> compress(ByteView bytes) { return deflateWith(bytes, kGzipWindowBits); }

std::optional<Bytes> compressedDataWithBytes(ByteView bytes) { return deflateWith(bytes, kZlibWindowBits); }

Inflated inflate(ByteView input, size_t maxSize) {
    if (input.empty()) return {InflateStatus::ok, {}};
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) return {InflateStatus::corrupt, {}};
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    // Twice the input to start, growing by the input length, never past the limit (+1 byte to
    // tell "exactly at the limit" from "over it").
    const size_t ceiling = maxSize == kNoLimit ? kNoLimit : maxSize + 1;
    // With 100 input bytes and maxSize 250 the ceiling is 251: the buffer starts at 200 and grows
    // to 251, not 300. Output that fills all 251 bytes is tooLarge, while 250 still passes.
    Bytes output(std::min(input.size() * 2, ceiling));
    int result = Z_OK;
    while (true) {
        if (stream.total_out == output.size()) {
            if (output.size() >= ceiling) break;
            output.resize(std::min(output.size() + input.size(), ceiling));
        }
        stream.next_out = output.data() + stream.total_out;
        // Capped at 1 GiB to fit zlib's unsigned int count; a bigger gap is filled over several
        // rounds.
        stream.avail_out = static_cast<uInt>(std::min<size_t>(output.size() - stream.total_out, 1u << 30));
        result = ::inflate(&stream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR)) break;
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // input ended before the stream did
    }
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (produced > maxSize) return {InflateStatus::tooLarge, {}};
    if (result == Z_STREAM_END) {
        output.resize(produced);
        return {InflateStatus::ok, std::move(output)};
    }
    return {InflateStatus::corrupt, {}};
}

std::optional<Bytes> decompress(ByteView bytes, size_t maxSize) {
    Inflated inflated = inflate(bytes, maxSize);
    if (inflated.status != InflateStatus::ok) return std::nullopt;
    return std::move(inflated.bytes);
}

struct StreamInflater::State {
    // zlib's inner state points back to this struct, so it must stay at one address, which the
    // heap-held State ensures.
    z_stream stream{};
    bool initialised = false;
};

StreamInflater::StreamInflater() : state_(std::make_unique<State>()) {
    // A failed set-up counts as corrupt, so take() never runs zlib on the stream, and the
    // destructor skips inflateEnd().
    state_->initialised = inflateInit2(&state_->stream, kAutoDetectWindowBits) == Z_OK;
    corrupt_ = !state_->initialised;
}

StreamInflater::~StreamInflater() {
    if (state_->initialised) inflateEnd(&state_->stream);
}

// Replaces the input pointer, so bytes not yet used would be lost; call it only when needsInput()
// is true.
void StreamInflater::give(ByteView input) {
    state_->stream.next_in = const_cast<Bytef*>(input.data());
    state_->stream.avail_in = static_cast<uInt>(input.size());
}

bool StreamInflater::needsInput() const { return state_->stream.avail_in == 0; }

InflateStatus StreamInflater::take(size_t room, Bytes& out) {
    z_stream& stream = state_->stream;
    if (!corrupt_ && ended_ && stream.avail_in > 0) corrupt_ = true;  // bytes after the end
    if (corrupt_) return InflateStatus::corrupt;
    if (ended_ || stream.avail_in == 0 || room == 0) return InflateStatus::ok;
    const size_t before = out.size();
    out.resize(before + room);
    stream.next_out = out.data() + before;
    stream.avail_out = static_cast<uInt>(room);
    const int result = ::inflate(&stream, Z_NO_FLUSH);
    // Cuts off the unused part of the room: 10 bytes before, room 100 and 40 left over give 70.
    out.resize(before + room - stream.avail_out);
    if (result == Z_STREAM_END) {
        ended_ = true;
        corrupt_ = stream.avail_in > 0;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
        corrupt_ = true;
    }
    return corrupt_ ? InflateStatus::corrupt : InflateStatus::ok;
}

}  // namespace quenta::GZip
