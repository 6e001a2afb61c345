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
#include "Core/Network/SpooledFrame.h"

namespace quenta {
namespace {

// Records what the decoder reports as "packet 7", "heartbeat", "progress 7 40%", and
// "skipped <action> <seq> <command> <frame size>".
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
    void onOversizedFrame(const SkippedFrame& frame) override {
        events.push_back("skipped " + std::to_string(frame.msgAction) + " " + std::to_string(frame.seq) + " " +
                         std::to_string(frame.command) + " " + std::to_string(frame.frameSize));
    }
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

// The first bytes of a frame of `frameSize` bytes whose body block says `bodyLength`: the header
// and the body's length, as the decoder decides on them.
Bytes headOf(uint64_t frameSize, uint32_t bodyLength, uint8_t zip, uint8_t action, uint16_t seq, uint32_t command) {
    Bytes head;
    auto put = [&](uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) head.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(frameSize - 4, 4);
    head.insert(head.end(), {'H', 'A', 'L', 'V'});
    put(2, 2);
    put(0, 1);
    put(zip, 1);
    put(action, 1);
    put(seq, 2);
    put(1, 1);
    put(2, 2);
    put(0, 8);
    put(0, 2);
    put(command, 4);
    put(bodyLength, 4);
    return head;
}

// Feeds `head`, then zero bytes up to `frameSize` in reads of `chunk` bytes, without ever holding
// the whole frame in the test either; returns the largest room the decoder took meanwhile.
size_t feedLargeFrame(PackageDecoder& decoder, const Bytes& head, uint64_t frameSize, size_t chunk) {
    const Bytes zeros(chunk, 0);
    size_t largest = 0;
    for (size_t at = 0; at < head.size(); at += chunk) {
        decoder.onReceiveData(ByteView(head).subspan(at, std::min(chunk, head.size() - at)));
        largest = std::max(largest, decoder.heldCapacity());
    }
    for (uint64_t at = head.size(); at < frameSize; at += chunk) {
        decoder.onReceiveData(ByteView(zeros).first(static_cast<size_t>(std::min<uint64_t>(chunk, frameSize - at))));
        largest = std::max(largest, decoder.heldCapacity());
    }
    return largest;
}

// A frame over the limits is known from its header and body length: it is skipped as its bytes
// arrive, whatever the reads, nothing of it is held, and the frames after it are read as usual.
TEST_F(PackageDecoderTest, OversizedFramesAreSkippedFromTheirHeadWithoutHoldingThem) {
    PacketLimits limits;
    limits.maxFrameSize = 256 * 1024;
    limits.maxInflatedBodySize = 64 * 1024;
    PacketLimits::setCurrent(limits);
    struct Case {
        const char* name;
        uint64_t frameSize;
        uint32_t bodyLength;
        uint8_t zip;
        uint8_t action;
    };
    const Case cases[] = {
            {"a frame over the frame bound", limits.maxFrameSize + 1, 10, PackageHeader::kZipNone, 2},
            {"a plain body over the body bound", 36 + 64 * 1024 + 1, 64 * 1024 + 1, PackageHeader::kZipNone, 1},
            {"a compressed body over the body bound", 36 + 100 * 1024, 100 * 1024, PackageHeader::kZipGzip, 2},
    };
    for (const Case& c : cases) {
        for (const size_t chunk : {size_t{1}, size_t{7}, size_t{1000}, size_t{64 * 1024}}) {
            if (chunk == 1 && c.frameSize > 100 * 1024) continue;  // a byte at a time is slow and shows nothing more
            Recorder each;
            PackageDecoder chunked(each);
            const Bytes before = frame(1);
            for (const uint8_t byte : before) chunked.onReceiveData(ByteView(&byte, 1));
            const size_t largest = feedLargeFrame(chunked, headOf(c.frameSize, c.bodyLength, c.zip, c.action, 9, 5201),
                                                  c.frameSize, chunk);
            const Bytes after = concat({kHeartBeat, frame(2)});
            chunked.onReceiveData(after);
            std::erase_if(each.events, [](const std::string& event) { return event.starts_with("progress"); });
            EXPECT_EQ(each.events, (std::vector<std::string>{"packet 1",
                                                             "skipped " + std::to_string(c.action) + " 9 5201 " +
                                                                     std::to_string(c.frameSize),
                                                             "heartbeat", "packet 2"}))
                    << c.name << ", reads of " << chunk;
            EXPECT_LE(largest, PackageDecoder::kDecisionSize) << c.name << ", reads of " << chunk;
        }
    }
    PacketLimits::setCurrent({});
}

// With the limits in force, a body of 30 MiB costs the decoder no more room than its head, and a
// size field of 4 GiB is skipped as long as it lasts; a new connection reads frames again.
TEST_F(PackageDecoderTest, AHugeFrameCostsNoMoreRoomThanItsHead) {
    const uint64_t frameSize = 36 + 30 * 1024 * 1024;
    const size_t largest = feedLargeFrame(decoder, headOf(frameSize, 30 * 1024 * 1024, PackageHeader::kZipGzip, 1, 0, 5201),
                                          frameSize, 64 * 1024);
    feed(frame(2), 0, frame(2).size());
    EXPECT_LE(largest, PackageDecoder::kDecisionSize);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"skipped 1 0 5201 " + std::to_string(frameSize), "packet 2"}));

    recorder.events.clear();
    const uint64_t maximal = uint64_t{0xffffffff} + 4;
    feedLargeFrame(decoder, headOf(maximal, 10, 0, 2, 4, 8102), 1024 * 1024, 1000);
    feed(frame(3), 0, frame(3).size());  // still inside the 4 GiB frame
    decoder.reInitBuffer();
    feed(frame(4), 0, frame(4).size());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"skipped 2 4 8102 " + std::to_string(maximal), "packet 4"}));
}

