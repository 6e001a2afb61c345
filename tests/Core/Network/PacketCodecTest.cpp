/*
 * Pins the wire format of ProtocolBase from both sides: what pack writes is compared byte for byte
 * with hex frames, and hand-made frames are given to parse to see which body and attachment come
 * out. A frame is a 4-byte size, a 28-byte header, then the body and an optional attachment, each
 * behind its own 4-byte length, numbers big-endian. Damaged, oversized or too deeply nested bodies
 * must read as absent. The manual clock keeps the time in the header predictable.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "Core/Network/GZip.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/RetiredClient.h"
#include "tests/Core/Network/Hex.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using test::fromHex;

// The manual clock starts at 1796000000000 ms = 0x000001a229f12800, the `time` of every frame here.
class PacketCodecTest : public test::ManualClockTest {
protected:
    static std::unique_ptr<ProtocolBase> request(uint16_t seq, uint32_t command) {
        auto message = std::make_unique<ProtocolBase>();
        message->packageHeader().msgAction = 1;
        message->packageHeader().ptclModelType = command;
        message->setHeaderSeq(seq);
        return message;
    }
    static std::unique_ptr<ProtocolBase> parsed(Bytes frame) {
        auto packet = std::make_unique<ProtocolBase>();
        packet->parse(std::move(frame));
        return packet;
    }
    // {"k":"aaa…"} of exactly `length` bytes.
    static nlohmann::json bodyOfLength(size_t length) { return {{"k", std::string(length - 8, 'a')}}; }
    // A received frame whose body block holds `body` as it stands, gzip-compressed when `zipped`.
    static Bytes frameWithBody(ByteView body, bool zipped) {
        // The body goes in through packData instead of setBody and pack, so bytes that pack would
        // not produce can still be framed. The size and the zip flag are then patched in by hand.
        ProtocolBase frame;
        frame.packHeader();
        frame.packData(body);
        Bytes bytes = frame.packingData();
        // The size leaves out its own 4 bytes. All four are written because bodies here can be
        // large: one of 100,010 bytes gives a frame of 100,046 and a size of 100,042, stored as 00
        // 01 86 ca.
        const uint32_t size = static_cast<uint32_t>(bytes.size() - 4);
        bytes[0] = static_cast<uint8_t>(size >> 24), bytes[1] = static_cast<uint8_t>(size >> 16);
        bytes[2] = static_cast<uint8_t>(size >> 8), bytes[3] = static_cast<uint8_t>(size);
        // Byte 11 is the zip flag: 4 bytes of size, 4 of tag, 2 of version and 1 more come before
        // it.
        bytes[11] = zipped ? PackageHeader::kZipGzip : PackageHeader::kZipNone;
        return bytes;
    }
};

TEST_F(PacketCodecTest, PacksGoldenFrames) {
    const std::string header = "48414c56 0002 00 00 01 0102 01 0002 000001a229f12800 0000 00000c22";
    // 42 'a' (0x61) between {"k":" and "}.
    std::string bodyText;
    for (int i = 0; i < 42; ++i) bodyText += "61";
    const std::string bodyBlock = "00000032 7b226b223a22" + bodyText + "227d";

    auto empty = request(0x0102, 3106);
    empty->pack();
    // Without a body the frame still carries a zero body length: 28 header bytes plus 4 give the
    // size 0x20.
    EXPECT_EQ(empty->packingData(), fromHex("00000020" + header + "00000000"));
    EXPECT_EQ(empty->packageHeader().packageSize, 32u);
    EXPECT_EQ(empty->indexTag(), 0u);

    auto withAttachment = request(0x0102, 3106);
    withAttachment->setBody(bodyOfLength(50));
    withAttachment->setAttachData(fromHex("00010203040506070809"));
    withAttachment->pack();
    // Size 0x60 is 96: header 28, body block 4 + 50, attachment block 4 + 10. The whole frame is 4
    // bytes longer because of the size field itself.
    EXPECT_EQ(withAttachment->packingData(), fromHex("00000060" + header + bodyBlock + "0000000a 00010203040506070809"));
    EXPECT_EQ(withAttachment->packingData().size(), 100u);

    auto emptyAttachment = request(0x0102, 3106);
    emptyAttachment->setBody(bodyOfLength(50));
    // A present but empty attachment writes no block, not even a zero length, so the size falls to
    // 28 + 54 = 82, which is 0x52.
    emptyAttachment->setAttachData(Bytes{});
    emptyAttachment->pack();
    EXPECT_EQ(emptyAttachment->packingData(), fromHex("00000052" + header + bodyBlock));

    // The heart-beat frame is one 32-bit zero and nothing else.
    ProtocolBase heartBeat;
    heartBeat.packUInt32(0);
    EXPECT_EQ(heartBeat.packingData(), fromHex("00000000"));
}

// The pieces to write are the frame in order, the attachment viewed where it lies; setting another
// attachment drops the packed frame.
TEST_F(PacketCodecTest, PackedPiecesAreTheFrameWithoutACopyOfTheAttachment) {
    auto message = request(0x0102, 3106);
    message->setBody(bodyOfLength(50));
    message->setAttachData(fromHex("00010203040506070809"));
    message->pack();
    const auto pieces = message->packedPieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Comparing addresses, not contents, is what proves that the attachment was not copied. The
    // view is good only while the message keeps this attachment.
    EXPECT_EQ(pieces[1].data(), message->attachData()->data());
    Bytes joined;
    for (const ByteView piece : pieces) joined.insert(joined.end(), piece.begin(), piece.end());
    EXPECT_EQ(joined, message->packingData());
    EXPECT_EQ(message->packedLength(), 100u);

    message->setAttachData(std::nullopt);
    EXPECT_TRUE(message->packedPieces().empty());
    EXPECT_EQ(message->packedLength(), 0u);
    message->pack();
    ASSERT_EQ(message->packedPieces().size(), 1u);
    EXPECT_EQ(message->packedLength(), message->packingData().size());
    EXPECT_EQ(message->packedLength(), 86u);

    ProtocolBase heartBeat;
    heartBeat.packUInt32(0);
    ASSERT_EQ(heartBeat.packedPieces().size(), 1u);
    EXPECT_EQ(heartBeat.packedLength(), 4u);
}

TEST_F(PacketCodecTest, ParsesGoldenFrameWithAttachment) {
    auto packet = parsed(fromHex("00000040 48414c56 0002 00 00 02 0102 01 0002 000001a229f12800 0000 00000c22"
                                 "00000010 7b2273746174654465736372223a307d"  // {"stateDescr":0}
                                 "00000008 0102030405060708"));
    EXPECT_EQ(packet->getHeaderSeq(), 0x0102);
    EXPECT_EQ(packet->getHeaderAction(), 2);
    EXPECT_EQ(packet->getProtocolType(), 3106);
    EXPECT_EQ(std::string(packet->packageHeaderRes().hvTag.data(), 4), "HALV");
    EXPECT_EQ(packet->packageHeaderRes().time, 1796000000000u);
    ASSERT_NE(packet->body(), nullptr);
    EXPECT_EQ(*packet->body(), (nlohmann::json{{"stateDescr", 0}}));
    ASSERT_TRUE(packet->attachDataRes());
    EXPECT_EQ(Bytes(packet->attachDataRes()->begin(), packet->attachDataRes()->end()), fromHex("0102030405060708"));
    EXPECT_EQ(packet->indexTag(), 0u);
}

// The limit counts UTF-16 units of the serialised JSON, not bytes, and 256 itself still goes out
// plain. The 8 characters of {"k":""} count too, so 248 more reach 256.
TEST_F(PacketCodecTest, CompressesBodiesLongerThan256Utf16Units) {
    struct Case {
        std::string name;
        nlohmann::json body;
        uint8_t zip;
    };
    // "中" is 3 bytes in UTF-8 and one UTF-16 unit; "😀" is 4 bytes and two units.
    std::string cjk256;
    for (int i = 0; i < 248; ++i) cjk256 += "中";
    // One 'a' and 124 pairs make 249 units, 257 with the wrapper. Cutting the 'a' off with
    // substr(1) gives exactly 256 units in 504 bytes, which a limit on bytes would compress.
    std::string emoji257 = std::string(1, 'a');
    for (int i = 0; i < 124; ++i) emoji257 += "😀";
    const Case cases[] = {
        {"ascii 256", bodyOfLength(256), 0},
        {"ascii 257", bodyOfLength(257), 3},
        {"cjk 256 units, 752 bytes", {{"k", cjk256}}, 0},
        {"cjk 257 units", {{"k", cjk256 + "中"}}, 3},
        {"surrogate pairs 257 units", {{"k", emoji257}}, 3},
        {"surrogate pairs 256 units", {{"k", emoji257.substr(1)}}, 0},
    };
    for (const Case& c : cases) {
        auto message = request(1, 5101);
        message->setBody(c.body);
        message->pack();
        EXPECT_EQ(message->packageHeader().ptclZip, c.zip) << c.name;
        // Whatever went out reads back as the same body.
        auto packet = parsed(message->packingData());
        ASSERT_NE(packet->body(), nullptr) << c.name;
        EXPECT_EQ(*packet->body(), c.body) << c.name;
    }
}

TEST_F(PacketCodecTest, BodyWhoseCompressionFailsGoesOutPlain) {
    class FailingCompression : public ProtocolBase {
        std::optional<Bytes> compressBody(ByteView) const override { return std::nullopt; }
    } message;
    // 400 units are past the limit, so pack does try to compress. When compressBody yields nothing
    // the flag must stay 0 as well, or the reader would try to inflate plain text.
    message.setBody(bodyOfLength(400));
    message.pack();
    EXPECT_EQ(message.packageHeader().ptclZip, 0);
    auto packet = parsed(message.packingData());
    ASSERT_NE(packet->body(), nullptr);
    EXPECT_EQ(*packet->body(), bodyOfLength(400));
}

TEST_F(PacketCodecTest, ResendsCarryTheSameBytesAndRepackingStartsOver) {
    auto message = request(9, 5101);
    message->setBody(bodyOfLength(300));
    message->pack();
    const Bytes first = message->packingData();
    // A second pack has to replace the first frame, not append to it. The bytes can only match
    // because the clock does not move in between, as the header holds the time.
    message->pack();
    EXPECT_EQ(message->packingData(), first);
}

TEST_F(PacketCodecTest, InflatesGzipAndZlibBodies) {
    const std::string text = R"({"stateCode":0,"stateDesc":"好"})";
    const Bytes textBytes = toBytes(text);
    const auto gzip = GZip::compress(textBytes);
    const auto zlib = GZip::compressedDataWithBytes(textBytes);
    ASSERT_TRUE(gzip && zlib);
    EXPECT_EQ((*gzip)[0], 0x1f);
    EXPECT_EQ((*zlib)[0], 0x78);
    EXPECT_EQ(GZip::decompress(*gzip), textBytes);
    EXPECT_EQ(NSDataExtension::gzipInflate(*zlib), textBytes);
    EXPECT_EQ(GZip::compress(Bytes{}), Bytes{});
    EXPECT_EQ(GZip::decompress(Bytes{}), Bytes{});

    // One zip flag, 3, covers both containers, so the reader has to accept either: gzip, which
    // begins with 1f, and zlib, which begins with 78 here.
    for (const Bytes* stream : {&*gzip, &*zlib}) {
        ProtocolBase frame;
        frame.packageHeader().ptclZip = 3;
        frame.packHeader();
        frame.packData(*stream);
        Bytes bytes = frame.packingData();
        bytes[3] = static_cast<uint8_t>(bytes.size() - 4);  // size field, written by hand
        bytes[11] = 3;
        auto packet = parsed(bytes);
        ASSERT_NE(packet->body(), nullptr);
        EXPECT_EQ((*packet->body())["stateDesc"], "好");
    }
}

TEST_F(PacketCodecTest, MalformedFramesReadAsAbsentWithoutCrashing) {
    const std::string header = "48414c56 0002 00 %s 02 0005 01 0002 000001a229f12800 0000 00001403";
    auto withZip = [&](const char* zip) {
        std::string h = header;
        h.replace(h.find("%s"), 2, zip);
        return h;
    };
    Bytes cutGzip = *GZip::compress(toBytes(R"({"a":1})"));
    // The last 8 bytes of a gzip stream are its CRC-32 and its length. Dropping 4 leaves the
    // compressed data whole but the trailer incomplete, and that alone has to make the body
    // absent.
    cutGzip.resize(cutGzip.size() - 4);
    const std::string cutGzipBlock = test::toHex(Bytes{0, 0, 0, static_cast<uint8_t>(cutGzip.size())}) + test::toHex(cutGzip);
    struct Case {
        std::string name;
        Bytes frame;
    };
    // The ffffffff case tests the bounds check itself: added to a 32-bit read position, that
    // length would wrap round to one less than the position and seem to fit. 5b5d is [], valid
    // JSON that still gives no body because it is not an object.
    const Case cases[] = {
        {"header cut short", fromHex("00000020 48414c56 0002 00 00 02 00")},
        {"body length past the end", fromHex("00000030" + withZip("00") + "000000ff 7b7d")},
        {"huge body length", fromHex("00000030" + withZip("00") + "ffffffff 7b7d 00000002 0102")},
        {"garbage JSON", fromHex("00000030" + withZip("00") + "00000004 7b7b7b7b")},
        {"JSON that is not an object", fromHex("00000030" + withZip("00") + "00000002 5b5d")},
        {"gzip that ends early", fromHex("00000030" + withZip("03") + cutGzipBlock)},
        {"gzip flag on plain text", fromHex("00000030" + withZip("03") + "00000002 7b7d")},
    };
    for (const Case& c : cases) {
        auto packet = parsed(c.frame);
        EXPECT_EQ(packet->body(), nullptr) << c.name;
        EXPECT_FALSE(packet->attachDataRes()) << c.name;
        EXPECT_FALSE(packet->bodyExceededLimit()) << c.name;
    }
    // Reads past the end give 0 and nothing, and keep giving them.
    ProtocolBase reader;
    reader.parsePackageHeader(fromHex("00000010 48414c56"));
    EXPECT_EQ(reader.popInt64(), 0u);
    EXPECT_FALSE(reader.popString());
    EXPECT_FALSE(reader.popData());
    reader.parsePackageHeader(fromHex("00000020 48414c56 0002 00 00 02 0005 01 0002 000001a229f12800 0000 00001403"
                                      "00000005 6869"));
    EXPECT_FALSE(reader.popString());  // claims 5 bytes, 2 remain: nothing, and the position passes the end
    EXPECT_EQ(reader.popInt32(), 0u);
    EXPECT_FALSE(reader.popData());
}

// Malformed UTF-8 in a body, raw or as an escaped lone surrogate, costs only itself: the body is
// read with U+FFFD in its place, every other field kept.
TEST_F(PacketCodecTest, MalformedTextInABodyReadsAsReplacementCharacters) {
    struct Case {
        const char* name;
        std::string json;
        const char* text;
    };
    // The raw string literals hand their escapes to the JSON reader untouched. In the CESU-8 case
    // ed a0 80 stands for d800, which UTF-8 forbids, and each of its three bytes becomes a U+FFFD,
    // whereas an escaped lone surrogate becomes one. In the last case the first backslash escapes
    // the second, so six ordinary characters remain.
    const Case cases[] = {
        {"a raw byte that is never UTF-8", "{\"a\":\"x\xFFy\",\"n\":1}", "x\uFFFDy"},
        {"a lone surrogate in CESU-8", "{\"a\":\"\xE4\xB8\xAD\xED\xA0\x80\",\"n\":1}", "中\uFFFD\uFFFD\uFFFD"},
        {"an escaped lone high surrogate", R"({"a":"x\ud800y","n":1})", "x\uFFFDy"},
        {"an escaped lone low surrogate", R"({"a":"\uDC00\u4e2d","n":1})", "\uFFFD中"},
        {"a high surrogate before a second high one", R"({"a":"\ud800\ud83d\ude00","n":1})", "\uFFFD😀"},
        {"an escaped pair is one character", R"({"a":"\ud83d\ude00","n":1})", "😀"},
        {"an escaped backslash before u is no escape", R"({"a":"\\ud800","n":1})", "\\ud800"},
    };
    for (const Case& c : cases) {
        // In a compressed body the bad bytes appear only after inflating, so the repair has to
        // come after that step.
        for (const bool zipped : {false, true}) {
            ProtocolBase frame;
            frame.packHeader();
            frame.packData(zipped ? *GZip::compress(toBytes(c.json)) : toBytes(c.json));
            Bytes bytes = frame.packingData();
            bytes[3] = static_cast<uint8_t>(bytes.size() - 4);  // size field, written by hand
            bytes[11] = zipped ? 3 : 0;
            auto packet = parsed(bytes);
            ASSERT_NE(packet->body(), nullptr) << c.name << (zipped ? ", compressed" : "");
            EXPECT_EQ((*packet->body())["a"], c.text) << c.name << (zipped ? ", compressed" : "");
            EXPECT_EQ((*packet->body())["n"], 1) << c.name;
        }
    }
    ProtocolBase reader;
    reader.parsePackageHeader(fromHex("00000024 48414c56 0002 00 00 02 0005 01 0002 000001a229f12800 0000 00001403"
                                      "00000004 61ff6263"));
    // popString repairs text with no JSON around it as well: of the bytes 61 ff 62 63 only ff is
    // replaced.
    EXPECT_EQ(reader.popString(), "a\uFFFDbc");
}

TEST_F(PacketCodecTest, AttachmentReadOnlyWhenMoreThanFourBytesFollowTheBody) {
    const std::string head = "48414c56 0002 00 00 02 0005 01 0002 000001a229f12800 0000 00001403 00000002 7b7d";
    // Exactly 4 bytes follow the body here, a zero length, and they read as no attachment. One
    // more byte, as in the next frame, makes a 1-byte attachment.
    EXPECT_FALSE(parsed(fromHex("00000026" + head + "00000000"))->attachDataRes());
    const auto one = parsed(fromHex("00000027" + head + "00000001 aa"));
    ASSERT_TRUE(one->attachDataRes());
    EXPECT_EQ(one->attachDataRes()->size(), 1u);
}

TEST_F(PacketCodecTest, BodyInflatingPastTheLimitIsRefused) {
    // One byte past the limit. A run of '0' characters is no JSON object either, so the absent
    // body proves little by itself; bodyExceededLimit shows which rule refused it.
    const Bytes zeros(PacketLimits::current().maxInflatedBodySize + 1, '0');
    const Bytes bomb = *GZip::compress(zeros);
    auto packet = parsed(frameWithBody(bomb, true));
    EXPECT_TRUE(packet->bodyExceededLimit());
    EXPECT_EQ(packet->body(), nullptr);
    // The limit is inclusive: output of exactly that many bytes is still ok.
    EXPECT_EQ(GZip::inflate(bomb, zeros.size() - 1).status, GZip::InflateStatus::tooLarge);
    EXPECT_EQ(GZip::inflate(bomb, zeros.size()).status, GZip::InflateStatus::ok);
}

// A few hundred bytes of gzip nesting 50,000 deep once overflowed the stack of the readers that
// write such a value out again, and a 16 KB frame of it cost hundreds of megabytes.
TEST_F(PacketCodecTest, BodyNestedDeeperThanAnyCommandIsRefusedBeforeItIsBuilt) {
    constexpr size_t kDepth = 50000;
    // The plain text is about 100 KB, but the repeated brackets shrink to under 1 KB, so the size
    // of a frame says little about the depth inside it.
    const std::string deep = R"({"param":)" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    const Bytes compressed = *GZip::compress(toBytes(deep));
    EXPECT_LT(compressed.size(), 1024u);
    for (const auto& [body, zipped] : {std::pair{toBytes(deep), false}, std::pair{compressed, true}}) {
        auto packet = parsed(frameWithBody(body, zipped));
        EXPECT_EQ(packet->body(), nullptr) << zipped;
        EXPECT_FALSE(packet->bodyExceededLimit()) << zipped;  // refused as a body, the connection stays
    }
    // An ordinary body, six levels deep, must still come through whole, which keeps the depth
    // limit from being drawn too tight.
    const std::string usual = R"({"list":[{"card":{"ways":[{"value":"1"}]}}]})";
    auto packet = parsed(frameWithBody(toBytes(usual), false));
    ASSERT_NE(packet->body(), nullptr);
    EXPECT_EQ(*packet->body(), nlohmann::json::parse(usual));
}

TEST_F(PacketCodecTest, RetiredClientStopsButThePacketIsStillRead) {
    struct Alert : ForcedUpgradeAlert {
        int shown = 0;
        bool onMain = false;
        void termitApp() override {
            ++shown;
            onMain = RunLoop::isMainThread();
        }
    };
    struct Service : ServiceDeactivation {
        int inactive = 0;
        void inActiveApp() override { ++inactive; }
    };
    auto alert = std::make_shared<Alert>();
    auto service = std::make_shared<Service>();
    // What is registered here outlives the test, so it is cleared before and after. The checks
    // below are EXPECTs, which do not return early, so the last reset is reached even when one
    // fails.
    RetiredClient::reset();
    RetiredClient::setForcedUpgradeAlert(alert);
    RetiredClient::setServiceDeactivation(service);

    const std::string tail = "01 0002 000001a229f12800 %s 00001403 00000002 7b7d";
    auto frame = [&](const char* version, const char* status) {
        std::string t = tail;
        t.replace(t.find("%s"), 2, status);
        return fromHex(std::string("00000022 48414c56 ") + version + " 00 00 02 0005" + t);
    };
    EXPECT_NE(parsed(frame("0002", "0000"))->body(), nullptr);
    EXPECT_EQ(service->inactive, 0);
    // Status 000a in the header retires the client, yet the body {} is still read. The service is
    // told during parse itself, the alert only once the main loop runs.
    auto retired = parsed(frame("0002", "000a"));
    EXPECT_NE(retired->body(), nullptr);
    EXPECT_EQ(service->inactive, 1);
    EXPECT_EQ(alert->shown, 0);  // the alert waits for the main loop
    loop().runPending();
    EXPECT_EQ(alert->shown, 1);
    EXPECT_TRUE(alert->onMain);
    // Version 0003 retires the client even with status 0000. The packet is thrown away, since only
    // the effect of parsing it counts.
    parsed(frame("0003", "0000"));
    loop().runPending();
    EXPECT_EQ(alert->shown, 2);
    EXPECT_EQ(RetiredClient::deactivationsRequested(), 2u);
    RetiredClient::reset();
}

}  // namespace
}  // namespace quenta
