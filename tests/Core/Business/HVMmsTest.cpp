/*
 * Checks how MMS bodies are packed into Base64 and read back, and how the length fields inside
 * them are coded. Packing is compared with a body that handBuiltBody() puts together on its own,
 * so a single changed byte shows. Reading starts from packed messages, from that hand-built body
 * with bytes altered or cut off, or from short byte lists. The broken bodies go straight to HVMms,
 * while the round trip goes through MmsManagement, which also writes the received picture to a
 * file.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVMms.h"
#include "Core/Business/MmsManagement.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/DataLocations.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;

// The body written out by hand, byte by byte.
const std::string kSmil =
    "<smil>\r\n"
    "<head><meta name=\"title\" content=\"mms\"/>"
    "<layout><root-layout background-color=\"#ffffff\" width=\"480\" height=\"800\" />"
    "<region id=\"Image\" left=\"0%\" top=\"0%\" width=\"100%\" height=\"84%\" fit=\"meet\"/>"
    "<region id=\"Text\" left=\"0%\" top=\"84%\" width=\"100%\" height=\"16%\" fit=\"meet\"/>"
    "</layout></head>"
    "<body><par><text src=\"Temp.txt\" region=\"Text\"/><img src=\"Temp.png\" region=\"Image\"/></par></body>"
    "</smil>";

void add(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
void add(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
// The closing zero counts towards a part's header length, so "Temp.png" takes 9 bytes there.
void addZeroEnded(Bytes& out, const std::string& text) {
    add(out, text);
    out.push_back(0);
}

// After a first byte with the number of parts, each part is its header length, its data length,
// the headers and the data. Text and picture lengths are written as one plain byte, so both must
// stay below 128 bytes; only the SMIL gets a two-byte length, 354 becoming 0x82 0x62.
Bytes handBuiltBody(const Bytes& picture, const std::string& text) {
    Bytes body{static_cast<uint8_t>(text.empty() ? 2 : 3)};
    // SMIL: 46 header bytes; its length (354) as a two-byte uintvar.
    add(body, {46, static_cast<uint8_t>(0x80 | (kSmil.size() >> 7)), static_cast<uint8_t>(kSmil.size() & 0x7F), 0x13});
    addZeroEnded(body, "application/smil");
    add(body, {0x81, 0x83, 0xC0});
    addZeroEnded(body, "<halvo.smil>");
    body.push_back(0x8E);
    addZeroEnded(body, "halvo.smil");
    add(body, kSmil);
    if (!text.empty()) {
        // The 26 counts the bytes between the text's length and the text: 5 codes, "<Temp.txt>"
        // with its zero (11), 0x8E (1) and "Temp.txt" with its zero (9). Another name needs
        // another count.
        add(body, {26, static_cast<uint8_t>(text.size()), 0x03, 0x83, 0x81, 0xEA, 0xC0});
        addZeroEnded(body, "<Temp.txt>");
        body.push_back(0x8E);
        addZeroEnded(body, "Temp.txt");
        add(body, text);
    }
    // Counted the same way: 2 + 11 + 1 + 9 = 23. LengthsThatLieStopSafely relies on this number to
    // find the length byte.
    add(body, {23, static_cast<uint8_t>(picture.size()), 0xA0, 0xC0});
    addZeroEnded(body, "<Temp.png>");
    body.push_back(0x8E);
    addZeroEnded(body, "Temp.png");
    body.insert(body.end(), picture.begin(), picture.end());
    return body;
}

// A repeatable pattern (3, 10, 17 and so on, modulo 256) that runs through all 256 byte values
// before it starts over, so a copy shifted by a few bytes does not compare equal.
Bytes picture(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// A file that cannot be opened gives nullopt, which keeps it apart from an empty one.
std::optional<Bytes> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class HVMmsTest : public test::ManualClockTest {};

TEST_F(HVMmsTest, PacksByteExactBodies) {
    // The empty text makes a two-part body, the other a three-part one with 10 bytes of UTF-8
    // text.
    for (const std::string text : {"", "你好 MMS"}) {
        SCOPED_TRACE(text);
        const Bytes image = picture(80);
        const auto mms = MmsManagement::getInstance().HVMmsAttachPack(image, text);
        const auto body = Base64::decode(mms->attachDataBase64);
        ASSERT_TRUE(body);
        EXPECT_EQ(*body, handBuiltBody(image, text));
    }
    // Without a picture nothing is packed, even when there is a text.
    EXPECT_TRUE(MmsManagement::getInstance().HVMmsAttachPack({}, "text only")->attachDataBase64.empty());
}

TEST_F(HVMmsTest, UintvarTable) {
    struct Case {
        uint64_t value;
        Bytes encoded;
    };
    // Each byte carries 7 bits, the highest group first, and all but the last have the top bit
    // set: 200 is 1 * 128 + 72, hence 0x81 0x48. 16383 and 16384 lie on either side of the step
    // from two to three bytes, and 2097152 is the first value to take four.
    const Case cases[] = {
        {100, {0x64}},
        {200, {0x81, 0x48}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {2097152, {0x81, 0x80, 0x80, 0x00}},
        {HVMms::kMaxUintvar, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Bytes out;
        EXPECT_EQ(HVMms::set7BitLengthValue(out, c.value), c.encoded.size());
        EXPECT_EQ(out, c.encoded);
        size_t cursor = 0;
        EXPECT_EQ(HVMms::get7BitLengthValue(out, cursor), c.value);
        EXPECT_EQ(cursor, out.size());
    }
    Bytes out;
    EXPECT_EQ(HVMms::set7BitLengthValue(out, uint64_t{1} << 28), 0u) << "2^28 does not fit four bytes";
    EXPECT_TRUE(out.empty());
}

TEST_F(HVMmsTest, LengthsThatLieStopSafely) {
    // Both bytes have the top bit set, so they announce another byte that the buffer does not
    // hold.
    const Bytes truncated{0x81, 0x80};
    const Bytes overlong{0x81, 0x80, 0x80, 0x80, 0x80, 0x00};
    size_t cursor = 0;
    EXPECT_FALSE(HVMms::get7BitLengthValue(truncated, cursor));
    cursor = 0;
    EXPECT_FALSE(HVMms::get7BitLengthValue(overlong, cursor)) << "more than five bytes";

    const Bytes good = handBuiltBody(picture(80), "hi");
    struct Case {
        const char* name;
        Bytes body;
    };
    Bytes pictureTooLong = good;
    // Counted from the end: 80 picture bytes, 23 header bytes, then this byte. It now claims 127
    // bytes where 80 are left.
    pictureTooLong[pictureTooLong.size() - 80 - 23 - 1] = 0x7F;  // the picture's data length
    Bytes endlessCount = good;
    // The expectations at the end hold only if this byte alone is the count, 255. Read as the
    // start of a uintvar it would swallow the 46 after it and shift the lengths that follow.
    endlessCount[0] = 0xFF;
    const Case cases[] = {
        {"cut in the picture", Bytes(good.begin(), good.end() - 10)},
        {"picture length past the end", pictureTooLong},
        {"count only", Bytes{3}},
        {"a length that never ends", Bytes{1, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An incomplete picture counts as absent and is not handed out in part: the first case
        // still holds 70 of the 80 bytes announced.
        const HVMms::Contents contents = HVMms::unpackBody(c.body);
        EXPECT_FALSE(contents.picture);
    }
    // A count above the parts present reads the parts there are.
    const HVMms::Contents counted = HVMms::unpackBody(endlessCount);
    EXPECT_EQ(counted.msgText, "hi");
    EXPECT_EQ(counted.picture, picture(80));
}

TEST_F(HVMmsTest, UnpacksWhatItPacksAndKeepsEveryPictureOfOneSecond) {
    // 300 bytes need a two-byte length (0x82 0x2C), which handBuiltBody() cannot write. 51 is the
    // smallest size still taken as a picture, as the 50 further down shows.
    const Bytes first = picture(300);
    const Bytes second = picture(51);
    const auto one = MmsManagement::getInstance().HVMmsAttachParse(
        MmsManagement::getInstance().HVMmsAttachPack(first, "第一")->attachDataBase64);
    const auto two = MmsManagement::getInstance().HVMmsAttachParse(
        MmsManagement::getInstance().HVMmsAttachPack(second, "")->attachDataBase64);
    EXPECT_EQ(one->msgText, "第一");
    EXPECT_EQ(one->attachData, first);
    EXPECT_EQ(two->msgText, "");
    EXPECT_EQ(two->attachData, second);
    ASSERT_FALSE(one->attachPath.empty());
    ASSERT_FALSE(two->attachPath.empty());
    EXPECT_NE(one->attachPath, two->attachPath) << "both arrived in the same second";
    EXPECT_EQ(readFile(one->attachPath), first);
    EXPECT_EQ(readFile(two->attachPath), second);
    EXPECT_EQ(one->attachPath.parent_path().filename(), "MsgImages");

    const auto small = MmsManagement::getInstance().HVMmsAttachParse(
        MmsManagement::getInstance().HVMmsAttachPack(picture(50), "")->attachDataBase64);
    EXPECT_TRUE(small->attachData.empty()) << "50 bytes are no picture";
    EXPECT_TRUE(small->attachPath.empty());
    // Input that does not decode still yields a message object, only without a path.
    EXPECT_TRUE(MmsManagement::getInstance().HVMmsAttachParse("not base64 !")->attachPath.empty());
}

}  // namespace
}  // namespace quenta
