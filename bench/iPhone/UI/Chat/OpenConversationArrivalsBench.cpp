// How late another conversation's unread count comes when 20 texts at the size cap arrive, one
// push each, into the conversation that is open (whose display models the window's layout makes,
// with the fonts the window draws with), against the same 20 into a conversation that is not
// open, in the same run. Each round stores the 20 texts and then one text of a third peer from a
// thread of their own, as the push deliveries do, while this thread runs the main loop, and is
// timed until that third conversation's unread count has changed. BM_ArrivalsIntoTheOpenConversation reports openMs, notOpenMs and
// vsNotOpen, openMs over notOpenMs (goal: at most 1.5): storing and counting never wait for layout.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "bench/Core/Business/BenchSupport.h"
#include "bench/iPhone/UI/Chat/ConversationBenchDesk.h"
#include "iPhone/UI/Shared/HVChatData.h"

using namespace quenta;

namespace {

constexpr int kArrivals = 20;
constexpr double kGoalRatio = 1.5;

class Desk {
public:
    static Desk& shared() {
        static Desk desk;
        return desk;
    }

    // Seconds from the first of the 20 arrivals into `into` to the third peer's count changed.
    double arrive(bool intoTheOpenConversation) {
        const std::string open = nextPeer();
        const std::string into = intoTheOpenConversation ? open : nextPeer();
        const std::string other = nextPeer();
        HVUserMessageBuzManager().getMessageList(DialogId::personal(open));
        HVUserMessageBuzManager::Messages texts;
        for (int i = 0; i < kArrivals; ++i, ++serverId_) {
            texts.push_back(receivedText(into, serverId_, bench::conversationText(serverId_, ReceivedMessageCheck::kMaxTextBytes)));
        }
        const auto last = receivedText(other, serverId_++, "另一个对话");
        const auto start = std::chrono::steady_clock::now();
        std::atomic<bool> counted{false};
        std::thread storing([&] {
            for (const auto& text : texts) HVUserMessageBuzManager().addMessage(text, 1);
            HVUserMessageBuzManager().addMessage(last, 1);
            counted = true;
            RunLoop::main().post([] {});
        });
        // The main loop answers the pushes' questions (is their conversation shown?) meanwhile.
        RunLoop::main().runUntil([&] { return counted.load(); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        storing.join();
        if (HVUserMessageBuzManager().getPersonalMsgGroupByMobile(other)->unReadCount.value_or(0) != 1) std::abort();
        // The layout of one round does not run into the next one's.
        if (!HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::minutes(1))) std::abort();
        RunLoop::main().runPending();
        return seconds;
    }

private:
    Desk() : home_("quenta-bench-open-conversation-arrivals") {
        bench::signInWithTheWindowsFonts();
        HVChatData::makeModelsAsMessagesArrive();
        arrive(true);  // warms the fonts
    }

    std::string nextPeer() { return "139" + std::to_string(20'000'000 + nextPeer_++); }

    BenchHome home_;
    int64_t nextPeer_ = 0;
    int64_t serverId_ = 1;
};

// Each iteration times 20 arrivals into a new open conversation and 20 into a new conversation
// that is not open; the time reported is the open one's.
void BM_ArrivalsIntoTheOpenConversation(benchmark::State& state) {
    auto& desk = Desk::shared();
    double open = 0;
    double notOpen = 0;
    for (auto _ : state) {
        const double seconds = desk.arrive(true);
        notOpen += desk.arrive(false);
        open += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["openMs"] = open / iterations * 1000;
    state.counters["notOpenMs"] = notOpen / iterations * 1000;
    state.counters["vsNotOpen"] = open / notOpen;
    state.counters["goal"] = kGoalRatio;
}
BENCHMARK(BM_ArrivalsIntoTheOpenConversation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
