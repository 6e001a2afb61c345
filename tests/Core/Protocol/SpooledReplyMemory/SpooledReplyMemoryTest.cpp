/*
 * Counts the heap the program uses by replacing its global allocation functions, then bounds what
 * reading a large message synchronisation reply costs. The test builds a compressed frame, hands
 * it in chunks to a PackageDecoder, and has ProtocolSyncUserMessage parse the spooled frame that
 * its listener received, one command at a time. The counters are shared by the whole program, so a
 * case measures from a baseline read just before decoding starts.
 */
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Network/PackageDecoder.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/SpooledFrame.h"
#include "Core/Protocol/ProtocolSyncUserMessage.h"
#include "Platform/Foundation/Base64.h"
#include "tools/local-service/ServiceCodec.h"

// The heap in use and its peak, counted by the allocation functions of this program (which take
// their blocks from malloc: the compiler's warning about freeing them does not apply).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Sizes are what malloc_usable_size reports, not what was asked for, so a release takes off the
// number its allocation added without a size being stored beside the block.
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

void* counted(void* block) {
    if (!block) throw std::bad_alloc();
    const size_t now = heapInUse += malloc_usable_size(block);
    size_t peak = heapPeak.load();
    // A failed exchange reloads `peak`, so the loop ends once this value is stored or another
    // thread has stored one at least as large.
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}
void uncounted(void* block) {
    if (!block) return;
    // The size has to be read before the block is freed.
    heapInUse -= malloc_usable_size(block);
    std::free(block);
}
}  // namespace

// A request for zero bytes asks for one, as malloc(0) may return null and counted() would turn
// that into bad_alloc.
void* operator new(size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](size_t size) { return counted(std::malloc(size ? size : 1)); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, size_t) noexcept { uncounted(block); }
void operator delete[](void* block, size_t) noexcept { uncounted(block); }

namespace quenta::test {
namespace {

constexpr size_t MiB = 1024 * 1024;

// The fixed seed makes runs repeatable, and random letters compress poorly, so the frame stays
// large.
std::string letters(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, ' ');
    for (char& c : text) c = static_cast<char>('a' + random() % 26);
    return text;
}

// The frame of a catch-up reply holding the texts, as the service writes it (gzip-compressed).
Bytes replyFrame(const std::vector<std::string>& texts) {
    // Texts travel as Base64: 250,000 bytes become 333,336 characters on the wire.
    nlohmann::json commands = nlohmann::json::array();
    int64_t id = 1;
    for (const auto& text : texts) {
        commands.push_back({{"action", 0},
                            {"userMessage",
                             {{"id", id},
                              {"messageType", 1},
                              {"dialogId", "13900000002"},
                              {"sendTime", 1000 + id},
                              {"message", Base64::encode(std::string_view(text))}}}});
        ++id;
    }
    service::ServicePacket packet;
    packet.msgAction = service::kActionReply;
    packet.seq = 7;
    packet.command = ProtocolSyncUserMessage::kCode;
    packet.body = {{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", 5000}, {"synchUserMessageCmds", commands}};
    return service::ServiceCodec::encode(packet);
}

// Agrees to spool whatever frame it is asked about, and holds the message so that its spooled
// frame can be parsed once the last chunk is in.
class SpoolingListener : public PackageDecoderListener {
public:
    void onMessage(const std::shared_ptr<ProtocolBase>& packet) override { received = packet; }
    void onHeartBeat() override {}
    void onReceivePart(float, uint16_t) override {}
    void onOversizedFrame(const SkippedFrame&) override { skipped = true; }
    bool acceptsSpooledFrame(const SkippedFrame&) override { return true; }
    std::shared_ptr<ProtocolBase> received;
    bool skipped = false;
};

// A catch-up reply over the body bound is read, from the socket's chunks to its commands, in the
// memory of the texts it keeps and a few MiB more: never the frame, the inflated body or a text
// over the cap whole.
TEST(SpooledReplyMemoryTest, ReadingAReplyOverTheBoundTakesTheTextsKeptAndAFewMiBMore) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        size_t keptTextBytes;
        size_t oversized;  // commands read with a string left out
    };
    std::vector<Case> cases;
    {
        Case seventy{"70 texts of 250,000 bytes", {}, 0, 0};
        for (unsigned i = 0; i < 70; ++i) seventy.texts.push_back(letters(250'000, i));
        seventy.texts.push_back("short");
        // 17,500,005 bytes: the 70 texts and the five letters of "short".
        seventy.keptTextBytes = 70 * 250'000 + 5;
        cases.push_back(std::move(seventy));
        // These texts are over the cap, so their commands arrive without them and only "short" is
        // kept; a single one held whole would use up the 4 MiB allowance.
        Case big{"five texts of 4 MiB", {}, 5, 5};
        for (unsigned i = 0; i < 5; ++i) big.texts.push_back(letters(4 * MiB, 100 + i));
        big.texts.push_back("short");
        cases.push_back(std::move(big));
    }
    for (auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Bytes frame = replyFrame(testCase.texts);
        const size_t commands = testCase.texts.size();
        // The source texts are freed before the baseline is read. The frame stays alive and is
        // part of the baseline, so the peak measured does not include it.
        testCase.texts = {};
        const size_t baseline = heapInUse.load();
        // Without this restart the peak would still be the one reached while building the frame.
        heapPeak = baseline;
        {
            SpoolingListener listener;
            PackageDecoder decoder(listener);
            constexpr size_t kChunk = 64 * 1024;
            for (size_t at = 0; at < frame.size(); at += kChunk) {
                decoder.onReceiveData(ByteView(frame).subspan(at, std::min(kChunk, frame.size() - at)));
            }
            ASSERT_TRUE(listener.received);
            ASSERT_TRUE(listener.received->spooledFrame());
            ProtocolSyncUserMessage reply;
            // The texts are kept as they are read, as the store keeps them.
            std::vector<std::string> kept;
            size_t oversized = 0;
            ASSERT_EQ(reply.parseSpooledReply(*listener.received->spooledFrame(), ReceivedMessageCheck::kMaxWireStringLength,
                                              [](uint64_t) { return false; },
                                              [&](const HVPTModelSyncUserMsgCmd& command) {
                                                  kept.push_back(command.userMsg->msgText.value_or(""));
                                                  oversized += command.oversizedString;
                                              }),
                      ProtocolSyncUserMessage::SpooledReading::read);
            ASSERT_EQ(kept.size(), commands);
            EXPECT_EQ(reply.serverSyncTime(), 5000);
            EXPECT_EQ(kept.back(), "short");
            EXPECT_EQ(oversized, testCase.oversized);
        }
        const size_t peak = heapPeak.load() - baseline;
        // The limits come to 21,694,309 bytes for the first case and 4,194,309 for the second.
        EXPECT_LE(peak, testCase.keptTextBytes + 4 * MiB) << "peak " << peak << " bytes";
    }
}

}  // namespace
}  // namespace quenta::test