TEST_F(PackageDecoderTest, ABodyInflatingPastTheLimitIsSkippedAndTheStreamGoesOn) {
    ProtocolBase bomb;
    bomb.packHeader();
    bomb.packData(*GZip::compress(Bytes(PacketLimits::current().maxInflatedBodySize + 1, 'a')));
    Bytes bytes = bomb.packingData();
    const uint32_t size = static_cast<uint32_t>(bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    bytes[11] = 3;
    const Bytes stream = concat({bytes, frame(2)});
    feed(stream, 0, stream.size());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"skipped 0 0 0 " + std::to_string(bytes.size()), "packet 2"}));
}

// A plain body has the bound an inflated one has: over it the frame is skipped the same way, at
// it the frame passes.
TEST_F(PackageDecoderTest, ABodyOverTheLimitPlainOrInflatedIsSkipped) {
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
            const auto expected = size > limits.maxInflatedBodySize
                                          ? std::vector<std::string>{"skipped 0 1 0 " + std::to_string(bytes.size()), "packet 2"}
                                          : std::vector<std::string>{"packet 1", "packet 2"};
            EXPECT_EQ(recorder.events, expected) << "zipped " << zipped << ", " << size << " bytes";
        }
    }
    PacketLimits::setCurrent({});
}

}  // namespace
}  // namespace quenta

