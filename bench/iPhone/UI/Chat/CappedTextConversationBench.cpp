// Opening a one-to-one conversation whose page is 20 texts at the size cap (Chinese and Latin text,
// faces, links and places, each just under ReceivedMessageCheck::kMaxTextBytes), against opening
// one of 20 short texts, in the same run, in a 320 x 568 window at 2x with the fonts the window
// draws with. An open is four steps of the main thread: the screen pushed, its page taken (read
// from the store on the global queue) into its rows, the window laid out and painted, and one
// scroll of a screen's height up, painted. The main thread lays out only the rows it shows (the
// others stand at estimated heights, their models made on the layout queue). Every round opens
// conversations that neither side has opened before, as a person does.
// BM_OpenCappedConversation reports vsShortTexts, the CPU time of its opens over the short ones'
// (goal: at most 10), and longestStepMs, the longest step of any of its opens (goal: at most 100).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "bench/iPhone/UI/Chat/ConversationBenchDesk.h"
#include "bench/ThreadCpuTime.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"

using namespace quenta;

namespace {

constexpr int kTexts = 20;
constexpr Size kScreen{320, 568};
constexpr double kScale = 2;
constexpr double kGoalRatio = 10;
constexpr double kGoalStepMs = 100;

// The signed-in user's store and a window showing a navigation controller, at the window's scale
// with the window's fonts; made once. Each open takes a conversation stored for it alone.
class Desk {
public:
    static Desk& shared() {
        static Desk desk;
        return desk;
    }

    // Stores kTexts received texts of `bytes` from a peer no open has seen, and answers the peer.
    std::string storeConversation(size_t bytes) {
        const int64_t number = nextPeer_++;
        const std::string peer = "139" + std::to_string(10'000'000 + number);
        HVUserMessageBuzManager::Messages messages;
        for (int64_t n = 0; n < kTexts; ++n) {
            auto message = receivedText(peer, number * kTexts + n, bench::conversationText(number * kTexts + n, bytes));
            message->readed = 1;
            messages.push_back(std::move(message));
        }
        HVUserMessageBuzManager().addMessages(messages);
        RunLoop::main().runPending();
        return peer;
    }

    // Opens the conversation with `peer` and closes it again; answers the CPU seconds of each step.
    std::vector<double> open(const std::string& peer) {
        HVUserMessageBuzManager::resetDialogMsgCache();  // its page is read from the store
        auto chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(HVUserMessageBuzManager().getPersonalMsgGroupByMobile(peer));
        chat->setHidesBottomBarWhenPushed(true);
        std::vector<double> steps;
        const auto step = [&](const auto& work) {
            const double start = bench::threadCpuSeconds();
            work();
            steps.push_back(bench::threadCpuSeconds() - start);
        };
        step([&] {
            navigation_->pushViewController(chat, false);
            RunLoop::main().runPending();
        });
        // The page is read on the global queue; the main thread then takes its rows.
        step([&] { RunLoop::main().runUntil([&] { return chat->chatMsgArray().size() == kTexts; }); });
        step([&] { paint(); });
        step([&] {
            auto& table = *chat->detailTableView();
            const Point offset = table.contentOffset();
            table.setContentOffset({offset.x, std::max(0.0, offset.y - table.bounds().size.height)}, false);
            paint();
        });
        if (chat->chatMsgArray().size() != kTexts) std::abort();
        navigation_->popToRootViewControllerAnimated(false);
        RunLoop::main().runPending();
        return steps;
    }

private:
    Desk() : home_("quenta-bench-capped-texts") {
        bench::signInWithTheWindowsFonts();
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        RunLoop::main().runPending();
        open(storeConversation(64));  // warms the font and picture caches, as the window's first screens did
    }

    // The window laid out and painted, as the window's repaint does.
    void paint() {
        window_->layoutIfNeeded();
        QPainter painter(&frame_);
        ViewRenderer::paintWindows(painter, kScale);
        benchmark::DoNotOptimize(frame_.constBits());
    }

    BenchHome home_;
    std::shared_ptr<UIWindow> window_ = std::make_shared<UIWindow>(Rect{{0, 0}, kScreen});
    std::shared_ptr<UINavigationController> navigation_ =
            std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    QImage frame_{static_cast<int>(kScreen.width * kScale), static_cast<int>(kScreen.height * kScale),
                  QImage::Format_ARGB32_Premultiplied};
    int64_t nextPeer_ = 0;
};

double sum(const std::vector<double>& steps) {
    double total = 0;
    for (const double step : steps) total += step;
    return total;
}

// Each iteration opens a new conversation of capped texts and a new one of short texts; the time
// reported is the capped one's.
void BM_OpenCappedConversation(benchmark::State& state) {
    auto& desk = Desk::shared();
    const size_t capped = ReceivedMessageCheck::kMaxTextBytes;
    double cappedSeconds = 0;
    double shortSeconds = 0;
    double longestStep = 0;
    for (auto _ : state) {
        const std::string cappedPeer = desk.storeConversation(capped);
        const std::string shortPeer = desk.storeConversation(64);
        const std::vector<double> steps = desk.open(cappedPeer);
        shortSeconds += sum(desk.open(shortPeer));
        cappedSeconds += sum(steps);
        longestStep = std::max(longestStep, *std::max_element(steps.begin(), steps.end()));
        state.SetIterationTime(sum(steps));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cappedOpenMs"] = cappedSeconds / iterations * 1000;
    state.counters["shortOpenMs"] = shortSeconds / iterations * 1000;
    state.counters["vsShortTexts"] = cappedSeconds / shortSeconds;
    state.counters["goal"] = kGoalRatio;
    state.counters["longestStepMs"] = longestStep * 1000;
    state.counters["goalStepMs"] = kGoalStepMs;
}
BENCHMARK(BM_OpenCappedConversation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
