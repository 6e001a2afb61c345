/*
 * Checks small networking helpers on their own, without a connection: the shared sequence counter,
 * the resend times for uploads, and the records that hold a request's handlers.
 */
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Network/CallBack.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Sequencer.h"

namespace quenta {
namespace {

TEST(SequencerTest, WrapsAfter65535AndNeverRepeatsUnderContention) {
    // The counter is shared by the process, so it is reset here to start at 0 and again at the end
    // for later tests.
    Sequencer::resetInstance();
    Sequencer& sequencer = Sequencer::getInstance();
    // These calls use up 0 to 65534, so the next two show the last 16-bit value and the wrap.
    for (int i = 0; i < 65535; ++i) sequencer.getSeq();
    EXPECT_EQ(sequencer.getSeq(), 65535);
    EXPECT_EQ(sequencer.getSeq(), 0);

    // Four threads draw 16384 numbers each, 65536 in all, which is one full cycle. Wherever
    // counting starts, each slot must end at exactly 1.
    std::vector<int> seen(65536);
    std::vector<std::thread> threads;
    std::mutex mutex;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 16384; ++i) {
                const uint16_t seq = sequencer.getSeq();
                std::lock_guard lock(mutex);
                ++seen[seq];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 65536);
    Sequencer::resetInstance();
}

// The cases fit 120 for each whole 204800 in the argument: 409599 holds one, 409600 two and
// 1024000 five.
TEST(ResendTableTest, UploadTimeGrowsWithTheRequest) {
    EXPECT_EQ(ResendTables::upload(409599), (ResendTable{120, -1, -1}));
    EXPECT_EQ(ResendTables::upload(409600), (ResendTable{240, -1, -1}));
    EXPECT_EQ(ResendTables::upload(1024000), (ResendTable{600, -1, -1}));
}

TEST(CallbackRecordsTest, HandlersGetTheArgumentAndCancelSilencesThem) {
    auto target = std::make_shared<int>(1);
    std::vector<std::string> calls;
    CallBack callBack(
        target, [&](const std::any& value, const std::any& arg) {
            calls.push_back("error " + std::any_cast<std::string>(value) + " " + std::any_cast<std::string>(arg));
        },
        [&](const std::any&, const std::any&) { calls.push_back("response"); }, std::string("ctx"));
    callBack.onError(std::string("timeout"));
    callBack.onResponse(1);
    callBack.cancel();
    callBack.onResponse(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"error timeout ctx", "response"}));
    EXPECT_EQ(target.use_count(), 1);  // the target is released by cancel

    // Null handlers are allowed: an error or a part then goes unheard instead of calling an empty
    // function.
    MessageManagerDelegate withoutHandlers(target, nullptr, nullptr, std::any());
    withoutHandlers.onError(Error{"socket", 0, "timeout"});
    withoutHandlers.onPart(50);
    EXPECT_FALSE(withoutHandlers.hasPartHandler());
}

}  // namespace
}  // namespace quenta
