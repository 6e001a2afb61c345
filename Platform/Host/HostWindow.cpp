/*
 * Paints the view tree into one desktop window and turns Qt's events into HostInput calls.
 * Painting, pointer input and the caret rectangle share one mapping, displayScale and
 * screenOrigin, worked out from the window's current size, so what is drawn and what is touched
 * agree. Input method events arrive through event(), while updateInputMethod compares the text
 * input with reportedInput_ and tells Qt what changed. fingerDown_ and composing_ carry a drag and
 * a composition from one event to the next.
 */
#include "Platform/Host/HostWindow.h"

#include <algorithm>

#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QInputMethod>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>

#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/TextCaret.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

namespace {
// The share of the desktop the window may take when it opens.
constexpr double kDesktopShare = 0.92;
// Window pixels per point never fall below this, so a window squeezed to nothing still maps points.
constexpr double kSmallestScale = 1e-3;

// The input method composes for a text input, never for a password's, whose letters it would show.
bool composesFor(const std::optional<HostInput::TextInput>& text) { return text && !text->secure; }

Qt::InputMethodHints hintsFor(const std::optional<HostInput::TextInput>& text) {
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (text && text->digitsOnly) hints |= Qt::ImhDigitsOnly;
    if (text && text->secure) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    return hints;
}
}  // namespace

HostWindow::HostWindow(HostInput& input, std::function<void()> onClose) : input_(input), onClose_(std::move(onClose)) {
    double fit = 1;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        // The tighter side decides, and the 1.0 keeps the window from opening larger than 640 ×
        // 1136. On a 1920 × 1040 desktop the height gives 1040 × 0.92 / 1136 ≈ 0.842, so the
        // window opens at 539 × 956.
        fit = std::min({1.0, desktop.width() * kDesktopShare / (kScreen.width * kPixelsPerPoint),
                        desktop.height() * kDesktopShare / (kScreen.height * kPixelsPerPoint)});
    }
    resize(static_cast<int>(kScreen.width * kPixelsPerPoint * fit), static_cast<int>(kScreen.height * kPixelsPerPoint * fit));
    setTitle(QStringLiteral("Quenta"));
    // The application's icon sits beside its pictures' folder.
    setIcon(QIcon(QString::fromStdString((UIImage::imagesFolder().parent_path() / "quenta.png").string())));
}

// The smaller ratio wins, so the whole screen fits and keeps its shape: an 800 × 1136 window gives
// min(2.5, 2) = 2.
double HostWindow::displayScale() const {
    return std::max(kSmallestScale, std::min(width() / kScreen.width, height() / kScreen.height));
}

// Half of what the scaled screen leaves free on each axis, never negative: at 800 × 1136 the
// origin is (80, 0).
QPointF HostWindow::screenOrigin() const {
    const double scale = displayScale();
    return {std::max(0.0, (width() - kScreen.width * scale) / 2), std::max(0.0, (height() - kScreen.height * scale) / 2)};
}

// The inverse of toWindow. Points in the black border come out negative or beyond kScreen, and are
// passed on unclamped.
Point HostWindow::toScreen(QPointF position) const {
    const double scale = displayScale();
    const QPointF local = position - screenOrigin();
    return {local.x() / scale, local.y() / scale};
}

QRectF HostWindow::toWindow(Rect screenArea) const {
    const double scale = displayScale();
    return QRectF(screenOrigin() + QPointF(screenArea.minX() * scale, screenArea.minY() * scale),
                  QSizeF(screenArea.size.width * scale, screenArea.size.height * scale));
}

// toAlignedRect rounds outward, so pixels the area covers only in part are repainted too.
void HostWindow::repaint(Rect screenArea) { update(toWindow(screenArea).toAlignedRect()); }

void HostWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());  // what lies outside is skipped before text is laid out
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    const double scale = displayScale();
    painter.translate(screenOrigin());
    // From here one painter unit is a pixel of the 640 × 1136 picture; a window at displayScale 1
    // draws it at half size.
    painter.scale(scale / kPixelsPerPoint, scale / kPixelsPerPoint);
    // Intersecting keeps the event's region in force and holds the views off the black border.
    painter.setClipRect(QRectF(0, 0, kScreen.width * kPixelsPerPoint, kScreen.height * kPixelsPerPoint), Qt::IntersectClip);
    painter.fillRect(QRectF(0, 0, kScreen.width * kPixelsPerPoint, kScreen.height * kPixelsPerPoint), Qt::white);
    ViewRenderer::paintWindows(painter, kPixelsPerPoint);
}

void HostWindow::touch(HostInput::TouchPhase phase, QPointF position) {
    input_.touch(phase, toScreen(position));
}

// A second press while the finger is down is ignored, so each began is followed by its ended
// before another mouse press begins.
void HostWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || fingerDown_) return;
    fingerDown_ = true;
    touch(HostInput::TouchPhase::began, event->position());
}

void HostWindow::mouseMoveEvent(QMouseEvent* event) {
    if (fingerDown_) touch(HostInput::TouchPhase::moved, event->position());
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !fingerDown_) return;
    fingerDown_ = false;
    touch(HostInput::TouchPhase::ended, event->position());
}

