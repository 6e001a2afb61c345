/*
 * Turns packets into frames and back, and cuts a received byte stream into the frames that
 * decoding takes. Encoding builds everything before the attachment first, because the size field
 * in front must already count it; a caller can then send the attachment from its own buffer.
 * Decoding fails only for a frame shorter than the header: a damaged body or attachment is left
 * out and the remaining fields are kept. A receiver appends each read to the splitter and then
 * takes frames until it asks for more.
 */
#include "tools/local-service/ServiceCodec.h"

#include <algorithm>

#include <zlib.h>

namespace quenta::service {

namespace {
// The 4-byte size field is counted in these 32 bytes, so offsets in decode start at the frame's
// first byte.
constexpr size_t kHeaderSize = 32;
// Frames above this size are handed over in the buffer that received them (reserved for them);
// smaller ones are copied out, so the buffer's room never grows beyond it for them.
constexpr size_t kKeptRoom = 128 * 1024;

// Writes the most significant byte first and drops what does not fit: 300 in 2 bytes gives 0x01,
// 0x2C.
void put(Bytes& out, uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Does not check the range: the caller first makes sure that `at + bytes` lies inside `in`.
uint64_t get(ByteView in, size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | in[at + i];
    return value;
}

std::optional<Bytes> gzip(const std::string& text) {
    z_stream stream{};
    // Window bits 31 are 15 for the largest window plus 16 for a gzip wrapper instead of a zlib
    // one.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // With room for the worst case, a single deflate call can finish the stream; no output loop is
    // needed.
    Bytes out(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (!done) return std::nullopt;
    return out;
}

// Whether the JSON text nests arrays and objects at most `limit` deep (brackets inside strings do
// not count).
bool nestsWithin(const std::string& text, size_t limit) {
    // With a limit of 2, "[[1]]" passes and "[[[" fails at its third bracket. Only depth is judged
    // here; brackets that do not pair up are left to the JSON parser.
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<std::string> gunzip(ByteView in) {
    z_stream stream{};
    // Window bits 47 are 15 plus 32, which lets zlib accept a gzip or a zlib header.
    if (inflateInit2(&stream, 47) != Z_OK) return std::nullopt;
    std::string out;
    char chunk[16384];
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    // The size is tested before each chunk, so a small input that inflates hugely stops at most
    // one chunk above the bound. The loop then ends with Z_OK, which counts as a failure below.
    while (result == Z_OK && out.size() <= ServiceCodec::kMaxSize) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        // No progress and no input left means the stream is cut short; without this break the loop
        // would never end.
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
        if (result == Z_BUF_ERROR) result = Z_OK;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}
}  // namespace

Bytes ServiceCodec::encode(const ServicePacket& packet) {
    Bytes out = encodeHead(packet);
    if (packet.attachment) {
        out.reserve(out.size() + packet.attachment->size());
        out.insert(out.end(), packet.attachment->begin(), packet.attachment->end());
    }
    return out;
}

Bytes ServiceCodec::encodeHead(const ServicePacket& packet) {
    const size_t attachmentSize = packet.attachment ? packet.attachment->size() : 0;
    Bytes body;
    uint8_t zip = 0;
    if (!packet.body.is_null()) {
        const std::string text = packet.body.dump();
        std::optional<Bytes> compressed;
        // When compression fails, the body goes out as plain text and the zip field stays 0, so
        // the reader still knows how to take it.
        if (text.size() > kCompressAbove) compressed = gzip(text);
        if (compressed) {
            zip = 3;
            body = std::move(*compressed);
        } else {
            body.assign(text.begin(), text.end());
        }
    }
    const bool attached = attachmentSize > 0;
    // The size leaves out its own 4 bytes. A 10-byte body with a 100-byte attachment gives 28 + 4
    // + 10 + 4 + 100 = 146, and the whole frame has 150 bytes.
    const size_t size = kHeaderSize - 4 + 4 + body.size() + (attached ? 4 + attachmentSize : 0);
    Bytes out;
    // Room for the head alone: in the same example 146 + 4 - 100 = 50 bytes.
    out.reserve(size + 4 - attachmentSize);
    put(out, size, 4);
    out.insert(out.end(), {'H', 'A', 'L', 'V'});
    put(out, packet.ptclVersion, 2);
    put(out, 0, 1);
    put(out, zip, 1);
    put(out, packet.msgAction, 1);
    put(out, packet.seq, 2);
    put(out, 1, 1);
    put(out, 2, 2);
    put(out, packet.time, 8);
    put(out, packet.statusCode, 2);
    put(out, packet.command, 4);
    put(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (attached) put(out, attachmentSize, 4);
    return out;
}

std::optional<ServicePacket> ServiceCodec::decode(ByteView frame) {
    if (frame.size() < kHeaderSize) return std::nullopt;
    ServicePacket packet;
    packet.ptclVersion = static_cast<uint16_t>(get(frame, 8, 2));
    packet.ptclZip = static_cast<uint8_t>(frame[11]);
    packet.msgAction = frame[12];
    packet.seq = static_cast<uint16_t>(get(frame, 13, 2));
    packet.time = get(frame, 18, 8);
    packet.statusCode = static_cast<uint16_t>(get(frame, 26, 2));
    packet.command = static_cast<uint32_t>(get(frame, 28, 4));
    size_t at = kHeaderSize;
    // From here on a length that runs past the frame's end does not fail the decoding: the packet
    // is returned with what was read before it.
    if (frame.size() - at < 4) return packet;
    const size_t bodyLength = get(frame, at, 4);
    at += 4;
    if (bodyLength > frame.size() - at) return packet;
    const ByteView bodyBytes = frame.subspan(at, bodyLength);
    at += bodyLength;
    std::optional<std::string> text;
    if (packet.ptclZip == 3) {
        text = gunzip(bodyBytes);
    } else {
        text.emplace(bodyBytes.begin(), bodyBytes.end());
    }
    // The depth is checked on the text, before the parser builds a document from it.
    if (text && !text->empty() && nestsWithin(*text, kMaxNesting)) {
        // With exceptions off, the parser marks bad JSON as discarded; it is turned into null, the
        // same as no body.
        packet.body = nlohmann::json::parse(*text, nullptr, false);
        if (packet.body.is_discarded()) packet.body = nullptr;
    }
    // A length field with nothing after it is no attachment, so the pointer stays null.
    if (frame.size() - at > 4) {
        const size_t length = get(frame, at, 4);
        at += 4;
        if (length <= frame.size() - at) packet.attachment = std::make_shared<const Bytes>(frame.begin() + at, frame.begin() + at + length);
    }
    return packet;
}

void FrameSplitter::append(ByteView bytes) {
    // Frames taken leave the buffer before more is added: only the start of an unfinished frame
    // is moved, once.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    if (buffer_.size() + bytes.size() > buffer_.capacity()) buffer_.reserve(buffer_.size() + bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    // Room for the whole frame at once, and for about one read after it: a large frame is not moved
    // again at every chunk, and fills its room when it is taken. A frame above the bound is refused
    // before anything is reserved for it.
    if (buffer_.size() >= 4) {
        // start_ is 0 here, so the first four bytes are the size field of the next frame to take.
        const size_t frameSize = get(buffer_, 0, 4) + 4;
        if (frameSize <= ServiceCodec::kMaxSize) buffer_.reserve(frameSize + bytes.size());
    }
}

FrameSplitter::Result FrameSplitter::next(Bytes& frame) {
    const size_t held = buffer_.size() - start_;
    if (held < 4) return Result::needMore;
    const size_t size = get(buffer_, start_, 4);
    // Nothing is taken from the buffer, so every later call gives tooLarge again: the stream
    // cannot be picked up after such a frame.
    if (size + 4 > ServiceCodec::kMaxSize) return Result::tooLarge;
    if (held < size + 4) return Result::needMore;
    // A size of 0 is a heartbeat of four bytes. It is stepped over and `frame` is left as it was.
    if (size == 0) {
        start_ += 4;
    } else if (start_ == 0 && size + 4 > kKeptRoom) {
        // A large frame fills the room reserved for it: the buffer becomes the frame, uncopied, and
        // only the few bytes read after it are kept.
        Bytes rest(buffer_.begin() + static_cast<std::ptrdiff_t>(size + 4), buffer_.end());
        frame = std::move(buffer_);
        frame.resize(size + 4);
        buffer_ = std::move(rest);
    } else {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        frame.assign(begin, begin + static_cast<std::ptrdiff_t>(size + 4));
        // assign keeps whatever room `frame` had from an earlier use; this gives it back.
        frame.shrink_to_fit();
        start_ += size + 4;
    }
    if (start_ == buffer_.size()) {
        start_ = 0;
        buffer_.clear();
    }
    return size == 0 ? Result::heartBeat : Result::frame;
}

}  // namespace quenta::service
