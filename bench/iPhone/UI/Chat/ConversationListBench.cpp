// The conversation list of 2,000 one-to-one conversations (and the system entry) in a 320 x 480
// window, with the deterministic text metric.
// - BM_RebuildRows: the rows rebuilt as after a change notification (the conversations read from
//   the business services, sorted, the table reloaded and its visible rows laid out), against
//   sorting the same rows alone, in the order the rebuild reads them, in the same run
//   (BM_SortRows). Counter vsSort; goal: at most 2. BM_SortSortedRows sorts rows already in order,
//   for comparison.
// - BM_OpenTab: the tab appearing until its first frame is drawn (its rebuild, the layout of the
//   visible rows and the window painted with Qt at 2x, as the window paints it). Counter
//   firstFrameMs, the CPU milliseconds of all that; goal: within one frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "bench/ThreadCpuTime.h"
#include "iPhone/UI/Chat/GroupListViewController.h"

using namespace quenta;

namespace {

constexpr int kConversations = 2000;
constexpr Size kScreen{320, 480};
constexpr double kScale = 2;


// The signed-in user's store with one received message from each of kConversations peers, and the
// list shown in a window; made once.
class ShownList {
public:
    static ShownList& shared() {
        static ShownList shown;
        return shown;
    }
    GroupListViewController& list() { return *list_; }
    // The list's rows, in the order the rebuild reads their records, or newest first.
    HVMessageListAdapter::Rows rowsAsRead() const {
        std::unordered_map<const void*, std::shared_ptr<HVMessageListAdapter>> byRecord;
        for (const auto& row : list_->groupMuArray()) {
            const void* record = row->personal() ? static_cast<const void*>(row->personal().get())
                                                 : static_cast<const void*>(row->group().get());
            byRecord[record] = row;
        }
        HVMessageListAdapter::Rows rows;
        for (const auto& personal : *HVUserMessageBuzManager().getPersonalMsgGroupList()) rows.push_back(byRecord.at(personal.get()));
        for (const auto& group : *HVMessageGroupBuzManager().findAllMsgGroups()) rows.push_back(byRecord.at(group.get()));
        rows.push_back(byRecord.at(nullptr));  // the system entry
        return rows;
    }
    HVMessageListAdapter::Rows rowsNewestFirst() const { return list_->groupMuArray(); }

private:
    ShownList() : home_("quenta-bench-conversation-list") {
        RunLoop::resetMain(std::make_shared<SteadyClock>());
        TextMeasurer::install(std::make_shared<DeterministicTextMeasurer>());
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVUserMessageBuzManager::resetCache();
        HVMessageGroupBuzManager::resetCache();
        HVUserMessageBuzManager::Messages messages;
        for (int n = 0; n < kConversations; ++n) {
            auto message = std::make_shared<HVModelMessage>();
            message->messageType = 1;
            message->address = "139" + std::to_string(10'000'000 + n);
            message->flags = 2;
            message->readed = 0;
            message->serverID = 9'000'000'000'000 + n;
            // Times out of order, as conversations come.
            message->date = 1'700'000'000'000 + (n * 7919) % kConversations * 1000;
            message->msgText = "第" + std::to_string(n) + "条消息";
            messages.push_back(message);
        }
        HVUserMessageBuzManager().addMessages(messages);
        RunLoop::main().runPending();
        navigation_ = std::make_shared<UINavigationController>(list_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        RunLoop::main().runPending();
    }
    BenchHome home_;
    std::shared_ptr<GroupListViewController> list_ = std::make_shared<GroupListViewController>();
    std::shared_ptr<UINavigationController> navigation_;
    std::shared_ptr<UIWindow> window_ = std::make_shared<UIWindow>();
};

void sortRows(const HVMessageListAdapter::Rows& rows) {
    auto copy = rows;
    HVMessageListAdapter::sortNewestFirst(copy);
    benchmark::DoNotOptimize(copy.data());
}

// The tab appears and its first frame is painted into `frame`.
void openTabAndDraw(GroupListViewController& list, QImage& frame) {
    list.viewWillAppear(false);
    list.refreshMsgGroupListDataInner();  // the throttle lets the tab's rebuild through at once
    list.tableView()->layoutIfNeeded();
    QPainter painter(&frame);
    ViewRenderer::paintWindows(painter, kScale);
    benchmark::DoNotOptimize(frame.constBits());
}

// CPU seconds per call of `work`, over enough calls to be steady; measured once.
template <typename Work>
double secondsPerCall(Work work) {
    constexpr int kRounds = 20;
    work();
    const double start = bench::threadCpuSeconds();
    for (int round = 0; round < kRounds; ++round) work();
    return (bench::threadCpuSeconds() - start) / kRounds;
}

void BM_SortRows(benchmark::State& state) {
    const auto rows = ShownList::shared().rowsAsRead();
    for (auto _ : state) sortRows(rows);
}
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond);

void BM_SortSortedRows(benchmark::State& state) {
    const auto rows = ShownList::shared().rowsNewestFirst();
    for (auto _ : state) sortRows(rows);
}
BENCHMARK(BM_SortSortedRows)->Unit(benchmark::kMillisecond);

void BM_RebuildRows(benchmark::State& state) {
    auto& list = ShownList::shared().list();
    const auto rows = ShownList::shared().rowsAsRead();
    const double sort = secondsPerCall([&] { sortRows(rows); });
    const double start = bench::threadCpuSeconds();
    for (auto _ : state) {
        list.refreshMsgGroupListDataInner();
        list.tableView()->layoutIfNeeded();
    }
    const double spent = bench::threadCpuSeconds() - start;
    if (state.iterations() > 0) state.counters["vsSort"] = spent / static_cast<double>(state.iterations()) / sort;
    state.counters["goal"] = 2;
}
BENCHMARK(BM_RebuildRows)->Unit(benchmark::kMillisecond);

void BM_OpenTab(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureGuiApplication();
    auto& list = ShownList::shared().list();
    QImage frame(static_cast<int>(kScreen.width * kScale), static_cast<int>(kScreen.height * kScale),
                 QImage::Format_ARGB32_Premultiplied);
    openTabAndDraw(list, frame);  // warms the font and picture caches, as the window's first paint did
    const double start = bench::threadCpuSeconds();
    for (auto _ : state) openTabAndDraw(list, frame);
    const double spent = bench::threadCpuSeconds() - start;
    if (state.iterations() > 0) state.counters["firstFrameMs"] = spent / static_cast<double>(state.iterations()) * 1000;
    state.counters["goalMs"] = 16.7;
}
BENCHMARK(BM_OpenTab)->Unit(benchmark::kMillisecond);

}  // namespace