namespace quenta {
namespace {

// Takes the frames of sequence number 9 into temporary files.
class Spooler : public Recorder {
public:
    bool acceptsSpooledFrame(const SkippedFrame& frame) override { return frame.seq == 9; }
    void onMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        Recorder::onMessage(packet);
        if (!packet->spooledFrame()) return;
        SpooledFrame::BodyReader reader(*packet->spooledFrame(), maxText);
        std::string text;
        for (std::string piece; reader.next(piece);) text += piece;
        spooledBodies.push_back(reader.corrupt() ? "corrupt" : reader.overBound() ? "over the bound after " + std::to_string(text.size()) : text);
    }
    uint64_t maxText = SpooledFrame::kUnboundedText;
    std::vector<std::string> spooledBodies;
};

// A body that goes out plain, however long.
class PlainBody : public ProtocolBase {
    std::optional<Bytes> compressBody(ByteView) const override { return std::nullopt; }
};

// The frame of `seq` whose body is {"k": text}, compressed or not.
Bytes frameWithText(uint16_t seq, const std::string& text, bool compressed) {
    std::unique_ptr<ProtocolBase> message = compressed ? std::make_unique<ProtocolBase>() : std::make_unique<PlainBody>();
    message->setHeaderSeq(seq);
    message->setBody({{"k", text}});
    message->pack();
    return message->packingData();
}

// A frame the listener accepts goes to a temporary file whatever its size and however it is read,
// holding no more than its head, and comes back as sent; the frames around it are read as usual.
TEST_F(PackageDecoderTest, AcceptedFramesGoToATemporaryFileWhateverTheirSizeAndReadBackAsSent) {
    PacketLimits limits;
    limits.maxFrameSize = 256 * 1024;
    limits.maxInflatedBodySize = 64 * 1024;
    PacketLimits::setCurrent(limits);
    std::string random(200 * 1024, ' ');
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>('a' + (i * 7919 + i / 13) % 26);
    struct Case {
        const char* name;
        std::string text;
        bool compressed;
    };
    const Case cases[] = {
            {"a small plain body", "small", false},
            {"a small compressed body", std::string(300, 'c'), true},
            {"a plain body over the body bound", random.substr(0, 100 * 1024), false},
            {"a compressed frame over the frame bound", random, true},
            {"a compressed body that inflates past the bound", std::string(1024 * 1024, 'z'), true},
    };
    for (const Case& c : cases) {
        for (const size_t chunk : {size_t{7}, size_t{1000}, size_t{64 * 1024}}) {
            SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(chunk));
            Spooler spooler;
            PackageDecoder chunked(spooler);
            const Bytes stream = concat({frame(1), frameWithText(9, c.text, c.compressed), kHeartBeat, frame(2)});
            size_t largest = 0;
            for (size_t at = 0; at < stream.size(); at += chunk) {
                chunked.onReceiveData(ByteView(stream).subspan(at, std::min(chunk, stream.size() - at)));
                largest = std::max(largest, chunked.heldCapacity());
            }
            std::erase_if(spooler.events, [](const std::string& event) { return event.starts_with("progress"); });
            EXPECT_EQ(spooler.events, (std::vector<std::string>{"packet 1", "packet 9", "heartbeat", "packet 2"}));
            ASSERT_EQ(spooler.spooledBodies.size(), 1u);
            EXPECT_EQ(spooler.spooledBodies[0], nlohmann::json({{"k", c.text}}).dump());
            EXPECT_LE(largest, std::max(PackageDecoder::kDecisionSize, frame(1).size()));
        }
    }
    PacketLimits::setCurrent({});
}

// A body whose text passes the bound, plain or once inflated, is read no further than the bound;
// one at the bound is read whole.
TEST_F(PackageDecoderTest, ASpooledBodyIsReadNoFurtherThanTheBoundOfItsText) {
    const std::string body = nlohmann::json({{"k", std::string(300 * 1024, 'z')}}).dump();
    struct Case {
        bool compressed;
        uint64_t bound;
        std::string read;
    };
    const Case cases[] = {
            {true, body.size(), body},
            {false, body.size(), body},
            {true, body.size() - 1, "over the bound after " + std::to_string(SpooledFrame::kPieceSize * 4)},
            {false, body.size() - 1, "over the bound after 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.compressed ? "compressed" : "plain") + ", bound " + std::to_string(c.bound));
        Spooler spooler;
        spooler.maxText = c.bound;
        PackageDecoder decoder(spooler);
        decoder.onReceiveData(frameWithText(9, std::string(300 * 1024, 'z'), c.compressed));
        EXPECT_EQ(spooler.spooledBodies, std::vector<std::string>{c.read});
    }
}

// A body in its file that is cut short, or whose compression is damaged, reads as corrupt.
TEST_F(PackageDecoderTest, ASpooledBodyCutShortOrDamagedReadsAsCorrupt) {
    Bytes compressed = frameWithText(9, std::string(5000, 'q'), true);
    Bytes damaged = compressed;
    damaged[damaged.size() - 5] ^= 0xFF;  // in the stream's check sum
    Bytes lengthPastTheEnd = frameWithText(9, "plain", false);
    lengthPastTheEnd[35] += 10;  // the body's length passes the end of the frame
    for (const Bytes& bad : {damaged, lengthPastTheEnd}) {
        Spooler spooler;
        PackageDecoder chunked(spooler);
        chunked.onReceiveData(bad);
        EXPECT_EQ(spooler.spooledBodies, (std::vector<std::string>{"corrupt"}));
    }
}

}  // namespace
}  // namespace quenta
