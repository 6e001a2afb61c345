// Long texts arriving into the open conversation, one-to-one or of a group, are laid out on a layout
// queue of their own: neither the thread that stores and counts them nor the main thread's rebuild
// of either conversation screen lays them out; a catch-up of them costs the main thread the layout
// of what fills its screen, not of all it brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kMarker = "长文";

// The deterministic metric, telling note() of every text it lays out, on the thread laying it out.
class NotingMeasurer : public TextMeasurer {
public:
    Size measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const override {
        note(text);
        return plain_.measure(text, font, constraint, mode);
    }
    double lineHeight(const UIFont& font) const override { return plain_.lineHeight(font); }
    Point caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                        size_t offset) const override {
        note(text);
        return plain_.caretPosition(text, font, width, mode, offset);
    }
    std::unique_ptr<LineCutter> lineCutter(std::string_view text, const UIFont& font, double lineWidth) const override {
        note(text);
        return plain_.lineCutter(text, font, lineWidth);
    }

private:
    virtual void note(std::string_view text) const = 0;
    DeterministicTextMeasurer plain_;
};

// Counts by thread the texts holding the marker it measures.
class CountingMeasurer final : public NotingMeasurer {
public:
    int on(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [where, times] : counts_)
            if (where == thread) total += times;
        return total;
    }
    int elsewhere(std::initializer_list<std::thread::id> threads) const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [where, times] : counts_)
            if (std::find(threads.begin(), threads.end(), where) == threads.end()) total += times;
        return total;
    }

private:
    void note(std::string_view text) const override {
        if (text.find(kMarker) == std::string_view::npos) return;
        std::lock_guard lock(mutex_);
        ++counts_[std::this_thread::get_id()];
    }
    mutable std::mutex mutex_;
    mutable std::map<std::thread::id, int> counts_;
};

// Notes by thread which numbered texts (kMarker, then the number and a space) it lays out; off the
// main thread it holds every call until open() (the layout queue falls behind a catch-up).
class GatedMeasurer final : public NotingMeasurer {
public:
    GatedMeasurer() : opened_(gate_.get_future().share()) {}
    ~GatedMeasurer() override { open(); }
    void open() {
        std::call_once(opening_, [this] { gate_.set_value(); });
    }
    std::set<int> onMainThread() const {
        std::lock_guard lock(mutex_);
        return onMain_;
    }
    std::set<int> elsewhere() const {
        std::lock_guard lock(mutex_);
        return elsewhere_;
    }

private:
    void note(std::string_view text) const override {
        if (!text.starts_with(kMarker)) return;
        const int number = std::atoi(std::string(text.substr(kMarker.size(), 8)).c_str());
        const bool main = RunLoop::main().isLoopThread();
        if (!main) opened_.wait();
        std::lock_guard lock(mutex_);
        (main ? onMain_ : elsewhere_).insert(number);
    }
    std::promise<void> gate_;
    std::shared_future<void> opened_;
    std::once_flag opening_;
    mutable std::mutex mutex_;
    mutable std::set<int> onMain_, elsewhere_;
};

// The two conversation screens, each open on the conversation its arrivals come into.
struct Screen {
    const char* name;
    std::optional<int64_t> groupId;  // none: the one-to-one conversation with kPeer
    friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }
};

class OpenConversationLayoutTest : public test::ConversationsFixture, public testing::WithParamInterface<Screen> {
protected:
    struct Shown {
        // The messages the screen lists, one row each.
        std::function<std::vector<std::shared_ptr<HVModelMessage>>()> messages;
        std::shared_ptr<UITableView> table;
        // The texts of the messages listed.
        std::vector<std::string> texts() const {
            std::vector<std::string> texts;
            for (const auto& message : messages()) texts.push_back(message->msgText.value_or(""));
            return texts;
        }
    };
    // Opens the screen on its conversation, which holds one message.
    Shown openWithOneMessage() {
        const Screen& screen = GetParam();
        if (screen.groupId) {
            storeGroup(*screen.groupId, "项目组", 0, 1000);
            showList();
            auto group = std::make_shared<HVUIGroupChatDetailController>();
            group->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(*screen.groupId));
            navigation->pushViewController(group, false);
            return {[group] {
                        std::vector<std::shared_ptr<HVModelMessage>> shown;
                        for (int row = 0; row < group->rows().size(); ++row) shown.push_back(group->rows().at(row).message);
                        return shown;
                    },
                    group->detailTableView()};
        }
        receive(kPeer, "旧", 1000);
        showList();
        auto chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
        navigation->pushViewController(chat, false);
        return {[chat] { return chat->chatMsgArray(); }, chat->detailTableView()};
    }
    // A long text of kPeer into the screen's conversation.
    static HVUserMessageBuzManager::Arrival arrival(int index, const std::string& text) {
        const Screen& screen = GetParam();
        auto message = std::make_shared<HVModelMessage>();
        message->address = kPeer;
        if (screen.groupId) {
            message->messageType = 2;
            message->groupID = *screen.groupId;
            message->dialogId = "Qun-" + std::to_string(*screen.groupId);
        } else {
            message->messageType = 1;
            message->dialogId = kPeer;
        }
        message->flags = 2;
        message->serverID = 5000 + index;
        message->msgText = std::string(kMarker) + std::to_string(index) + text;
        message->date = 2000 + index;
        return {message, 1};
    }
};