void HostWindow::wheelEvent(QWheelEvent* event) {
    if (fingerDown_) return;  // the finger is already on the screen
    const double scale = displayScale();
    // Qt counts 120 angle units to a notch. One notch at displayScale 2 is 40 × 2 = 80 window
    // pixels, which toScreen turns back into 40 points. A device that reports pixels is followed
    // as it is.
    QPointF drag = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * kWheelNotchPoints * scale
                                                : QPointF(event->pixelDelta());
    if (drag.isNull()) return;
    const QPointF start = event->position();
    // The whole drag is sent within one event, so no finger is left down between wheel turns.
    touch(HostInput::TouchPhase::began, start);
    touch(HostInput::TouchPhase::moved, start + drag);
    touch(HostInput::TouchPhase::ended, start + drag);
}

void HostWindow::keyPressEvent(QKeyEvent* event) {
    using Key = HostInput::EditingKey;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
        case Qt::Key_Backspace: input_.deleteBackward(); break;
        case Qt::Key_Delete: input_.editingKey(Key::deleteForward, shift); break;
        case Qt::Key_Left: input_.editingKey(Key::left, shift); break;
        case Qt::Key_Right: input_.editingKey(Key::right, shift); break;
        case Qt::Key_Home: input_.editingKey(Key::home, shift); break;
        case Qt::Key_End: input_.editingKey(Key::end, shift); break;
        case Qt::Key_Tab: input_.editingKey(shift ? Key::backTab : Key::tab, false); break;
        case Qt::Key_Backtab: input_.editingKey(Key::backTab, false); break;
        case Qt::Key_Escape: input_.editingKey(Key::escape, false); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A key that reaches the window in the middle of a composition is typed, as always.
            if (composing_) {
                input_.insertText("\n");
            } else {
                input_.editingKey(Key::returnKey, shift);
            }
            break;
        default: {
            const QString text = event->text();
            // The empty test is needed because all_of holds for an empty text, which bare modifier
            // keys give.
            const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
            // Control and Meta combinations are not typed, even when they carry printable text.
            if (!printable || event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return;
            input_.insertText(text.toStdString());
        }
    }
}

void HostWindow::inputMethod(const QInputMethodEvent& event) {
    // Committed text is typed before the marked text changes, as one event may both finish a word
    // and begin the next.
    if (!event.commitString().isEmpty()) input_.insertText(event.commitString().toStdString());
    const bool composing = !event.preeditString().isEmpty();
    // composing_ still holds the state before this event, so an empty preedit is passed on once,
    // to end a composition, and not again while none is under way.
    if (composing || composing_) input_.setMarkedText(event.preeditString().toStdString());
    composing_ = composing;
}

// Caret rectangles are answered only while a text input exists; enabled and hints are answered
// either way, as off and none without one.
void HostWindow::answerQuery(QInputMethodQueryEvent& query) const {
    const auto text = input_.textInput();
    const Qt::InputMethodQueries asked = query.queries();
    if (asked.testFlag(Qt::ImEnabled)) query.setValue(Qt::ImEnabled, composesFor(text));
    if (asked.testFlag(Qt::ImHints)) query.setValue(Qt::ImHints, int(hintsFor(text)));
    if (text && asked.testFlag(Qt::ImCursorRectangle)) query.setValue(Qt::ImCursorRectangle, toWindow(text->caret));
    if (text && asked.testFlag(Qt::ImAnchorRectangle)) query.setValue(Qt::ImAnchorRectangle, toWindow(text->caret));
    query.accept();
}

void HostWindow::updateInputMethod() {
    const auto text = input_.textInput();
    const bool changed = text != reportedInput_;
    if (text && !caretBlink_.isActive()) caretBlink_.start(kCaretBlinkMilliseconds, this);
    if (!text && caretBlink_.isActive()) caretBlink_.stop();
    if (!changed) return;
    const bool enabledChanged = composesFor(text) != composesFor(reportedInput_);
    const bool hintsChanged = hintsFor(text) != hintsFor(reportedInput_);
    // Stored ahead of both updates, so the next call sends nothing unless the text input differs
    // again.
    reportedInput_ = text;
    // The caret moved, or a like field took over: the rectangles are enough. Going from a plain
    // field to a password's changes both enabled and hints, and has everything asked again.
    if (!enabledChanged && !hintsChanged) return QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
    if (enabledChanged) {
        // Enabled or disabled: a composition under way is dropped.
        if (composing_) QGuiApplication::inputMethod()->reset();
        composing_ = false;
    }
    QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

void HostWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() != caretBlink_.timerId()) return QRasterWindow::timerEvent(event);
    TextCaret::blink();
}

bool HostWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::InputMethodQuery:
            answerQuery(*static_cast<QInputMethodQueryEvent*>(event));
            return true;
        case QEvent::InputMethod:
            inputMethod(*static_cast<QInputMethodEvent*>(event));
            event->accept();
            return true;
        case QEvent::Close:
            // Runs before Qt handles the close, which then goes on through the base class.
            if (onClose_) onClose_();
            break;
        default: break;
    }
    return QRasterWindow::event(event);
}

}  // namespace quenta
