#pragma once

#include <functional>
#include <optional>

#include <QBasicTimer>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QRasterWindow>

#include "Platform/Host/DestroyedWindowWatch.h"
#include "Platform/Host/HostInput.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

// The one desktop window: shows the visible windows of the view tree at 2x (a 320 × 568-point
// screen is 640 × 1136 pixels), scaled down to fit the desktop or the window's size and centred in
// it, and turns the mouse, the wheel, the keyboard and the input method into HostInput calls. The
// left button is a finger; a wheel turn is a short drag under the pointer. The input method is
// enabled only while a text input takes typing, and told where its caret is; the caret blinks. A
// password's field keeps it off and is told as hidden, sensitive text.
// Its icon is the application's (quenta.png beside the pictures' folder). Destroyed by the display
// server (another client taking it away), it closes as if the person had closed it.
class HostWindow final : public QRasterWindow {
public:
    static constexpr Size kScreen{320, 568};
    static constexpr double kPixelsPerPoint = 2;
    // How far one notch of the wheel drags, in points.
    static constexpr double kWheelNotchPoints = 40;

    // `onClose` runs when the person closes the window, or the display server takes it away.
    HostWindow(HostInput& input, std::function<void()> onClose);

    static constexpr int kCaretBlinkMilliseconds = 530;

    // Window pixels (Qt's logical ones) per screen point at the window's current size.
    double displayScale() const;
    // Where the screen's top-left corner is in the window (the screen is centred in it).
    QPointF screenOrigin() const;
    Point toScreen(QPointF position) const;
    // A rectangle of the screen (in points) in window pixels.
    QRectF toWindow(Rect screenArea) const;
    // Tells the input method of a change of the text input that takes typing (none, another one,
    // one of another kind, its caret moved): the program calls it after each turn of the main loop.
    void updateInputMethod();
    // Asks Qt to repaint the window pixels showing a part of the screen (in points).
    void repaint(Rect screenArea);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void touch(HostInput::TouchPhase phase, QPointF position);
    void inputMethod(const QInputMethodEvent& event);
    void answerQuery(QInputMethodQueryEvent& query) const;
    void timerEvent(QTimerEvent* event) override;

    HostInput& input_;
    std::function<void()> onClose_;
    bool fingerDown_ = false;
    bool composing_ = false;
    std::optional<HostInput::TextInput> reportedInput_;  // what the input method was last told
    QBasicTimer caretBlink_;
    DestroyedWindowWatch destroyedWatch_{*this, [this] { close(); }};
};

}  // namespace quenta
