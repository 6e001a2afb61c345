/*
 * Turns a message object into a length-prefixed binary frame and reads such a frame back. pack()
 * builds the body block first and the header after it, because the header carries the compression
 * flag and total size that the body decides; the attachment stays in its own buffer. parse() takes
 * over the received bytes, and the pop methods walk through them with indexTag_, which packing
 * uses as a byte count instead. Blocks found while parsing are kept as offsets into parseData_, so
 * they mean something only until the next frame replaces it.
 */
#include "Core/Network/ProtocolBase.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Core/Network/GZip.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/SpooledFrame.h"
#include "Core/Network/RetiredClient.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/JsonDocument.h"

namespace quenta {

namespace {
constexpr size_t kLengthSize = 4;

// Code units of the text in UTF-16: one per character, two for those beyond the BMP (the four-byte
// UTF-8 sequences). The text is valid UTF-8 (the JSON writer makes it so).
size_t utf16Length(std::string_view text) {
    size_t units = 0;
    for (const unsigned char byte : text) {
        // Continuation bytes (10xxxxxx) add nothing, so each character is counted at its lead
        // byte. The two bytes C3 A9 count 1, and a four-byte sequence starting with F0 counts 2.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The bytes as text: a malformed part reads as U+FFFD, so one bad sequence costs only itself.
std::string textOf(ByteView bytes) {
    return UnicodeText::repaired(asText(bytes));
}

// The result borrows the text's memory, so the text must outlive it; pack() keeps its JSON string
// in a local until the block is built.
ByteView textBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

ProtocolBase::ProtocolBase() = default;
ProtocolBase::~ProtocolBase() = default;

// Both headers get the number because getHeaderSeq() reads the reply header, even on a request
// that has no reply yet.
void ProtocolBase::setHeaderSeq(uint16_t seq) {
    packageHeader_.seq = seq;
    packageHeaderRes_.seq = seq;
    // A request is numbered when it is sent, after it was packed: only the header's two bytes change.
    for (Bytes* frame : {&packedHead_, &joinedFrame_}) {
        // An empty buffer is passed over: joinedFrame_ stays empty until packingData() joins the
        // pieces, and it then copies a head that already has the number. For 0x1234 the two bytes
        // become 12 and 34.
        if (frame->size() < PackageHeader::kSize) continue;
        (*frame)[PackageHeader::kSeqOffset] = static_cast<uint8_t>(seq >> 8);
        (*frame)[PackageHeader::kSeqOffset + 1] = static_cast<uint8_t>(seq);
    }
}

void ProtocolBase::setBody(nlohmann::json body) { body_ = std::make_unique<nlohmann::json>(std::move(body)); }

void ProtocolBase::clearBody() { body_.reset(); }

std::optional<ByteView> ProtocolBase::attachDataRes() const {
    if (!attachDataRes_) return std::nullopt;
    return view(*attachDataRes_);
}

void ProtocolBase::initPackageHeader() {
    packageHeader_.hvTag = {'H', 'A', 'L', 'V'};
    packageHeader_.ptclVersion = PackageHeader::kPtclVersion;
    packageHeader_.ptclEncrypt = 0;
    packageHeader_.ptclZip = PackageHeader::kZipNone;
    packageHeader_.bodyFormat = PackageHeader::kBodyFormat;
    packageHeader_.bodyVersion = PackageHeader::kBodyVersion;
    packageHeader_.statusCode = 0;
    packageHeader_.time = static_cast<uint64_t>(Clock::current()->wallMillis());
}

// The order and widths of these calls are the wire layout, and parsePackageHeader() reads the same
// sequence. They add up to 4+4+2+1+1+1+2+1+2+8+2+4 = 32 bytes, so a change here must be made there
// as well.
void ProtocolBase::packHeader() {
    const PackageHeader& header = packageHeader_;
    packUInt32(header.packageSize);
    for (const char c : header.hvTag) packUInt8(static_cast<uint8_t>(c));
    packUInt16(header.ptclVersion);
    packUInt8(header.ptclEncrypt);
    packUInt8(header.ptclZip);
    packUInt8(header.msgAction);
    packUInt16(header.seq);
    packUInt8(header.bodyFormat);
    packUInt16(header.bodyVersion);
    packUInt64(header.time);
    packUInt16(header.statusCode);
    packUInt32(header.ptclModelType);
}

std::optional<Bytes> ProtocolBase::compressBody(ByteView text) const { return GZip::compress(text); }

// The body may change between two calls, since everything derived from it is worked out again
// here. The attachment must be set before the call, because setAttachData() drops the packed
// frame.
void ProtocolBase::pack() {
    initPackageHeader();
    Bytes bodyBlock;
    if (!body_) {
        bodyBlock = packDataWithString(std::nullopt);
    } else {
        // Invalid UTF-8 in a text is replaced rather than thrown on.
        const std::string text = body_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::optional<Bytes> compressed;
        // A text of exactly 256 units still goes plain; 257 is the first length to be compressed.
        if (utf16Length(text) > kPlainBodyMaxLength) compressed = compressBody(textBytes(text));
        // A body whose compression failed goes out plain rather than as an empty gzip block.
        packageHeader_.ptclZip = compressed ? PackageHeader::kZipGzip : PackageHeader::kZipNone;
        bodyBlock = compressed ? packDataWithData(*compressed) : packDataWithString(text);
    }
    const bool hasAttachment = attachData_ && !attachData_->empty();
    // The four length bytes of the body are already in bodyBlock, while those of the attachment
    // are added here. A plain body of {} makes a 6-byte block, and with the 28 header bytes after
    // the size field the packet size is 34.
    const uint64_t size = PackageHeader::kSizeAfterLength + bodyBlock.size() +
                          (hasAttachment ? kLengthSize + attachData_->size() : 0);
    // The check comes before clearPacked(), so when it throws a frame packed earlier is still in
    // place.
    if (size > std::numeric_limits<uint32_t>::max()) throw std::length_error("packet larger than 4 GiB");
    packageHeader_.packageSize = static_cast<uint32_t>(size);

    clearPacked();
    indexTag_ = 0;
    packHeader();
    append(bodyBlock);
    // The attachment is written from its own buffer after the head rather than copied into it.
    attachmentPacked_ = hasAttachment;
    // The attachment's length closes the head, so a writer that sends the head and then the raw
    // attachment has sent a complete frame.
    if (hasAttachment) packUInt32(static_cast<uint32_t>(attachData_->size()));
    indexTag_ = 0;
}

void ProtocolBase::setAttachData(std::optional<Bytes> data) {
    // The packed state goes first: packedPieces() and packedLength() dereference attachData_
    // whenever attachmentPacked_ is set, and the new value may be empty.
    clearPacked();
    attachData_ = std::move(data);
}

void ProtocolBase::clearPacked() {
    packedHead_.clear();
    attachmentPacked_ = false;
    joinedFrame_ = {};
}

std::vector<ByteView> ProtocolBase::packedPieces() const {
    std::vector<ByteView> pieces;
    if (!packedHead_.empty()) pieces.emplace_back(packedHead_);
    if (attachmentPacked_) pieces.emplace_back(*attachData_);
    return pieces;
}

size_t ProtocolBase::packedLength() const {
    return packedHead_.size() + (attachmentPacked_ ? attachData_->size() : 0);
}

// Without an attachment the head is already the whole frame and nothing is copied. With one, the
// joined copy is kept for later calls until clearPacked() empties it.
const Bytes& ProtocolBase::packingData() const {
    if (!attachmentPacked_) return packedHead_;
    if (joinedFrame_.empty()) {
        joinedFrame_.reserve(packedLength());
        joinedFrame_.insert(joinedFrame_.end(), packedHead_.begin(), packedHead_.end());
        joinedFrame_.insert(joinedFrame_.end(), attachData_->begin(), attachData_->end());
    }
    return joinedFrame_;
}

void ProtocolBase::append(ByteView bytes) {
    packedHead_.insert(packedHead_.end(), bytes.begin(), bytes.end());
    indexTag_ += bytes.size();
}

template <class Integer>
void ProtocolBase::packInteger(Integer value) {
    uint8_t bytes[sizeof(Integer)];
    for (size_t i = 0; i < sizeof(Integer); ++i) {
        // The highest byte goes first: for the 16-bit value 0x1234 the shifts are 8 and 0, which
        // write 12 and then 34.
        bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(Integer) - 1 - i)));
    }
    append(bytes);
}

void ProtocolBase::packUInt8(uint8_t value) { packInteger(value); }
void ProtocolBase::packUInt16(uint16_t value) { packInteger(value); }
void ProtocolBase::packUInt32(uint32_t value) { packInteger(value); }
void ProtocolBase::packUInt64(uint64_t value) { packInteger(value); }

void ProtocolBase::packString(std::string_view text) {
    packUInt32(static_cast<uint32_t>(text.size()));
    append(textBytes(text));
}

void ProtocolBase::packData(std::optional<ByteView> data) {
    if (!data) return;
    packUInt32(static_cast<uint32_t>(data->size()));
    append(*data);
}

Bytes ProtocolBase::packDataWithData(std::optional<ByteView> data) {
    const size_t length = data ? data->size() : 0;
    Bytes block(kLengthSize + length);
    // A length of 300 gives the prefix 00 00 01 2C. The block is zero-filled on creation, so no
    // data leaves just four zero bytes.
    for (size_t i = 0; i < kLengthSize; ++i) block[i] = static_cast<uint8_t>(length >> (8 * (kLengthSize - 1 - i)));
    if (length) std::copy(data->begin(), data->end(), block.begin() + kLengthSize);
    return block;
}

Bytes ProtocolBase::packDataWithString(std::optional<std::string_view> text) {
    if (!text) return packDataWithData(std::nullopt);
    return packDataWithData(textBytes(*text));
}

// Fields are popped in the order packHeader() writes them. On a short frame a field that does not
// fit reads 0 without moving the position, so a narrower field after it may still pick up the
// bytes left over.
void ProtocolBase::parsePackageHeader(Bytes frame) {
    parseData_ = std::move(frame);
    indexTag_ = 0;
    PackageHeader& header = packageHeaderRes_;
    header.packageSize = popInt32();
    for (char& c : header.hvTag) c = static_cast<char>(popInt8());
    header.ptclVersion = popInt16();
    header.ptclEncrypt = popInt8();
    header.ptclZip = popInt8();
    header.msgAction = popInt8();
    header.seq = popInt16();
    header.bodyFormat = popInt8();
    header.bodyVersion = popInt16();
    header.time = popInt64();
    header.statusCode = popInt16();
    header.ptclModelType = popInt32();
    // This is tested once the whole header has been read, and the method then returns normally, so
    // a caller such as parse() goes on with the rest of the frame.
    if (header.statusCode == PackageHeader::kStatusRetired || header.ptclVersion > PackageHeader::kPtclVersion) {
        exitMainApp();
        RetiredClient::deactivateService();
    }
}

// Only the header bytes are copied into parseData_. The head is read before the pointer is moved
// into the member, and the old attachment is dropped because its offsets belong to the previous
// frame.
void ProtocolBase::parseSpooled(std::shared_ptr<SpooledFrame> frame) {
    parsePackageHeader(frame->head(PackageHeader::kSize));
    body_.reset();
    attachDataRes_.reset();
    bodyExceededLimit_ = false;
    spooledFrame_ = std::move(frame);
    indexTag_ = 0;
}

// Every result of an earlier frame is cleared before the body is read, so a reused object never
// shows an old body or attachment beside a new header.
void ProtocolBase::parse(Bytes frame) {
    parsePackageHeader(std::move(frame));
    spooledFrame_.reset();
    body_.reset();
    attachDataRes_.reset();
    bodyExceededLimit_ = false;

    std::optional<std::string> text;
    // popBlock() moves past the body whether or not its content can be used, so the attachment is
    // still found after a body that fails to inflate or exceeds the limit.
    if (const auto block = popBlock()) {
        const size_t limit = PacketLimits::current().maxInflatedBodySize;
        if (packageHeaderRes_.ptclZip == PackageHeader::kZipGzip) {
            GZip::Inflated inflated = GZip::inflate(view(*block), limit);
            bodyExceededLimit_ = inflated.status == GZip::InflateStatus::tooLarge;
            if (inflated.status == GZip::InflateStatus::ok) text = textOf(inflated.bytes);
        } else {
            // A plain body has the bound an inflated one has.
            const ByteView plain = view(*block);
            bodyExceededLimit_ = plain.size() > limit;
            if (!bodyExceededLimit_) text = textOf(plain);
        }
    }
    if (text) {
        nlohmann::json parsed = JsonDocument::parse(*text);
        if (parsed.is_object()) body_ = std::make_unique<nlohmann::json>(std::move(parsed));
    }
    // More than four bytes must remain: exactly four could hold only a length with no data behind
    // it. The test also fails when the body's length ran past the end of the frame.
    if (indexTag_ + kLengthSize < parseData_.size()) attachDataRes_ = popBlock();
    indexTag_ = 0;
}

template <class Integer>
Integer ProtocolBase::popInteger() {
    // The position may lie beyond the end after an oversized block, so that is tested first; the
    // unsigned subtraction would otherwise wrap to a huge remainder.
    if (indexTag_ > parseData_.size() || parseData_.size() - indexTag_ < sizeof(Integer)) return 0;
    Integer value = 0;
    for (size_t i = 0; i < sizeof(Integer); ++i) value = static_cast<Integer>((value << 8) | parseData_[indexTag_ + i]);
    indexTag_ += sizeof(Integer);
    return value;
}

uint8_t ProtocolBase::popInt8() { return popInteger<uint8_t>(); }
uint16_t ProtocolBase::popInt16() { return popInteger<uint16_t>(); }
uint32_t ProtocolBase::popInt32() { return popInteger<uint32_t>(); }
uint64_t ProtocolBase::popInt64() { return popInteger<uint64_t>(); }

std::optional<ProtocolBase::Block> ProtocolBase::popBlock() {
    const size_t length = popInt32();
    const size_t offset = indexTag_;
    // The position moves before the length is checked. With 6 bytes left and a length of 10 it
    // ends 4 past the end, and every later read then gives 0 or nothing instead of taking the
    // block's content for a new field.
    indexTag_ += length;
    if (length == 0 || offset > parseData_.size() || parseData_.size() - offset < length) return std::nullopt;
    return Block{offset, length};
}

// Does no range check of its own: it relies on popBlock() having checked the block against this
// same parseData_.
ByteView ProtocolBase::view(const Block& block) const { return ByteView(parseData_).subspan(block.offset, block.length); }

std::optional<std::string> ProtocolBase::popString() {
    const auto block = popBlock();
    if (!block) return std::nullopt;
    return textOf(view(*block));
}

// Returns a copy, which stays valid after the next parse(), unlike the view from attachDataRes().
std::optional<Bytes> ProtocolBase::popData() {
    const auto block = popBlock();
    if (!block) return std::nullopt;
    const ByteView bytes = view(*block);
    return Bytes(bytes.begin(), bytes.end());
}

void ProtocolBase::exitMainApp() { RetiredClient::showForcedUpgradeAlert(); }

}  // namespace quenta