TEST_P(OpenConversationLayoutTest, ArrivalsAreLaidOutNeitherWhereTheyAreStoredNorInTheMainThreadsRebuild) {
    // The maker outlives a screen: only this test's screen may set it.
    HVUserMessageBuzManager::defaultDialogMsgCache().setModelMaker({});
    const auto shown = openWithOneMessage().messages;
    settleBackgroundWork();
    const auto measurer = std::make_shared<CountingMeasurer>();
    TextMeasurer::install(measurer);

    std::thread::id storing;
    std::thread([&] {
        storing = std::this_thread::get_id();
        std::string text;
        for (int i = 0; i < 200; ++i) text += "一段很长的文字";
        // One push of five: the push's one question to the main loop, which does not turn until
        // the models are made, waits out its time once.
        std::vector<HVUserMessageBuzManager::Arrival> push;
        for (int i = 0; i < 5; ++i) push.push_back(arrival(i, text));
        HVUserMessageBuzManager().addEach(push);
    }).join();
    ASSERT_TRUE(HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(10s));
    // Only now does the main loop run: its rebuild finds every model made.
    waitFor([&] { return shown().size() == 6; }, "the arrivals shown");

    EXPECT_EQ(measurer->on(storing), 0) << "laid out on the road that stores and counts";
    EXPECT_EQ(measurer->on(std::this_thread::get_id()), 0) << "laid out by the main thread's rebuild";
    EXPECT_GT(measurer->elsewhere({storing, std::this_thread::get_id()}), 0) << "laid out on the layout queue";
    for (const auto& message : shown()) EXPECT_TRUE(message->chatData);
}

// A catch-up of texts at the cap into the open conversation while the layout queue is held: every
// rebuild lists every message stored so far, in order (rows out of view stand at estimated
// heights); a person who scrolled up after the last transaction stays on the row in view while the
// layout queue finishes and its models fill the rows.
TEST_P(OpenConversationLayoutTest, ACatchUpListsEveryMessageAtEveryRebuildAndItsModelsMoveNothingInView) {
    const Shown shown = openWithOneMessage();
    settleBackgroundWork();
    const auto measurer = std::make_shared<GatedMeasurer>();
    TextMeasurer::install(measurer);
    const std::shared_ptr<void> openAtTheEnd(nullptr, [&](void*) { measurer->open(); });

    std::string filler;
    while (filler.size() + 64 < ReceivedMessageCheck::kMaxTextBytes) filler += "一段很长的文字，";
    std::vector<std::string> stored = shown.texts();
    ASSERT_EQ(stored.size(), 1u);
    int number = 0;
    for (const int count : {7, 6}) {
        HVUserMessageBuzManager::Messages texts;
        for (int i = 0; i < count; ++i, ++number) texts.push_back(arrival(number, " " + filler).message);
        const std::vector<std::string> before = stored;
        for (const auto& text : texts) stored.push_back(*text->msgText);
        std::atomic<bool> done = false;
        std::thread catchUp([&] {
            EXPECT_TRUE(HVUserMessageBuzManager().addMessages(texts));
            done = true;
        });
        // The main loop answers the store's questions and rebuilds the screen meanwhile.
        const bool ended = loop().runUntil([&] {
            const auto now = shown.texts();
            EXPECT_TRUE(now == before || now == stored) << "a rebuild listed " << now.size() << " of " << stored.size();
            return done.load();
        });
        if (!ended) measurer->open();
        catchUp.join();
        ASSERT_TRUE(ended) << "the catch-up's transaction never ended: is a layout waiting at the gate on its thread?";
        loop().runPending();
        ASSERT_EQ(shown.texts(), stored);
    }

    // The person scrolls up a screen and a half and looks at the row at the top of the view.
    UITableView& table = *shown.table;
    const double height = table.bounds().size.height;
    table.setContentOffset({0, std::max(0.0, table.contentOffset().y - 1.5 * height)}, false);
    // The group screen's messages are rows of one section, the one-to-one screen's sections of one row.
    const bool rows = GetParam().groupId.has_value();
    const auto looked = table.indexPathForRowAtPoint({0, table.contentOffset().y + height / 4});
    ASSERT_TRUE(looked);
    const auto message = shown.messages().at(static_cast<size_t>(rows ? looked->row : looked->section));
    const auto placeOnScreen = [&] {
        const auto messages = shown.messages();
        const int at = static_cast<int>(std::find(messages.begin(), messages.end(), message) - messages.begin());
        return table.rectForRowAtIndexPath(rows ? NSIndexPath{0, at} : NSIndexPath{at, 0}).minY() - table.contentOffset().y;
    };
    const double place = placeOnScreen();

    measurer->open();
    ASSERT_TRUE(HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::seconds(60)));
    waitFor(
        [&] {
            const auto messages = shown.messages();
            return std::all_of(messages.begin(), messages.end(), [](const auto& each) { return each->chatData != nullptr; });
        },
        "every row filled with its model");
    EXPECT_EQ(shown.texts(), stored);
    EXPECT_EQ(placeOnScreen(), place) << "the row in view moved when the models came";
    EXPECT_GT(measurer->elsewhere().size(), 0u) << "the layout queue laid out nothing";
}

