// A flood of 5,000 one-to-one texts pushed back to back while the window shows the conversation
// list, against the same flood with no window (as the command line takes it), in the same run.
// The window side is the launched application frame showing its first tab over 200 conversations,
// with its badge, measured with Qt's fonts, and painted with Qt at 2x whenever the main loop is about
// to wait and something changed on screen, as the window's host paints; the pushes come from a
// thread of their own as the deliveries of the service's answers hand them. Each side is timed until
// every message is announced and the conversation's unread count holds them all. Counter
// vsCommandLine: the window's time over the command line's; goal: at most 2. Counter
// then_list_shows_ms: how long after that the list's throttled rebuild shows the conversation on top.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "Core/Business/HVPushServices.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

namespace quenta {
namespace {

constexpr int kFlood = 5000;
constexpr int kOtherConversations = 200;
constexpr const char* kMobile = "13900000001";
constexpr const char* kPeer = "13900001000";
constexpr double kScale = 2;
constexpr double kGoal = 2;

using Messages = std::vector<std::shared_ptr<HVModelMessage>>;

std::shared_ptr<HVModelMessage> received(const std::string& from, int64_t serverId, int64_t date) {
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 1;
    message->address = from;
    message->dialogId = from;
    message->serverID = serverId;
    message->date = date;
    message->flags = 2;
    message->readed = 0;
    message->state = 0;
    message->contentType = 0;
    message->msgText = "pushed text number " + std::to_string(serverId);
    return message;
}

// What the window's host does while the main loop has nothing to run: lays the screen out and
// paints what changed, then sleeps until woken.
class PaintingEventSource : public RunLoop::EventSource {
public:
    void waitForEvents(std::optional<Duration> timeout) override {
        UIWindow::layoutScreenIfNeeded();
        if (!UIWindow::takeScreenDirtyRect().size.isEmpty()) {
            QPainter painter(&frame_);
            ViewRenderer::paintWindows(painter, kScale);
            ++paints;
        }
        std::unique_lock lock(mutex_);
        const auto woken = [this] { return std::exchange(woken_, false); };
        if (timeout) {
            wake_.wait_for(lock, *timeout, woken);
        } else {
            wake_.wait(lock, woken);
        }
    }
    void wake() override {
        std::lock_guard lock(mutex_);
        woken_ = true;
        wake_.notify_one();
    }
    int paints = 0;

private:
    QImage frame_{640, 960, QImage::Format_ARGB32_Premultiplied};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
};

// The signed-in user's store with 200 conversations, and the main loop on this thread.
class SignedInUser {
public:
    SignedInUser() : home_("quenta-bench-push-flood") {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ensureGuiApplication();
        TextMeasurer::install(std::make_shared<QtTextMeasurer>());
        RunLoop::resetMain(std::make_shared<SteadyClock>());
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setSoftVersion(HVSettings::kSoftVersion);
        HVSettings::getInstance()->setLoginMobileNumber(kMobile);
        HVDatabaseManager::resetInstance();
        HVUserMessageBuzManager::resetCache();
        Messages others;
        for (int n = 0; n < kOtherConversations; ++n) {
            others.push_back(received("139" + std::to_string(20'000'000 + n), 8'000'000'000'000 + n, 1'600'000'000'000 + n));
        }
        HVUserMessageBuzManager().addMessages(others);
        RunLoop::main().runPending();
    }
    // Each flood into a conversation of its own, newer than all before.
    Messages nextFlood() {
        Messages flood;
        const std::string peer = "1390000" + std::to_string(1000 + floods_++);
        for (int n = 0; n < kFlood; ++n) {
            ++serverId_;
            flood.push_back(received(peer, serverId_, 1'700'000'000'000 + serverId_));
        }
        return flood;
    }
    // Pushes the flood from a thread of its own and runs the main loop until every message was
    // announced and the conversation counts them all.
    static bool push(const Messages& flood) {
        std::atomic<int> announced{0};
        HVNotificationCenter::addObserver(&announced, [&](const Notification&) { ++announced; },
                                          HVUserMessageBuzManager::kCurrentMessage);
        std::thread deliveries([&flood] {
            HVPushServices services;
            for (const auto& message : flood) services.addMessage(message, 0);
        });
        const auto total = static_cast<int64_t>(flood.size());
        const std::string peer = *flood.front()->address;
        RunLoop& loop = RunLoop::main();
        const bool done = loop.runUntil(
                [&] {
                    return announced == total &&
                           HVUserMessageBuzManager().getPersonalMsgGroupByMobile(peer)->unReadCount == total;
                },
                loop.clock().now() + std::chrono::minutes(5));
        deliveries.join();
        HVNotificationCenter::removeObserver(&announced);
        return done;
    }

private:
    BenchHome home_;
    int floods_ = 0;
    int64_t serverId_ = 9'000'000'000'000;
};

// The application launched, its main window showing the conversation list tab.
class ShownWindow {
public:
    ShownWindow() {
        UIApplication::sharedApplication().setDelegate(delegate_);
        UIApplication::sharedApplication().launch();
        delegate_->showMainWindow();
        delegate_->appTabController()->setSelectedIndex(0);
        RunLoop::main().setEventSource(painter_);
        RunLoop::main().runPending();
    }
    ~ShownWindow() {
        RunLoop::main().setEventSource(nullptr);
        UIApplication::sharedApplication().setDelegate(nullptr);
    }
    // The list's first row is the flooded conversation with its unread count.
    bool showsFlood(const std::string& peer) const {
        const auto list = std::dynamic_pointer_cast<GroupListViewController>(delegate_->nvGroup()->viewControllers().front());
        const auto& rows = list->groupMuArray();
        return !rows.empty() && rows.front()->personal() && rows.front()->personal()->currMobile == peer;
    }
    int paints() const { return painter_->paints; }
    std::optional<std::string> badge() const { return delegate_->nvGroup()->tabBarItem()->badgeValue(); }

private:
    std::shared_ptr<HalvoAppDelegate_iPhone> delegate_ = std::make_shared<HalvoAppDelegate_iPhone>();
    std::shared_ptr<PaintingEventSource> painter_ = std::make_shared<PaintingEventSource>();
};

void BM_FloodWhileTheListShows(benchmark::State& state) {
    SignedInUser user;
    // The command line first: once the window is up its screens observe every later flood.
    double commandLine = 0;
    constexpr int kCommandLineRounds = 3;
    for (int round = 0; round < kCommandLineRounds; ++round) {
        const auto flood = user.nextFlood();
        commandLine += secondsOf([&] { return SignedInUser::push(flood); }, state);
    }
    commandLine /= kCommandLineRounds;
    ShownWindow window;
    double shown = 0;
    double listDelay = 0;
    for (auto _ : state) {
        const auto flood = user.nextFlood();
        const std::string peer = *flood.front()->address;
        const double seconds = secondsOf([&] { return SignedInUser::push(flood); }, state);
        shown += seconds;
        state.SetIterationTime(seconds);
        // The list rebuilds at most every 0.3 s, the last time 0.4 s after the last change.
        listDelay += secondsOf(
                [&] {
                    RunLoop& loop = RunLoop::main();
                    return loop.runUntil([&] { return window.showsFlood(peer); }, loop.clock().now() + std::chrono::seconds(5));
                },
                state);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["window_ms"] = shown / iterations * 1000;
    state.counters["then_list_shows_ms"] = listDelay / iterations * 1000;
    state.counters["command_line_ms"] = commandLine * 1000;
    state.counters["vsCommandLine"] = shown / iterations / commandLine;
    state.counters["goal_at_most"] = kGoal;
    state.counters["paints"] = static_cast<double>(window.paints()) / iterations;
}
BENCHMARK(BM_FloodWhileTheListShows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace quenta
