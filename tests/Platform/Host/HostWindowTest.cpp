/*
 * Feeds made-up Qt events to a HostWindow and checks what comes out the other side, mostly as
 * touches, texts, editing keys and marked text kept by a RecordedInput. Window pixels become
 * screen points on the way in, and the caret's rectangle takes the opposite road when the input
 * method asks for it. Events given to sendEvent are handled before it returns, so results can be
 * read on the next line. Later tests cover the ways a window closes, the clipboard shared through
 * a Host, and a wait nested inside a click.
 */
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractEventDispatcher>
#include <QWheelEvent>
#include <xcb/xproto.h>

#include "Platform/Host/Host.h"
#include "Platform/Host/QtEventSource.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "tests/Platform/Host/RecordedInput.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

using Phase = HostInput::TouchPhase;

class HostWindowTest : public QtScreenTest {
protected:
    HostWindowTest() { window.resize(640, 1136); }  // 2 window pixels per point

    // The position serves as both the local and the global one. Qt reports the buttons still held
    // after an event, so a release carries none.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(type, at, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
    void click(QPointF at) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    // Sends the press alone, without a release; the expectations below rest on presses.
    void key(int code, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(&window, &event);
    }
    std::vector<std::pair<Phase, Point>> phasesAndPoints() const {
        std::vector<std::pair<Phase, Point>> seen;
        for (const auto& touch : input.touches) seen.emplace_back(touch.phase, touch.location);
        return seen;
    }

    // Declared before the window, which is built with it and so must be destroyed first.
    RecordedInput input;
    HostWindow window{input, [this] { ++closes; }};
    int closes = 0;
};

TEST_F(HostWindowTest, TheLeftButtonIsAFingerAtScreenPoints) {
    // At 2 pixels per point (200, 300) lands on (100, 150), and (220, 310) on (110, 155).
    mouse(QEvent::MouseButtonPress, {200, 300});
    mouse(QEvent::MouseMove, {220, 310});
    // A right press while the finger is down adds no touch and doesn't end the one in progress:
    // the release still ends it at (110, 155).
    mouse(QEvent::MouseButtonPress, {1, 1}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {220, 310});
    mouse(QEvent::MouseMove, {300, 300});  // no finger down: nothing
    const std::vector<std::pair<Phase, Point>> expected{
        {Phase::began, {100, 150}}, {Phase::moved, {110, 155}}, {Phase::ended, {110, 155}}};
    EXPECT_EQ(phasesAndPoints(), expected);

    // The scale follows the window's present size, so the same kind of click now maps one to one.
    window.resize(320, 568);  // the window shrunk to 1 pixel per point
    click({10, 20});
    EXPECT_EQ(input.touches.back().location, (Point{10, 20}));
}

TEST_F(HostWindowTest, HoldingTheButtonKeepsTheTouchDownWhileTimePasses) {
    mouse(QEvent::MouseButtonPress, {100, 100});
    // The test's clock moves on by half a second with no event in between. The touch neither ends
    // nor repeats, and the two recorded times differ by exactly that span.
    advance(std::chrono::milliseconds(500));
    mouse(QEvent::MouseButtonRelease, {100, 100});
    ASSERT_EQ(input.touches.size(), 2u);
    EXPECT_EQ(input.touches[0].phase, Phase::began);
    EXPECT_EQ(input.touches[1].phase, Phase::ended);
    EXPECT_EQ(input.touches[1].at - input.touches[0].at, std::chrono::milliseconds(500));
}

TEST_F(HostWindowTest, AWheelNotchDragsTheViewUnderThePointer) {
    // An angle of -120 is one notch towards the user. It becomes a whole touch at (50, 100) that
    // moves up by kWheelNotchPoints and ends there, so no finger is left down.
    QWheelEvent event({100, 200}, {100, 200}, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
    const std::vector<std::pair<Phase, Point>> expected{
        {Phase::began, {50, 100}}, {Phase::moved, {50, 100 - HostWindow::kWheelNotchPoints}}, {Phase::ended, {50, 100 - HostWindow::kWheelNotchPoints}}};
    EXPECT_EQ(phasesAndPoints(), expected);
}

TEST_F(HostWindowTest, KeysAndTheInputMethodTypeForTheFirstResponder) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(&window, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());

    key(Qt::Key_A, "a");
    // Qt gives Ctrl+C the text \x03; it must not be typed, and it is missing from the texts
    // expected below.
    key(Qt::Key_C, "\x03", Qt::ControlModifier);
    key(Qt::Key_Backspace, "\b");

    QInputMethodEvent composing("ni", {});
    QCoreApplication::sendEvent(&window, &composing);
    // During a composition Return types a newline, whereas without one, in the next test, it is
    // reported as an editing key.
    key(Qt::Key_Return, "\r");  // one the input method let through: typed, never a command
    QInputMethodEvent committed;
    committed.setCommitString("你");
    QCoreApplication::sendEvent(&window, &committed);
    // A commit with no composition before it only types its text: the marked list gains no further
    // entry.
    QInputMethodEvent direct;
    direct.setCommitString("好");
    QCoreApplication::sendEvent(&window, &direct);

    EXPECT_EQ(input.texts, (std::vector<std::string>{"a", "\n", "你", "好"}));
    EXPECT_EQ(input.deletions, 1);
    EXPECT_EQ(input.marked, (std::vector<std::string>{"ni", ""})) << "composition shown, then ended by the commit";
}

TEST_F(HostWindowTest, TheEditingKeysReachTheInputWithTheShiftKey) {
    using Key = HostInput::EditingKey;
    // Several of these keys carry a control character as text, such as \x7f for Delete or \x1b for
    // Escape. Each must arrive as an editing key only, which the empty list of texts confirms.
    key(Qt::Key_Left, "");
    key(Qt::Key_Right, "", Qt::ShiftModifier);
    key(Qt::Key_Home, "");
    key(Qt::Key_End, "", Qt::ShiftModifier);
    key(Qt::Key_Delete, "\x7f");
    key(Qt::Key_Tab, "\t");
    // Shift is already part of what Backtab means, so it is expected with the shift flag false
    // although the modifier is sent.
    key(Qt::Key_Backtab, "", Qt::ShiftModifier);
    key(Qt::Key_Escape, "\x1b");
    key(Qt::Key_Return, "\r");
    // The keypad's Enter counts as the same key as Return; here only the shift flag tells the two
    // apart.
    key(Qt::Key_Enter, "\r", Qt::ShiftModifier);
    const std::vector<std::pair<Key, bool>> expected{
        {Key::left, false},    {Key::right, true},  {Key::home, false},      {Key::end, true},       {Key::deleteForward, false},
        {Key::tab, false},     {Key::backTab, false}, {Key::escape, false}, {Key::returnKey, false}, {Key::returnKey, true}};
    EXPECT_EQ(input.keys, expected);
    EXPECT_TRUE(input.texts.empty()) << "no key typed a character";
}

TEST_F(HostWindowTest, TheInputMethodIsEnabledForATextInputAndToldWhereItsCaretIs) {
    // Asks the window one question as an input method would; the answer comes back in the event
    // itself.
    const auto ask = [this](Qt::InputMethodQuery what) {
        QInputMethodQueryEvent query(what);
        QCoreApplication::sendEvent(&window, &query);
        return query.value(what);
    };
    // 2 window pixels per point: the caret at (10, 20), 2 × 18 points.
    EXPECT_TRUE(ask(Qt::ImEnabled).toBool());
    EXPECT_EQ(ask(Qt::ImCursorRectangle).toRectF(), QRectF(20, 40, 4, 36));
    EXPECT_EQ(ask(Qt::ImHints).toInt(), int(Qt::ImhNone));

    // Changed after the earlier query, so this shows that hints are worked out anew for each
    // question.
    input.typing->digitsOnly = true;
    EXPECT_EQ(ask(Qt::ImHints).toInt(), int(Qt::ImhDigitsOnly));

    // Wider than the screen at its scale: the screen is centred, and so is the caret's rectangle.
    window.resize(840, 1136);
    // The height keeps the scale at 2, so the screen is 640 pixels wide in 840 and has 100 free on
    // either side. The caret's left edge moves from 20 to 120.
    EXPECT_EQ(ask(Qt::ImCursorRectangle).toRectF(), QRectF(120, 40, 4, 36));
    // The way back takes the margin off first: (120 - 100) / 2 = 10 and 40 / 2 = 20, the caret's
    // own point.
    mouse(QEvent::MouseButtonPress, {120, 40});
    mouse(QEvent::MouseButtonRelease, {120, 40});
    EXPECT_EQ(input.touches.back().location, (Point{10, 20})) << "clicks land on the centred screen";

    input.typing.reset();
    EXPECT_FALSE(ask(Qt::ImEnabled).toBool()) << "no text input: no input method";
}