INSTANTIATE_TEST_SUITE_P(OneToOneAndGroup, OpenConversationLayoutTest,
                         testing::Values(Screen{"OneToOne", std::nullopt}, Screen{"Group", 5}),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

class OpenConversationCatchUpTest : public test::ConversationsFixture {};

TEST_F(OpenConversationCatchUpTest, ACatchUpOfTextsAtTheCapCostsTheMainThreadOneScreenOfLayoutAndShowsThemAllInOrder) {
    receive(kPeer, "旧", 1000);
    signIn();
    showList();
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
    navigation->pushViewController(chat, false);
    settleBackgroundWork();
    const auto measurer = std::make_shared<GatedMeasurer>();
    TextMeasurer::install(measurer);
    const std::shared_ptr<void> openAtTheEnd(nullptr, [&](void*) { measurer->open(); });

    // Two transactions of six texts at the cap, stored while the layout queue is held at its first.
    constexpr int kPerTransaction = 6;
    std::string filler;
    while (filler.size() + 64 < ReceivedMessageCheck::kMaxTextBytes) filler += "一段很长的文字，";
    std::vector<std::string> expected{"旧"};
    std::atomic<bool> stored = false;
    std::thread catchUp([&] {
        for (int transaction = 0; transaction < 2; ++transaction) {
            HVUserMessageBuzManager::Messages texts;
            for (int i = 0; i < kPerTransaction; ++i) {
                const int number = transaction * kPerTransaction + i;
                auto text = std::make_shared<HVModelMessage>();
                text->messageType = 1;
                text->address = kPeer;
                text->dialogId = kPeer;
                text->flags = 2;
                text->serverID = 5000 + number;
                text->msgText = std::string(kMarker) + std::to_string(number) + " " + filler;
                text->date = 2000 + number;
                texts.push_back(text);
            }
            EXPECT_TRUE(HVUserMessageBuzManager().addMessages(texts));
        }
        stored = true;
    });
    for (int number = 0; number < 2 * kPerTransaction; ++number)
        expected.push_back(std::string(kMarker) + std::to_string(number) + " " + filler);
    // The main loop answers the store's questions and rebuilds the screen after each transaction.
    const bool ended = loop().runUntil([&] { return stored.load(); });
    if (!ended) measurer->open();
    catchUp.join();
    ASSERT_TRUE(ended) << "the catch-up never ended: is a layout waiting at the gate on its thread?";
    settleBackgroundWork();
    const auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (const auto& shown : chat->chatMsgArray()) texts.push_back(shown->msgText.value_or(""));
        return texts;
    };
    EXPECT_EQ(shownTexts().back(), expected.back()) << "the newest text is on screen at once";
    chat->sendOutgoing({.text = "我的"}, {});
    ASSERT_TRUE(chat->chatMsgArray().back()->chatData);
    EXPECT_EQ(chat->chatMsgArray().back()->msgText, "我的");
    EXPECT_EQ(chat->chatMsgArray().back()->chatData->sendState, SendState::sending) << "the own bubble shows at once";
    EXPECT_LE(measurer->onMainThread().size(), 2u) << "the main thread laid out more than each transaction's newest";

    measurer->open();
    ASSERT_TRUE(HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::seconds(60)));
    expected.push_back("我的");
    EXPECT_EQ(shownTexts(), expected) << "every text shown in order";
    const auto filled = [&] {
        const auto& shown = chat->chatMsgArray();
        return std::all_of(shown.begin(), shown.end(), [](const auto& message) { return message->chatData != nullptr; });
    };
    waitFor(filled, "every row filled with its model");
    EXPECT_LE(measurer->onMainThread().size(), 2u) << ::testing::PrintToString(measurer->onMainThread());
    EXPECT_GE(measurer->elsewhere().size(), 2u * kPerTransaction - 2) << "the others laid out on the layout queue";
}

}  // namespace
}  // namespace quenta
