#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Network/GZip.h"
#include "Core/Network/PackageDecoder.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Network/ProtocolBase.h"
#include "tests/Core/Network/Hex.h"

namespace quenta {
namespace {

// Records what the decoder reports as "packet 7", "heartbeat", "progress 7 40%", "refused".
class Recorder : public PackageDecoderListener {
public:
    std::vector<std::string> events;
    uint16_t throwOnSeq = 0xFFFF;

    void onMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        events.push_back("packet " + std::to_string(packet->getHeaderSeq()));
        if (packet->getHeaderSeq() == throwOnSeq) throw std::runtime_error("handler failed");
    }
    void onHeartBeat() override { events.push_back("heartbeat"); }
    void onReceivePart(float percentage, uint16_t seq) override {
        events.push_back("progress " + std::to_string(seq) + " " + std::to_string(static_cast<int>(percentage)) + "%");
    }
    void onOversizedFrame() override { events.push_back("refused"); }
};

Bytes frame(uint16_t seq, size_t bodyLength = 20) {
    ProtocolBase message;
    message.setHeaderSeq(seq);
    message.setBody({{"k", std::string(bodyLength, 'x')}});
    message.pack();
    return message.packingData();
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kHeartBeat = {0, 0, 0, 0};

class PackageDecoderTest : public ::testing::Test {
protected:
    void feed(const Bytes& bytes, size_t from, size_t to) { decoder.onReceiveData(ByteView(bytes).subspan(from, to - from)); }
    Recorder recorder;
    PackageDecoder decoder{recorder};
};

TEST_F(PackageDecoderTest, TwoFramesAndHalfOfAThirdInOneRead) {
    const Bytes third = frame(3);
    const Bytes stream = concat({frame(1), frame(2), third});
    const size_t split = stream.size() - third.size() / 2;
    feed(stream, 0, split);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"packet 1", "packet 2"}));
    feed(stream, split, stream.size());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"packet 1", "packet 2", "packet 3"}));
}

TEST_F(PackageDecoderTest, HeartBeatsBetweenFramesKeepTheirPlace) {
    const Bytes stream = concat({kHeartBeat, frame(1), kHeartBeat, kHeartBeat, frame(2)});
    feed(stream, 0, stream.size());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"heartbeat", "packet 1", "heartbeat", "heartbeat", "packet 2"}));
}

TEST_F(PackageDecoderTest, EveryFrameOnceInOrderWhateverTheSplit) {
    const Bytes stream = concat({frame(1), kHeartBeat, frame(2, 300), frame(3, 0)});
    const std::vector<std::string> expected{"packet 1", "heartbeat", "packet 2", "packet 3"};
    auto withoutProgress = [](std::vector<std::string> events) {
        std::erase_if(events, [](const std::string& event) { return event.starts_with("progress"); });
        return events;
    };
    for (size_t split = 0; split <= stream.size(); ++split) {
        Recorder each;
        PackageDecoder splitDecoder(each);
        splitDecoder.onReceiveData(ByteView(stream).first(split));
        splitDecoder.onReceiveData(ByteView(stream).subspan(split));
        ASSERT_EQ(withoutProgress(each.events), expected) << "split at " << split;
    }
    for (size_t i = 0; i < stream.size(); ++i) feed(stream, i, i + 1);
    EXPECT_EQ(withoutProgress(recorder.events), expected);
}

// A frame with a large attachment, read in socket-sized chunks, arrives whole, and so does the
// frame whose start shares its last chunk.
TEST_F(PackageDecoderTest, ALargeFrameReadInChunksArrivesWhole) {
    Bytes attachment(300 * 1024);
    for (size_t i = 0; i < attachment.size(); ++i) attachment[i] = static_cast<uint8_t>(i * 7 + (i >> 10));
    ProtocolBase message;
    message.setHeaderSeq(5);
    message.setBody({{"k", "v"}});
    message.setAttachData(attachment);
    message.pack();
    const Bytes stream = concat({message.packingData(), frame(6)});
    struct Kept : Recorder {
        std::shared_ptr<ProtocolBase> first;
        void onMessage(const std::shared_ptr<ProtocolBase>& packet) override {
            if (!first) first = packet;
            Recorder::onMessage(packet);
        }
    };
    for (const size_t chunk : {size_t{1000}, size_t{64 * 1024}, message.packingData().size() - 3}) {
        Kept kept;
        PackageDecoder chunked(kept);
        for (size_t at = 0; at < stream.size(); at += chunk) {
            chunked.onReceiveData(ByteView(stream).subspan(at, std::min(chunk, stream.size() - at)));
        }
        std::erase_if(kept.events, [](const std::string& event) { return event.starts_with("progress"); });
        ASSERT_EQ(kept.events, (std::vector<std::string>{"packet 5", "packet 6"})) << "chunk " << chunk;
        ASSERT_TRUE(kept.first->attachDataRes());
        EXPECT_TRUE(std::ranges::equal(*kept.first->attachDataRes(), attachment)) << "chunk " << chunk;
        EXPECT_EQ((*kept.first->body())["k"], "v");
    }
}

