// Receiving 1,000 messages while a group conversation screen is open, in 100 pushes of 10: each
// push is the screen taking the open dialog's list again after 10 messages came (their display
// models made, their rows inserted, the table scrolled to the last one, the rows come into view
// filled), against inserting the same 10 rows, measured as chat texts of the same width, into a
// plain table of text cells scrolled to its last row (goal: at most 2x; a reload of the whole
// table would grow with the conversation). Text is measured with Qt's fonts in both. BM_ReceivePushOfTen reports
// vsTableInsert and goal.
#include <benchmark/benchmark.h>

#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/SingleDialogCache.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"

using namespace quenta;

namespace {

constexpr int kPush = 10;
constexpr int kPushes = 100;
constexpr int64_t kGroupId = 7;
constexpr double kGoal = 2;
constexpr double kBubbleWidth = 200;
constexpr const char* kDialog = "Qun-7";
const char* const kTexts[] = {"好的，收到", "see you at the station at nine, the north gate",
                              "明天上午十点开会，请准时参加。Meeting at 10am tomorrow.",
                              "the report is in the shared folder; the figures for March are on page four"};

double threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

std::shared_ptr<HVModelMessage> groupMessage(int64_t n) {
    auto message = std::make_shared<HVModelMessage>();
    message->msgID = n + 1;
    message->serverID = 9'000'000'000'000 + n;
    message->messageType = 2;
    message->groupID = kGroupId;
    message->dialogId = kDialog;
    message->address = "1390000" + std::to_string(1000 + n % 3);
    message->flags = 2;
    message->state = 0;
    message->date = 1'700'000'000'000 + n * 1000;
    message->contentType = 0;
    message->msgText = kTexts[n % 4];
    return message;
}

// The signed-in user's store in a folder of its own, and a window showing the screen of a group.
struct OpenScreen {
    BenchHome home{"quenta-bench-group-receive"};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<HVUIGroupChatDetailController> screen = std::make_shared<HVUIGroupChatDetailController>();
    int64_t received = 0;

    OpenScreen() {
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVUserMessageBuzManager::resetCache();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kGroupId;
        group->converDialogID = kDialog;
        group->setConverGroupName("team");
        screen->setMsgGroup(group);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        RunLoop::main().runPending();
    }
    ~OpenScreen() {
        window->close();
        HVUserMessageBuzManager::resetCache();
        HVDatabaseManager::resetInstance();
        HVSettings::setPrivateSettingsStorage(nullptr);
    }
    // The next 10 messages in the open-dialog cache, as the store leaves them.
    void arrive() {
        std::vector<std::shared_ptr<HVModelMessage>> push;
        for (int i = 0; i < kPush; ++i) push.push_back(groupMessage(received++));
        SingleDialogCache::defaultDialogMsgCache().addMessages(push, kDialog);
    }
};

// A plain table of chat-text rows, as TableInsertBench's.
struct PlainTable {
    int rows = 0;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate = std::make_shared<UITableViewDelegate>();

    PlainTable() {
        source->numberOfRowsInSection = [this](UITableView&, int) { return rows; };
        source->cellForRowAtIndexPath = [](UITableView& t, NSIndexPath at) {
            auto cell = t.dequeueReusableCellWithIdentifier("message");
            if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "message");
            cell->textLabel()->setText(kTexts[at.row % 4]);
            return cell;
        };
        delegate->heightForRowAtIndexPath = [](UITableView&, NSIndexPath at) {
            return sizeWithFont(kTexts[at.row % 4], UIFont::systemFontOfSize(15.5),
                                {kBubbleWidth, std::numeric_limits<double>::max()})
                       .height +
                   30;
        };
        table->setDataSource(source);
        table->setTableDelegate(delegate);
        window->addSubview(table);
        table->reloadData();
    }
    void insertPush() {
        std::vector<NSIndexPath> added;
        for (int i = 0; i < kPush; ++i) added.push_back({0, rows + i});
        rows += kPush;
        table->insertRowsAtIndexPaths(added, UITableView::RowAnimation::none);
        table->scrollToRowAtIndexPath(added.back(), UITableView::ScrollPosition::bottom, false);
    }
};

// The plain table's time for one push, over a whole conversation of pushes.
double tableInsertNanoseconds() {
    static const double measured = [] {
        double total = 0;
        constexpr int kRounds = 5;
        for (int round = 0; round < kRounds; ++round) {
            PlainTable plain;
            const double start = threadNanoseconds();
            for (int push = 0; push < kPushes; ++push) plain.insertPush();
            total += threadNanoseconds() - start;
        }
        return total / (kRounds * kPushes);
    }();
    return measured;
}

void BM_ReceivePushOfTen(benchmark::State& state) {
    ensureGuiApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    tableInsertNanoseconds();
    auto open = std::make_unique<OpenScreen>();
    double spent = 0;
    int pushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (pushes == kPushes) {
            open.reset();
            open = std::make_unique<OpenScreen>();
            pushes = 0;
        }
        open->arrive();
        state.ResumeTiming();
        const double start = threadNanoseconds();
        open->screen->refreshTableView(-1);
        spent += threadNanoseconds() - start;
        ++pushes;
    }
    state.counters["rows"] = open->screen->rows().size();
    state.counters["vsTableInsert"] = spent / static_cast<double>(state.iterations()) / tableInsertNanoseconds();
    state.counters["goal"] = kGoal;
}
BENCHMARK(BM_ReceivePushOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace
