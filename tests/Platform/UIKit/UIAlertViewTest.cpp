/*
 * Exercises an alert from construction through layout, showing and hit testing to the button press
 * that removes it. Shown alerts sit in a static list that owns them, so the fixture empties it
 * around each test. Expected heights are built from the alert's own constants and the line heights
 * of its fonts: a margin, the title, the message, the button rows and another margin. The layout
 * tests show an alert before reading its frames, and the delegate tests check what is reported and
 * whether the alert still counts as visible by then.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {
namespace {

// Keeps each pressed index together with the alert's visibility during the callback, so a test can
// check the order of removal and notification.
struct RecordingAlertDelegate : UIAlertViewDelegate {
    std::vector<int32_t> pressed;
    std::vector<bool> visibleWhenTold;
    void alertView(UIAlertView& alert, int32_t index) override {
        pressed.push_back(index);
        visibleWhenTold.push_back(alert.isVisible());
    }
};

// The list of visible alerts outlives a single test, so it is cleared before each one, in case
// something was left over, and again afterwards so that no alert leaks into the next.
class UIAlertViewTest : public ::testing::Test {
protected:
    void SetUp() override { UIAlertView::dismissAll(); }
    void TearDown() override { UIAlertView::dismissAll(); }

    // Asks the current measurer rather than fixing a number, so the expected heights follow the
    // metric in use.
    static double titleLineHeight() { return TextMeasurer::current().lineHeight(UIAlertView::titleFont()); }
    static double messageLineHeight() { return TextMeasurer::current().lineHeight(UIAlertView::messageFont()); }
};

// Without a cancel title the other buttons start at index 0 and the cancel index is -1, so callers
// can't assume that 0 means cancel.
TEST_F(UIAlertViewTest, ButtonIndexesPutTheCancelButtonFirst) {
    UIAlertView withCancel("t", "m", {}, "取消", {"a", "b"});
    EXPECT_EQ(withCancel.buttonTitles(), (std::vector<std::string>{"取消", "a", "b"}));
    EXPECT_EQ(withCancel.cancelButtonIndex(), 0);
    UIAlertView without("t", "m", {}, std::nullopt, {"是", "否"});
    EXPECT_EQ(without.buttonTitles(), (std::vector<std::string>{"是", "否"}));
    EXPECT_EQ(without.cancelButtonIndex(), -1);
}

TEST_F(UIAlertViewTest, ShowingListsTheAlertAndAPressReachesTheDelegateOnce) {
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = std::make_shared<UIAlertView>("title", "message", delegate, "cancel", std::vector<std::string>{"ok"});
    alert->show();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0], alert);
    EXPECT_GT(alert->frame().size.height, 0);
    EXPECT_EQ(alert->center(), UIScreen::mainScreen().bounds().center());

    // An index outside the buttons is ignored and leaves the alert up; otherwise the press of
    // button 1 below would not be reported.
    alert->pressButton(5);  // not a button
    EXPECT_TRUE(delegate->pressed.empty());
    alert->pressButton(1);
    alert->pressButton(0);  // already gone: lost
    EXPECT_EQ(delegate->pressed, std::vector<int32_t>{1});
    // The alert has already left the visible list when the delegate hears of the press, so a
    // delegate that looks at the list doesn't find it there.
    EXPECT_EQ(delegate->visibleWhenTold, std::vector<bool>{false});
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

// The callback runs between layout and showing: the message frame is already final while
// isVisible() is still false. A delegate relies on this to place its own views over the message
// area.
TEST_F(UIAlertViewTest, TheDelegateMayAddViewsToTheLaidOutAlertBeforeItShows) {
    struct Presenting : RecordingAlertDelegate {
        std::vector<Rect> messageFrames;
        void willPresentAlertView(UIAlertView& alert) override {
            EXPECT_FALSE(alert.isVisible());
            messageFrames.push_back(alert.messageFrame());
            alert.addSubview(std::make_shared<UIView>(Rect{{0, 0}, {10, 10}}));
        }
    };
    auto delegate = std::make_shared<Presenting>();
    // Each newline opens a line even with nothing after it, so this message takes 4 lines: "one",
    // "two" and two empty ones. That is how a caller reserves room for added views.
    auto alert = std::make_shared<UIAlertView>("title", "one\ntwo\n\n", delegate, "cancel", std::vector<std::string>{});
    alert->show();
    const Rect expected{{UIAlertView::kMargin, UIAlertView::kMargin + titleLineHeight()},
                        {UIAlertView::kWidth - 2 * UIAlertView::kMargin, 4 * messageLineHeight()}};
    EXPECT_EQ(delegate->messageFrames, std::vector<Rect>{expected});
    // Only the added view is counted, so the alert's title, message and buttons don't appear among
    // its subviews.
    EXPECT_EQ(alert->subviews().size(), 1u);
    EXPECT_TRUE(alert->isVisible());
}

TEST_F(UIAlertViewTest, TheMessageWrapsOverTheLinesItNeedsAndTheAlertGrowsToFitThem) {
    // 16 wide characters fill a line of the 252-point message width at 15 points.
    const std::string line16 = "登录申请失败请重新登录失败原因为";
    struct Case {
        std::string message;
        int lines;
    };
    // With 16 characters to a line, 17 need 2 lines and 3 * 16 + 1 = 49 need 4. An explicit
    // newline and wrapping add up: "a" takes one line and the 17 characters after it two, which
    // makes 3. An empty message takes no line at all.
    for (const Case& c : {Case{"", 0}, Case{"短", 1}, Case{line16, 1}, Case{line16 + "：", 2},
                          Case{line16 + line16 + line16 + "。", 4}, Case{"有新版本\n\n\n", 4},
                          Case{"a\n" + line16 + "：", 3}}) {
        auto alert = std::make_shared<UIAlertView>("title", c.message, std::weak_ptr<UIAlertViewDelegate>{}, "取消",
                                                   std::vector<std::string>{"确定"});
        alert->show();
        const double messageHeight = c.lines * messageLineHeight();
        EXPECT_EQ(alert->messageFrame().size.height, messageHeight) << c.message;
        EXPECT_EQ(alert->bounds().size.height,
                  2 * UIAlertView::kMargin + titleLineHeight() + messageHeight + UIAlertView::kButtonRowHeight)
            << c.message;
        // The buttons lie below the message and still answer a press.
        EXPECT_GE(alert->buttonFrame(0).minY(), alert->messageFrame().maxY()) << c.message;
        // Looks the button up by the centre of its own frame, so drawing position and hit testing
        // can't drift apart as the message grows.
        EXPECT_EQ(alert->buttonIndexAtPoint(alert->buttonFrame(1).center()), 1) << c.message;
        alert->dismiss();
    }
}

TEST_F(UIAlertViewTest, TheTitleWrapsOverTheLinesItNeedsAndPushesTheMessageDown) {
    // 14 wide characters fill a line of the 252-point title width at 17 points.
    const std::string line14 = "确定删除分支该分支下成员将转";
    struct Case {
        std::string title;
        std::string message;
        int titleLines;
    };
    // The same counting as for messages, with 14 characters to a line: 15 need 2 lines, and "a"
    // plus a newline before them makes 3. An empty title has zero height, though its frame keeps
    // its place at the margin.
    for (const Case& c : {Case{"", "m", 0}, Case{"短", "m", 1}, Case{line14, "m", 1}, Case{line14 + "移", "", 2},
                          Case{"确定删除分支\"市场部261\"？该分支下成员将转移到组织分支下。", "", 2},
                          Case{"a\n" + line14 + "移", "m", 3}}) {
        auto alert = std::make_shared<UIAlertView>(c.title, c.message, std::weak_ptr<UIAlertViewDelegate>{}, "取消",
                                                   std::vector<std::string>{"确定"});
        alert->show();
        const double titleHeight = c.titleLines * titleLineHeight();
        EXPECT_EQ(alert->titleFrame(), (Rect{{UIAlertView::kMargin, UIAlertView::kMargin},
                                             {UIAlertView::kWidth - 2 * UIAlertView::kMargin, titleHeight}}))
            << c.title;
        // The message begins exactly at the title's bottom edge, with no gap, so the height sum
        // below needs no extra term.
        EXPECT_EQ(alert->messageFrame().minY(), alert->titleFrame().maxY()) << c.title;
        const double messageHeight = c.message.empty() ? 0 : messageLineHeight();
        EXPECT_EQ(alert->bounds().size.height,
                  2 * UIAlertView::kMargin + titleHeight + messageHeight + UIAlertView::kButtonRowHeight)
            << c.title;
        EXPECT_GE(alert->buttonFrame(0).minY(), alert->messageFrame().maxY()) << c.title;
        alert->dismiss();
    }
}

// When the content is too tall, the title gives way before the buttons do. It still shows more
// than 10 lines, and the message keeps at least one line above the button row.
TEST_F(UIAlertViewTest, ATitleTallerThanTheScreenLeavesTheButtonsOnTheScreen) {
    std::string title;
    for (int line = 0; line < 200; ++line) title += "删除分支\n";
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = std::make_shared<UIAlertView>(title, "message", delegate, "取消", std::vector<std::string>{"确定"});
    alert->show();
    const Rect screen = UIScreen::mainScreen().bounds();
    EXPECT_LE(alert->frame().size.height, screen.size.height);
    EXPECT_GE(alert->frame().minY(), screen.minY());
    EXPECT_GT(alert->titleFrame().size.height, 10 * titleLineHeight());
    EXPECT_GE(alert->messageFrame().size.height, messageLineHeight());
    EXPECT_LE(alert->messageFrame().maxY(), alert->buttonFrame(1).minY());
    // Goes through hit testing instead of passing 1 directly, which shows that the button can
    // still be reached after the title was cut.
    alert->pressButton(alert->buttonIndexAtPoint(alert->buttonFrame(1).center()));
    EXPECT_EQ(delegate->pressed, std::vector<int32_t>{1});
}

// The counterpart for a long message: its frame is shortened until the alert fits the screen, yet
// more than 10 lines remain and button 1 still answers at its centre.
TEST_F(UIAlertViewTest, AMessageTallerThanTheScreenKeepsTheAlertOnTheScreen) {
    std::string message;
    for (int line = 0; line < 200; ++line) message += "失败原因\n";
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = std::make_shared<UIAlertView>("title", message, delegate, "取消", std::vector<std::string>{"确定"});
    alert->show();
    const Rect screen = UIScreen::mainScreen().bounds();
    EXPECT_LE(alert->frame().size.height, screen.size.height);
    EXPECT_GE(alert->frame().minY(), screen.minY());
    EXPECT_GT(alert->messageFrame().size.height, 10 * messageLineHeight());
    EXPECT_EQ(alert->buttonIndexAtPoint(alert->buttonFrame(1).center()), 1);
    alert->pressButton(alert->buttonIndexAtPoint(alert->buttonFrame(1).center()));
    EXPECT_EQ(delegate->pressed, std::vector<int32_t>{1});
}

TEST_F(UIAlertViewTest, TheVisibleListKeepsAnAlertAliveUntilItIsPressed) {
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    // A weak pointer observes the alert without keeping it alive, so the visible list is the only
    // owner once the block below ends.
    std::weak_ptr<UIAlertView> shown;
    {
        auto alert = std::make_shared<UIAlertView>("", "x", delegate, "知道了", std::vector<std::string>{});
        alert->show();
        shown = alert;
    }
    // An ASSERT, because the next statement takes the last element of the list and needs one to be
    // there.
    ASSERT_FALSE(shown.expired());
    UIAlertView::visibleAlerts().back()->pressButton(0);
    // The press takes the alert out of the list, which drops the last owner and destroys it.
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(delegate->pressed, std::vector<int32_t>{0});
}

TEST_F(UIAlertViewTest, ButtonsShareTheLastRowWhenTwoElseTakeARowEach) {
    struct Case {
        std::vector<std::string> others;
        // The y values are negative because they count up from the bottom edge; an index of -1
        // means that no button lies there.
        std::vector<std::pair<Point, int32_t>> hits;  // from the bottom-left corner of the box
    };
    // One button spans the whole row, and two share it with cancel on the left. With three, each
    // has a row of its own and the indexes run upwards from the bottom: 2, 1, then cancel at 0.
    for (const Case& c : {Case{{}, {{{10, -10}, 0}, {{270, -10}, 0}, {{10, -50}, -1}}},
                          Case{{"ok"}, {{{10, -10}, 0}, {{150, -10}, 1}, {{10, -50}, -1}}},
                          Case{{"a", "b"}, {{{10, -10}, 2}, {{270, -50}, 1}, {{10, -100}, 0}, {{10, -140}, -1}}}}) {
        auto alert = std::make_shared<UIAlertView>("title", "", std::weak_ptr<UIAlertViewDelegate>{}, "cancel", c.others);
        alert->show();
        // Turns the table's offsets into alert coordinates: in an alert 200 high, for example, -10
        // becomes 190. The rows can then be checked without knowing the height of the title.
        const double bottom = alert->bounds().size.height;
        for (const auto& [point, index] : c.hits) {
            EXPECT_EQ(alert->buttonIndexAtPoint({point.x, bottom + point.y}), index)
                << c.others.size() + 1 << " buttons at " << point.x << "," << point.y;
        }
        // An alert with only a cancel button has no button 1 to ask about.
        if (!c.others.empty()) {
            EXPECT_EQ(alert->buttonFrame(1).size.height, UIAlertView::kButtonRowHeight);
        }
    }
}

TEST_F(UIAlertViewTest, FindsItsTextField) {
    auto alert = std::make_shared<UIAlertView>("t", "\n", std::weak_ptr<UIAlertViewDelegate>(), "a", std::vector<std::string>{"b"});
    EXPECT_EQ(alert->textField(), nullptr);
    auto field = std::make_shared<UITextField>();
    field->setTag(9999);
    // A plain view goes in before the field, so the lookup has to pick by type and not simply
    // return the first subview.
    alert->addSubview(std::make_shared<UIView>());
    alert->addSubview(field);
    EXPECT_EQ(alert->textField(), field);
    EXPECT_EQ(alert->viewWithTag(9999), field);
    EXPECT_EQ(field->superview(), alert);
}

}  // namespace
}  // namespace quenta
