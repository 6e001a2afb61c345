// Long texts arriving into the open conversation are laid out on a layout queue of their own:
// neither the thread that stores and counts them nor the main thread's rebuild lays them out.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kMarker = "长文";

// The deterministic metric, counting by thread the texts holding the marker it measures.
class CountingMeasurer final : public TextMeasurer {
public:
    Size measure(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode) const override {
        count(text);
        return plain_.measure(text, font, constraint, mode);
    }
    double lineHeight(const UIFont& font) const override { return plain_.lineHeight(font); }
    Point caretPosition(std::string_view text, const UIFont& font, double width, UILineBreakMode mode,
                        size_t offset) const override {
        count(text);
        return plain_.caretPosition(text, font, width, mode, offset);
    }
    std::unique_ptr<LineCutter> lineCutter(std::string_view text, const UIFont& font, double lineWidth) const override {
        count(text);
        return plain_.lineCutter(text, font, lineWidth);
    }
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
    void count(std::string_view text) const {
        if (text.find(kMarker) == std::string_view::npos) return;
        std::lock_guard lock(mutex_);
        ++counts_[std::this_thread::get_id()];
    }
    DeterministicTextMeasurer plain_;
    mutable std::mutex mutex_;
    mutable std::map<std::thread::id, int> counts_;
};

class OpenConversationLayoutTest : public test::ConversationsFixture {};

TEST_F(OpenConversationLayoutTest, ArrivalsAreLaidOutNeitherWhereTheyAreStoredNorInTheMainThreadsRebuild) {
    receive(kPeer, "旧", 1000);
    showList();
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
    navigation->pushViewController(chat, false);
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
        for (int i = 0; i < 5; ++i) {
            auto arrival = std::make_shared<HVModelMessage>();
            arrival->messageType = 1;
            arrival->address = kPeer;
            arrival->dialogId = kPeer;
            arrival->flags = 2;
            arrival->serverID = 5000 + i;
            arrival->msgText = std::string(kMarker) + std::to_string(i) + text;
            arrival->date = 2000 + i;
            push.push_back({arrival, 1});
        }
        HVUserMessageBuzManager().addEach(push);
    }).join();
    ASSERT_TRUE(HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(10s));
    // Only now does the main loop run: its rebuild finds every model made.
    waitFor([&] { return chat->chatMsgArray().size() == 6; }, "the arrivals shown");

    EXPECT_EQ(measurer->on(storing), 0) << "laid out on the road that stores and counts";
    EXPECT_EQ(measurer->on(std::this_thread::get_id()), 0) << "laid out by the main thread's rebuild";
    EXPECT_GT(measurer->elsewhere({storing, std::this_thread::get_id()}), 0) << "laid out on the layout queue";
    for (const auto& shown : chat->chatMsgArray()) EXPECT_TRUE(shown->chatData);
}

}  // namespace
}  // namespace quenta
