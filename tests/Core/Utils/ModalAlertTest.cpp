/*
 * Exercises alerts that block their caller, using a single thread. A question runs the main loop
 * until a button is pressed, so the test must queue the answer on that loop before it asks; the
 * queued task then runs inside the question, finds the topmost alert and presses. Time moves only
 * when a task advances the manual clock. Block-based alerts return at once instead and report
 * through a handler, so there the test presses after showing.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIDevice.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// What the person saw on the alert they answered.
struct Seen {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

// Visible alerts and the device orientation are shared by the whole process, so both are reset
// before and after each test. Otherwise a leftover alert could be taken for the one being
// answered.
class ModalAlertTest : public test::ManualClockTest {
protected:
    void SetUp() override {
        UIAlertView::dismissAll();
        UIDevice::currentDevice().setOrientation(UIDevice::Orientation::portrait);
    }
    void TearDown() override {
        UIAlertView::dismissAll();
        UIDevice::currentDevice().setOrientation(UIDevice::Orientation::portrait);
    }

    // Queues a person's answer on the main loop: the top alert gets `text` typed into its field
    // (when given) and button `index` pressed.
    void answer(int32_t index, std::optional<std::string> text = std::nullopt) {
        // Copies the index and text into the task, because it runs after this call has returned.
        loop().post([this, index, text] { press(index, text); });
    }

    void press(int32_t index, const std::optional<std::string>& text = std::nullopt) {
        // The last visible alert is the topmost one, so with nested questions the inner one is
        // answered.
        const auto alerts = UIAlertView::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        const auto& alert = alerts.back();
        // Recorded before the press, since pressing dismisses the alert and lets the blocked
        // question return.
        seen = {alert->title(), alert->message(), alert->buttonTitles()};
        // Without a text the field is left alone, so an initial text survives; an empty string, by
        // contrast, clears it.
        if (text) alert->textField()->setText(*text);
        alert->pressButton(index);
    }

    Seen seen;
};

TEST_F(ModalAlertTest, SayShowsTheMessageAndReturnsAtOnce) {
    // No answer is queued, so the test gets past this line only because the call does not wait.
    ModalAlert::say("电话号码不能为空！");
    const auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "");
    EXPECT_EQ(alerts[0]->message(), "电话号码不能为空！");
    EXPECT_EQ(alerts[0]->buttonTitles(), std::vector<std::string>{"知道了"});
    alerts[0]->pressButton(0);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(ModalAlertTest, QuestionsBlockUntilAButtonIsPressedAndReturnIt) {
    const std::vector<std::string> yesNo{"是", "否"}, cancelOk{"取消", "确定"};
    // Press and result differ on purpose: 是 is button 0 but means true (1), while 确定 is button 1
    // and also means true. The variants with their own buttons return the index itself, and the 7
    // only shows that `sayold` came back.
    const struct {
        const char* name;
        std::function<int32_t()> ask;
        int32_t press;
        int32_t expected;
        std::vector<std::string> buttons;
    } cases[] = {
        {"ask 是", [] { return int32_t(ModalAlert::ask("继续吗？")); }, 0, 1, yesNo},
        {"ask 否", [] { return int32_t(ModalAlert::ask("继续吗？")); }, 1, 0, yesNo},
        {"confirm 确定", [] { return int32_t(ModalAlert::confirm("继续吗？")); }, 1, 1, cancelOk},
        {"confirm 取消", [] { return int32_t(ModalAlert::confirm("继续吗？")); }, 0, 0, cancelOk},
        {"buttons with cancel", [] { return ModalAlert::ask("继续吗？", "取消", {"a", "b"}); }, 2, 2, {"取消", "a", "b"}},
        {"buttons without cancel", [] { return ModalAlert::ask("继续吗？", std::nullopt, {"a", "b"}); }, 0, 0, {"a", "b"}},
        {"sayold", [] { ModalAlert::sayold("继续吗？"); return int32_t(7); }, 0, 7, {"好的"}},
    };
    for (const auto& c : cases) {
        // Must come before `c.ask()`, which does not return until the queued press has happened.
        answer(c.press);
        EXPECT_EQ(c.ask(), c.expected) << c.name;
        EXPECT_EQ(seen.title, "继续吗？") << c.name;
        EXPECT_EQ(seen.buttons, c.buttons) << c.name;
        EXPECT_TRUE(UIAlertView::visibleAlerts().empty()) << c.name;
    }
}

TEST_F(ModalAlertTest, TextQueriesReturnTheTypedTextOnlyForTheSecondButton) {
    // An empty optional means cancelled and an empty string means confirmed without typing, so the
    // two must stay distinct.
    const struct {
        const char* name;
        std::function<std::optional<std::string>()> ask;
        int32_t press;
        std::optional<std::string> typed;
        std::optional<std::string> expected;
    } cases[] = {
        {"typed and confirmed", [] { return ModalAlert::askWithTextPrompt("名称", "请输入"); }, 1, "新名称", "新名称"},
        {"typed and cancelled", [] { return ModalAlert::askWithTextPrompt("名称", "请输入"); }, 0, "新名称", std::nullopt},
        {"empty and confirmed", [] { return ModalAlert::askWithTextPrompt("名称", "请输入"); }, 1, "", ""},
        {"initial text kept", [] { return ModalAlert::askWithText("名称", "旧名称"); }, 1, std::nullopt, "旧名称"},
        {"own buttons", [] { return ModalAlert::textQueryWith("名称", "", "不", "好", std::nullopt); }, 1, "x", "x"},
    };
    for (const auto& c : cases) {
        answer(c.press, c.typed);
        EXPECT_EQ(c.ask(), c.expected) << c.name;
        EXPECT_EQ(seen.message, "\n") << c.name;
    }
}

TEST_F(ModalAlertTest, TheTextFieldIsPlacedOnTheShownAlertAndRaisedWithTheKeyboardLater) {
    std::shared_ptr<UITextField> field;
    Point centreBefore, centreAfter;
    // Runs inside the question, the only time at which the alert is on screen and its layout can
    // be read.
    loop().post([&] {
        const auto alert = UIAlertView::visibleAlerts().back();
        field = alert->textField();
        centreBefore = alert->center();
        EXPECT_EQ(field->center(), (Point{alert->frame().size.width / 2, alert->frame().size.height / 2 - 10}));
        EXPECT_FALSE(field->isFirstResponder());
        // Before the clock moves the field has no focus. Advancing 700 ms makes the delayed step
        // run, which focuses the field and lifts the alert from y = 240 to y = 180.
        advance(700ms);
        centreAfter = alert->center();
        press(1);
    });
    EXPECT_EQ(ModalAlert::askWithTextPrompt("名称", "请输入"), "");
    // The shared pointer keeps the field alive after its alert has gone, so its settings can be
    // checked here.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->tag(), 9999);
    EXPECT_EQ(field->placeholder, "请输入");
    EXPECT_EQ(field->frame().size, (Size{260, 30}));
    EXPECT_EQ(field->borderStyle, UITextField::BorderStyle::roundedRect);
    EXPECT_EQ(field->keyboardType, UITextField::KeyboardType::asciiCapable);
    EXPECT_EQ(field->autocorrectionType, UITextField::AutocorrectionType::no);
    EXPECT_EQ(centreBefore, (Point{160, 240}));
    EXPECT_EQ(centreAfter, (Point{160, 180}));
    EXPECT_TRUE(field->isFirstResponder());

    // The raised position depends on the orientation: (240, 90) in landscape against (160, 180) in
    // portrait.
    UIDevice::currentDevice().setOrientation(UIDevice::Orientation::landscapeLeft);
    loop().post([&] {
        advance(1s);
        centreAfter = UIAlertView::visibleAlerts().back()->center();
        press(0);
    });
    EXPECT_EQ(ModalAlert::askWithTextPrompt("名称", "请输入"), std::nullopt);
    EXPECT_EQ(centreAfter, (Point{240, 90}));
}

TEST_F(ModalAlertTest, TimersAndTasksKeepRunningWhileAQuestionWaits) {
    std::vector<std::string> events;
    loop().postAfter(5s, [&] { events.push_back("timer"); });
    loop().postAfter(8s, [&] {
        events.push_back("answer");
        press(1);
    });
    // Advancing by 10 s passes both delays, so the timers run at 5 s and 8 s, in that order, while
    // the question is still open. The second one answers it.
    loop().post([&] {
        events.push_back("task");
        advance(10s);
    });
    EXPECT_TRUE(ModalAlert::confirm("继续吗？"));
    EXPECT_EQ(events, (std::vector<std::string>{"task", "timer", "answer"}));
}

TEST_F(ModalAlertTest, AQuestionInsideAQuestionIsAnsweredFirst) {
    std::optional<bool> inner;
    loop().post([&] {
        // The answer to the inner question is queued first, because the next line blocks inside
        // this task. Once the inner alert is gone the outer one is topmost again and can be
        // pressed directly.
        answer(0);
        inner = ModalAlert::ask("内层？");
        press(1);
    });
    EXPECT_TRUE(ModalAlert::confirm("外层？"));
    EXPECT_EQ(inner, true);
}

TEST_F(ModalAlertTest, AStoppedLoopEndsTheQuestionAsCancelled) {
    // Nobody presses a button here; the stopped loop alone has to release the caller, with the
    // cancelled result and no alert left behind.
    loop().post([&] { loop().stop(); });
    EXPECT_FALSE(ModalAlert::confirm("继续吗？"));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(ModalAlertTest, BlockAlertsDoNotBlockAndCallTheirHandlerOnce) {
    std::vector<bool> answers;
    auto record = [&](bool yes) { answers.push_back(yes); };
    const struct {
        const char* name;
        std::function<void()> show;
        int32_t press;
        bool expected;
        std::vector<std::string> buttons;
    } cases[] = {
        {"confirm 确定", [&] { UIBlockAlertView::confirm("删除？", record); }, 1, true, {"取消", "确定"}},
        {"confirm 取消", [&] { UIBlockAlertView::confirmWithDeal(record, "删除？"); }, 0, false, {"取消", "确定"}},
        {"ask 是", [&] { UIBlockAlertView::askWithDeal(record, "删除？"); }, 0, true, {"是", "否"}},
        {"ask 否", [&] { UIBlockAlertView::ask("删除？", record); }, 1, false, {"是", "否"}},
    };
    for (const auto& c : cases) {
        answers.clear();
        c.show();
        EXPECT_TRUE(answers.empty()) << c.name;  // returned before any answer
        const auto alert = UIAlertView::visibleAlerts().back();
        EXPECT_EQ(alert->buttonTitles(), c.buttons) << c.name;
        alert->pressButton(c.press);
        // The second press on the dismissed alert must not reach the handler again, so exactly one
        // answer is recorded.
        alert->pressButton(c.press);
        EXPECT_EQ(answers, std::vector<bool>{c.expected}) << c.name;
    }

    std::vector<int32_t> indexes;
    // This form hands the handler the raw index, with the cancel button at 0, so 2 is "b".
    auto withCancel = UIBlockAlertView::initWithTitle("选择", "取消", {"a", "b"}, [&](int32_t i) { indexes.push_back(i); });
    withCancel->show();
    withCancel->pressButton(2);
    EXPECT_EQ(indexes, std::vector<int32_t>{2});

    answers.clear();
    // With the type value 5 the alert still shows and takes the press, but the yes/no handler is
    // not called.
    auto untyped = UIBlockAlertView::initWithTitle("?", 5, {"a", "b"}, record);
    untyped->show();
    untyped->pressButton(0);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace quenta
