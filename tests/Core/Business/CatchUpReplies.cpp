/*
 * Builds large catch-up replies as raw frames. JSON pieces go through a gzip builder in the order
 * they stand in the body, and the finished stream is put behind a reply header that carries its
 * length. The builder keeps its own check and length, because zlib sees a repeated text only once.
 * Finishing comes last: it ends the stream and gives its bytes away.
 */
#include "tests/Core/Business/CatchUpReplies.h"

#include <utility>

#include "Platform/Foundation/Base64.h"
#include "tools/local-service/ServiceCodec.h"

namespace quenta::test::CatchUpReplies {

GzipBuilder::GzipBuilder() : crc_(crc32(0, nullptr, 0)) {
    // Window bits of 31 are 15 for the largest window plus 16 for a gzip wrapper.
    deflateInit2(&stream_, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
}

GzipBuilder::~GzipBuilder() { deflateEnd(&stream_); }

void GzipBuilder::add(const std::string& text, size_t times) {
    if (times == 0) return;
    // After a full flush a text compresses to the same bytes each time: a long one is compressed,
    // and its check computed, once.
    const bool remembered = text.size() >= kRememberedSize;
    Unit made;
    if (!remembered || text != rememberedText_) {
        const Bytes once = compress(text, Z_FULL_FLUSH);
        // The stream's first output carries the gzip header: the text's own bytes follow it.
        const size_t header = std::exchange(headerLeft_, 0);
        // Only the first add passes 10 here, later ones 0; a header left in the unit would be
        // repeated inside the stream.
        out_.insert(out_.end(), once.begin(), once.begin() + static_cast<std::ptrdiff_t>(header));
        made.bytes.assign(once.begin() + static_cast<std::ptrdiff_t>(header), once.end());
        made.crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
        if (remembered) {
            rememberedText_ = text;
            remembered_ = std::move(made);
        }
    }
    const Unit& unit = remembered ? remembered_ : made;
    for (size_t i = 0; i < times; ++i) {
        out_.insert(out_.end(), unit.bytes.begin(), unit.bytes.end());
        // Extends the check by the unit's own, without reading the text again for each copy.
        crc_ = crc32_combine(crc_, unit.crc, static_cast<z_off_t>(text.size()));
    }
    size_ += text.size() * times;
}

Bytes GzipBuilder::finish() {
    Bytes end = compress("", Z_FINISH);
    // Overwrites zlib's trailer, which counts each compressed text once. Both values are
    // little-endian, and the length keeps its low 32 bits: 300 becomes 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) end[end.size() - 8 + i] = static_cast<uint8_t>(crc_ >> (8 * i));
    for (int i = 0; i < 4; ++i) end[end.size() - 4 + i] = static_cast<uint8_t>(size_ >> (8 * i));
    out_.insert(out_.end(), end.begin(), end.end());
    return std::move(out_);
}

Bytes GzipBuilder::compress(const std::string& text, int flush) {
    Bytes out(deflateBound(&stream_, text.size()) + 64);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream_.avail_in = static_cast<uInt>(text.size());
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out.size());
    deflate(&stream_, flush);
    out.resize(out.size() - stream_.avail_out);
    return out;
}

std::string commandHead(int64_t id, bool first) {
    // Ends inside the open quote of the message, so Base64 text can follow unescaped.
    return std::string(first ? "" : ",") + R"({"action":0,"serverRecId":)" + std::to_string(id) +
           R"(,"userMessage":{"messageType":1,"dialogId":"13900000002","id":)" + std::to_string(id) +
           R"(,"sendTime":)" + std::to_string(1000 + id) + R"(,"beenRead":0,"message":")";
}

std::string command(int64_t id, const std::string& base64, bool first) {
    return commandHead(id, first) + base64 + kCommandTail;
}

std::string distinctText(int64_t id) {
    // Adding 1000000 keeps seven digits for ids up to 8999999: id 1 gives "text 1000001".
    std::string text = "text " + std::to_string(1000000 + id);  // 12 bytes
    text.resize(250'000, 'a');
    return Base64::encode(std::string_view(text));
}

Bytes frame(const Bytes& gzip, uint16_t seq) {
    service::ServicePacket packet;
    packet.msgAction = service::kActionReply;
    packet.seq = seq;
    packet.command = 4102;
    Bytes frame = service::ServiceCodec::encode(packet);  // no body: its length is 0
    const auto put = [&](size_t at, uint64_t value) {
        for (int i = 0; i < 4; ++i) frame[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    frame[11] = 3;  // gzip
    put(frame.size() - 4, gzip.size());
    // The leading length leaves out its own four bytes, and is taken before the body is appended,
    // while the frame's size is still the header's.
    put(0, frame.size() - 4 + gzip.size());
    frame.insert(frame.end(), gzip.begin(), gzip.end());
    return frame;
}

}  // namespace quenta::test::CatchUpReplies