TEST_F(PackageDecoderTest, ProgressNeedsTheSequenceNumberAndAnIncompleteFirstFrame) {
    const Bytes big = frame(0x0203, 200);
    feed(big, 0, 14);
    EXPECT_TRUE(recorder.events.empty());
    feed(big, 14, 15);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0], "progress 515 " + std::to_string(15 * 100 / big.size()) + "%");
    recorder.events.clear();
    // A call that completes a frame and leaves a partial one reports no progress.
    const Bytes next = frame(4);
    const Bytes rest = concat({Bytes(big.begin() + 15, big.end()), Bytes(next.begin(), next.begin() + 20)});
    feed(rest, 0, rest.size());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"packet 515"}));
}

TEST_F(PackageDecoderTest, FramesAreConsumedBeforeAFailingHandlerRuns) {
    recorder.throwOnSeq = 2;
    const Bytes stream = concat({frame(1), frame(2), frame(3)});
    feed(stream, 0, stream.size() - 5);
    feed(stream, stream.size() - 5, stream.size());
    feed(kHeartBeat, 0, 4);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"packet 1", "packet 2", "packet 3", "heartbeat"}));
}

TEST_F(PackageDecoderTest, OversizedFramesAreRefusedUntilANewConnection) {
    const size_t cap = PacketLimits::current().maxFrameSize;
    const uint32_t tooBig = static_cast<uint32_t>(cap - 4 + 1);
    const Bytes header = {static_cast<uint8_t>(tooBig >> 24), static_cast<uint8_t>(tooBig >> 16),
                          static_cast<uint8_t>(tooBig >> 8), static_cast<uint8_t>(tooBig)};
    const Bytes stream = concat({frame(1), header, Bytes(100, 0)});
    feed(stream, 0, stream.size());
    feed(frame(2), 0, frame(2).size());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"packet 1", "refused"}));

    decoder.reInitBuffer();
    const Bytes maximal = test::fromHex("ffffffff");
    feed(maximal, 0, 4);
    // A size field split across reads is refused as well, before anything is held for it.
    decoder.reInitBuffer();
    feed(maximal, 0, 2);
    feed(concat({Bytes(maximal.begin() + 2, maximal.end()), Bytes(100, 0)}), 0, 102);
    decoder.reInitBuffer();
    feed(frame(3), 0, frame(3).size());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"packet 1", "refused", "refused", "refused", "packet 3"}));
}

TEST_F(PackageDecoderTest, BodyInflatingPastTheLimitRefusesTheStream) {
    ProtocolBase bomb;
    bomb.packHeader();
    bomb.packData(*GZip::compress(Bytes(PacketLimits::current().maxInflatedBodySize + 1, 'a')));
    Bytes bytes = bomb.packingData();
    const uint32_t size = static_cast<uint32_t>(bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    bytes[11] = 3;
    const Bytes stream = concat({bytes, frame(2)});
    feed(stream, 0, stream.size());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"refused"}));
}

// A plain body has the bound an inflated one has: over it the stream is refused the same way, at
// it the frame passes.
TEST_F(PackageDecoderTest, ABodyOverTheLimitPlainOrInflatedRefusesTheStream) {
    PacketLimits limits;
    limits.maxInflatedBodySize = 4096;
    PacketLimits::setCurrent(limits);
    for (const bool zipped : {false, true}) {
        for (const size_t size : {limits.maxInflatedBodySize, limits.maxInflatedBodySize + 1}) {
            const Bytes body(size, 'a');
            ProtocolBase big;
            big.setHeaderSeq(1);
            big.packHeader();
            big.packData(zipped ? *GZip::compress(body) : body);
            Bytes bytes = big.packingData();
            const uint32_t frameSize = static_cast<uint32_t>(bytes.size() - 4);
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(frameSize >> (24 - 8 * i));
            bytes[11] = zipped ? PackageHeader::kZipGzip : PackageHeader::kZipNone;
            decoder.reInitBuffer();
            recorder.events.clear();
            const Bytes stream = concat({bytes, frame(2)});
            feed(stream, 0, stream.size());
            const auto expected = size > limits.maxInflatedBodySize ? std::vector<std::string>{"refused"}
                                                                    : std::vector<std::string>{"packet 1", "packet 2"};
            EXPECT_EQ(recorder.events, expected) << "zipped " << zipped << ", " << size << " bytes";
        }
    }
    PacketLimits::setCurrent({});
}

}  // namespace
}  // namespace quenta
