// Long texts arriving into the open conversation, one-to-one or of a group, are laid out on a layout
// queue of their own: neither the thread that stores and counts them nor the main thread's rebuild
// of either conversation screen lays them out.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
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

// The two conversation screens, each open on the conversation its arrivals come into.
struct Screen {
    const char* name;
    std::optional<int64_t> groupId;  // none: the one-to-one conversation with kPeer
    friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }
};

class OpenConversationLayoutTest : public test::ConversationsFixture, public testing::WithParamInterface<Screen> {
protected:
    // Opens the screen on its conversation, which holds one message; the messages it shows.
    std::function<std::vector<std::shared_ptr<HVModelMessage>>()> openWithOneMessage() {
        const Screen& screen = GetParam();
        if (screen.groupId) {
            storeGroup(*screen.groupId, "项目组", 0, 1000);
            showList();
            auto group = std::make_shared<HVUIGroupChatDetailController>();
            group->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(*screen.groupId));
            navigation->pushViewController(group, false);
            return [group] {
                std::vector<std::shared_ptr<HVModelMessage>> shown;
                for (int row = 0; row < group->rows().size(); ++row) shown.push_back(group->rows().at(row).message);
                return shown;
            };
        }
        receive(kPeer, "旧", 1000);
        showList();
        auto chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
        navigation->pushViewController(chat, false);
        return [chat] { return chat->chatMsgArray(); };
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
    const auto shown = openWithOneMessage();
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

INSTANTIATE_TEST_SUITE_P(OneToOneAndGroup, OpenConversationLayoutTest,
                         testing::Values(Screen{"OneToOne", std::nullopt}, Screen{"Group", 5}),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quenta