TEST_F(HostWindowTest, TheWindowCarriesTheApplicationsIcon) {
    EXPECT_TRUE(window.icon().availableSizes().contains(QSize(256, 256)));
}

TEST_F(HostWindowTest, ClosingTheWindowTellsItsOwner) {
    QCloseEvent event;
    QCoreApplication::sendEvent(&window, &event);
    EXPECT_EQ(closes, 1);
}

// Another client of an X server destroying the window (a tool closing windows does) gives Qt no
// event of its own: the window closes as if the person had closed it, once.
TEST_F(HostWindowTest, TheDisplayServerDestroyingTheWindowClosesIt) {
    window.show();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Passes a native event through the dispatcher's filters, the way Qt offers those it reads
    // from the X connection, so no second client is needed.
    const auto deliver = [](uint8_t code, xcb_window_t destroyed) {
        xcb_destroy_notify_event_t event{};
        event.response_type = code;
        event.event = event.window = destroyed;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(DestroyedWindowWatch::kX11EventType, &event, &result);
    };
    deliver(XCB_DESTROY_NOTIFY, id + 1);  // another window
    deliver(XCB_UNMAP_NOTIFY, id);        // hidden, not destroyed
    EXPECT_EQ(closes, 0);
    // The X protocol sets the top bit of the response type on events sent by a client, so the code
    // must be compared without it.
    deliver(XCB_DESTROY_NOTIFY | 0x80, id);  // as sent by another client
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.isVisible());
    // A repeated notice for the same window must not tell the owner a second time.
    deliver(XCB_DESTROY_NOTIFY, id);
    EXPECT_EQ(closes, 1);
}

TEST_F(HostWindowTest, TheDesktopClipboardBacksThePasteboardWhileTheHostLives) {
    {
        // The empty function means nobody is told of a closing. The inner block ends the host's
        // life before the last check.
        Host host(input, {});
        UIPasteboard::generalPasteboard().setString("复制 copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("复制 copy"));
        QGuiApplication::clipboard()->setText("粘贴 paste");
        EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "粘贴 paste");
    }
    // With the host gone the pasteboard no longer reads the desktop's clipboard, and neither of
    // the two texts is left in it.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::nullopt);
}

TEST_F(HostWindowTest, AQuestionWaitingInsideATapIsAnsweredByALaterClick) {
    // A loop of its own on a steady clock lets real time pass, so the ten-second limit below can
    // run out.
    RunLoop loop(std::make_shared<SteadyClock>());
    loop.setEventSource(std::make_shared<QtEventSource>(nullptr));
    bool answered = false, waited = false;
    input.onTouch = [&](const RecordedInput::Touch& touch) {
        if (touch.phase != Phase::ended) return;
        // Height tells the clicks apart: the queued one at pixel 500 is point 250 and answers,
        // while the first at pixel 100 is point 50 and asks.
        if (touch.location.y > 200) {
            answered = true;
            return;
        }
        // Waits while the first click's release is still being handled. The result is true only if
        // the answer came; at the deadline it is false, so a blocked queue fails the test instead
        // of hanging it.
        waited = loop.runUntil([&] { return answered; }, loop.clock().now() + std::chrono::seconds(10));
    };
    // The answer waits in Qt's queue; the question blocks inside the first click's handling.
    QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonPress, QPointF(100, 500), QPointF(100, 500),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // Posted events are allocated with new because Qt's queue takes ownership and deletes them
    // after delivery.
    QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(100, 500), QPointF(100, 500),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // Sent directly, this click overtakes the two queued events, which are delivered only once the
    // nested wait turns Qt's queue.
    click({100, 100});
    EXPECT_TRUE(waited);
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace quenta::test
