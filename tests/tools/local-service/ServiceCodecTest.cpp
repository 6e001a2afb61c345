/*
 * Checks how FrameSplitter cuts a byte stream into length-prefixed frames, and how deeply a body
 * may nest before ServiceCodec::decode drops it. The splitter tests build frames with frameOf, run
 * the joined stream through split, then check the frames and the memory held. The nesting test
 * needs no splitter: it decodes single compressed frames directly.
 */
#include "tools/local-service/ServiceCodec.h"

#include <gtest/gtest.h>

#include "tests/tools/local-service/RawClient.h"

namespace quenta::service {
namespace {

constexpr size_t kReadChunk = 64 * 1024;

// `size` is the whole frame, and its first four bytes hold the length of the rest, highest byte
// first. For 110 the prefix is 0, 0, 0, 106. A size below 4 would wrap the length round.
Bytes frameOf(size_t size, uint8_t fill) {
    Bytes frame(size, fill);
    const size_t length = size - 4;
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return frame;
}

// Feeds `stream` to a splitter in chunks of one read, taking every frame after each chunk.
std::vector<Bytes> split(FrameSplitter& splitter, const Bytes& stream, size_t* mostRoom = nullptr) {
    std::vector<Bytes> frames;
    for (size_t at = 0; at < stream.size(); at += kReadChunk) {
        splitter.append(ByteView(stream).subspan(at, std::min(kReadChunk, stream.size() - at)));
        while (true) {
            Bytes frame;
            const auto result = splitter.next(frame);
            if (result == FrameSplitter::Result::needMore) break;
            // A heartbeat is told by the result alone, so its four zero bytes are put in here to
            // keep its place in the order.
            frames.push_back(result == FrameSplitter::Result::heartBeat ? Bytes{0, 0, 0, 0} : std::move(frame));
        }
        if (mostRoom) *mostRoom = std::max(*mostRoom, splitter.capacity());
    }
    return frames;
}

TEST(FrameSplitterTest, SmallFramesHoldOnlyTheirOwnBytes) {
    // A burst of small requests, as one client writes them back to back.
    Bytes stream;
    // The 330,000 bytes do not divide evenly into reads: the first 65,536 hold 595 whole frames
    // and 86 bytes of the next, which the splitter must carry over.
    for (int i = 0; i < 3000; ++i) {
        const Bytes frame = frameOf(110, static_cast<uint8_t>(i));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    FrameSplitter splitter;
    size_t mostRoom = 0;
    const auto frames = split(splitter, stream, &mostRoom);
    ASSERT_EQ(frames.size(), 3000u);
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i], frameOf(110, static_cast<uint8_t>(i))) << i;
        ASSERT_EQ(frames[i].capacity(), 110u) << i;
    }
    // Well below the stream's length, so a splitter that kept the bytes already handed out would
    // fail.
    EXPECT_LE(mostRoom, 2 * kReadChunk);
}

TEST(FrameSplitterTest, ALargeFrameIsHandedOverWholeAndItsRoomLeavesWithIt) {
    // 3 MiB is exactly 48 reads, so the odd 17 bytes end this frame inside the 49th, which also
    // brings the heartbeat and the small frame.
    const Bytes large = frameOf(3 * 1024 * 1024 + 17, 0xab);
    const Bytes small = frameOf(40, 7);
    Bytes stream = large;
    stream.insert(stream.end(), {0, 0, 0, 0});
    stream.insert(stream.end(), small.begin(), small.end());
    FrameSplitter splitter;
    const auto frames = split(splitter, stream);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], large);
    EXPECT_LE(frames[0].capacity(), large.size() + kReadChunk);
    EXPECT_EQ(frames[1], (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(frames[2], small);
    EXPECT_LE(splitter.capacity(), 2 * kReadChunk);
}

TEST(ServiceCodecTest, BodiesNestedDeeperThanAnyMessageReadAsNoBody) {
    const auto nested = [](size_t depth, const std::string& inner = "1") {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    struct Case {
        const char* what;
        std::string json;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"at the limit", nested(ServiceCodec::kMaxNesting), true},
        {"one deeper", nested(ServiceCodec::kMaxNesting + 1), false},
        {"objects count too", "{\"a\":" + nested(ServiceCodec::kMaxNesting) + "}", false},
        {"brackets inside text do not count", "{\"a\":\"" + std::string(100, '[') + "\\\"{{\"}", true},
        // Some 600 bytes on the wire that would take the stack when copied.
        {"hundreds of thousands deep", nested(300000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes frame = compressedRequest(1, 1106, c.json);
        const auto packet = ServiceCodec::decode(frame);
        // Too deep a body does not fail the decoding: the packet keeps its command and only the
        // body is null.
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->command, 1106u);
        EXPECT_EQ(!packet->body.is_null(), c.kept);
    }
    EXPECT_LT(compressedRequest(1, 1106, nested(300000)).size(), 1024u);
}

}  // namespace
}  // namespace quenta::service
