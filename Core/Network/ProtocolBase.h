#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Network/PackageHeader.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta {

// One packet of the socket protocol: the base of every protocol message.
//
// Wire format: the 32-byte header (PackageHeader), then the body block (4-byte big-endian length L,
// then L bytes of UTF-8 JSON, gzip-compressed when ptclZip is 3), then, only when there is one,
// the attachment block (4-byte length, then the bytes). packageSize counts every byte after itself.
// The heart-beat frame is four zero bytes and nothing else.
//
// A request: set ptclModelType and msgAction (the message class), the body and attachment, then
// pack(); the sender (MessageManager) gives it its sequence number when it is sent, and
// packedPieces() is then the frame, written unchanged on every resend.
// A received frame: parse() fills packageHeaderRes(), body() and attachDataRes(). Malformed input
// never throws: short reads give 0 or nothing, a body that is not a JSON object, or that nests
// deeper than any command does (JsonDocument), is absent.
//
// One object is used by one thread at a time; distinct objects are independent.
class SpooledFrame;

class ProtocolBase {
public:
    // Bodies whose JSON text is longer than this many UTF-16 code units go out gzip-compressed.
    static constexpr size_t kPlainBodyMaxLength = 256;

    ProtocolBase();
    virtual ~ProtocolBase();
    ProtocolBase(const ProtocolBase&) = delete;
    ProtocolBase& operator=(const ProtocolBase&) = delete;

    // Headers: packageHeader() is the packet to send, packageHeaderRes() the packet parsed.
    PackageHeader& packageHeader() { return packageHeader_; }
    const PackageHeader& packageHeader() const { return packageHeader_; }
    PackageHeader& packageHeaderRes() { return packageHeaderRes_; }
    const PackageHeader& packageHeaderRes() const { return packageHeaderRes_; }

    // Writes the sequence number into both headers and, when a frame is packed, into its header.
    void setHeaderSeq(uint16_t seq);
    // Of packageHeaderRes(): the request's number after setHeaderSeq(), the packet's after parse().
    uint16_t getHeaderSeq() const { return packageHeaderRes_.seq; }
    uint8_t getHeaderAction() const { return packageHeaderRes_.msgAction; }
    int32_t getProtocolType() const { return static_cast<int32_t>(packageHeaderRes_.ptclModelType); }
    // Whether the parsed packet's command code is the request's.
    bool isValidPtcl() const { return packageHeaderRes_.ptclModelType == packageHeader_.ptclModelType; }

    // The request body before pack(), the received body after parse(); nullptr when there is none.
    const nlohmann::json* body() const { return body_.get(); }
    nlohmann::json* body() { return body_.get(); }
    void setBody(nlohmann::json body);
    void clearBody();

    const std::optional<Bytes>& attachData() const { return attachData_; }
    // Drops the packed frame, which refers to the attachment: pack() again after it.
    void setAttachData(std::optional<Bytes> data);
    // The attachment of the parsed packet: a view into the frame, valid while this object lives
    // and is not parsed again.
    std::optional<ByteView> attachDataRes() const;

    // Packing.
    virtual void pack();
    // The fixed header fields and the time; msgAction, seq and ptclModelType keep their values.
    void initPackageHeader();
    void packHeader();
    // The packed frame in the pieces to write in order: the head (everything up to and including
    // the attachment's length), then the attachment, which is not copied. Valid until the next
    // pack() or setAttachData(); empty while nothing is packed.
    std::vector<ByteView> packedPieces() const;
    // The length of the packed frame: the sum of packedPieces().
    size_t packedLength() const;
    // The packed frame in one buffer; with an attachment it is joined on first use.
    const Bytes& packingData() const;

    void packUInt8(uint8_t value);
    void packUInt16(uint16_t value);
    void packUInt32(uint32_t value);
    void packUInt64(uint64_t value);
    // Length then UTF-8 bytes; an empty text writes only the length 0.
    void packString(std::string_view text);
    // Nothing for no data; else length then bytes.
    void packData(std::optional<ByteView> data);
    // A length-prefixed block; four zero bytes for no data or empty data.
    static Bytes packDataWithData(std::optional<ByteView> data);
    static Bytes packDataWithString(std::optional<std::string_view> text);

    // Parsing.
    virtual void parse(Bytes frame);
    // Takes the frame and reads its header into packageHeaderRes(); stops the client when the
    // service retires this version (RetiredClient).
    void parsePackageHeader(Bytes frame);
    void parsePtclTypeID(Bytes frame) { parsePackageHeader(std::move(frame)); }
    // True when the last parse() refused a body that inflates past PacketLimits.
    bool bodyExceededLimit() const { return bodyExceededLimit_; }
    // A request whose reply may be of any size: it is written to a temporary file as it arrives and
    // read from there (see spooledFrame()). Every other frame over PacketLimits is skipped.
    bool acceptsSpooledReply() const { return acceptsSpooledReply_; }
    void setAcceptsSpooledReply(bool accepts) { acceptsSpooledReply_ = accepts; }
    // Reads the header of a frame kept in a temporary file; its body is left there, to be read
    // piece by piece from spooledFrame() (body() is absent).
    void parseSpooled(std::shared_ptr<SpooledFrame> frame);
    // The received frame kept in a temporary file, when it came so.
    const std::shared_ptr<SpooledFrame>& spooledFrame() const { return spooledFrame_; }

    // Reads at indexTag() in the parsed frame. An integer that would pass the end reads 0 and does
    // not move; a block whose length passes the end reads nothing and moves past the end.
    uint8_t popInt8();
    uint16_t popInt16();
    uint32_t popInt32();
    uint64_t popInt64();
    // Nothing for an empty block or a block past the end; malformed UTF-8 reads as U+FFFD.
    std::optional<std::string> popString();
    std::optional<Bytes> popData();

    // While packing, the bytes appended; while parsing, the read position; 0 after pack and parse.
    size_t indexTag() const { return indexTag_; }

    // Asks the application frame to show the forced-upgrade alert.
    void exitMainApp();

protected:
    // gzip of a long body text (nothing when compression fails: the body then goes out plain).
    virtual std::optional<Bytes> compressBody(ByteView text) const;

private:
    struct Block {
        size_t offset;
        size_t length;
    };
    void clearPacked();
    template <class Integer>
    Integer popInteger();
    template <class Integer>
    void packInteger(Integer value);
    void append(ByteView bytes);
    // The next length-prefixed block, when it lies inside the frame and is not empty.
    std::optional<Block> popBlock();
    ByteView view(const Block& block) const;

    PackageHeader packageHeader_{};
    PackageHeader packageHeaderRes_{};
    std::unique_ptr<nlohmann::json> body_;
    std::optional<Bytes> attachData_;
    std::optional<Block> attachDataRes_;
    Bytes packedHead_;
    bool attachmentPacked_ = false;
    mutable Bytes joinedFrame_;
    Bytes parseData_;
    size_t indexTag_ = 0;
    bool bodyExceededLimit_ = false;
    bool acceptsSpooledReply_ = false;
    std::shared_ptr<SpooledFrame> spooledFrame_;
};

}  // namespace quenta
