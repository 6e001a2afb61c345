#include "Platform/Host/HostWindow.h"

#include <algorithm>

#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

namespace {
// The share of the desktop the window may take when it opens.
constexpr double kDesktopShare = 0.92;
// Window pixels per point never fall below this, so a window squeezed to nothing still maps points.
constexpr double kSmallestScale = 1e-3;
}  // namespace

HostWindow::HostWindow(HostInput& input, std::function<void()> onClose) : input_(input), onClose_(std::move(onClose)) {
    double fit = 1;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        fit = std::min({1.0, desktop.width() * kDesktopShare / (kScreen.width * kPixelsPerPoint),
                        desktop.height() * kDesktopShare / (kScreen.height * kPixelsPerPoint)});
    }
    resize(static_cast<int>(kScreen.width * kPixelsPerPoint * fit), static_cast<int>(kScreen.height * kPixelsPerPoint * fit));
    setTitle(QStringLiteral("Quenta"));
    // The application's icon sits beside its pictures' folder.
    setIcon(QIcon(QString::fromStdString((UIImage::imagesFolder().parent_path() / "quenta.png").string())));
}

double HostWindow::displayScale() const {
    return std::max(kSmallestScale, std::min(width() / kScreen.width, height() / kScreen.height));
}

Point HostWindow::toScreen(QPointF position) const {
    const double scale = displayScale();
    return {position.x() / scale, position.y() / scale};
}

void HostWindow::repaint(Rect screenArea) {
    const double scale = displayScale();
    update(QRectF(screenArea.minX() * scale, screenArea.minY() * scale, screenArea.size.width * scale,
                  screenArea.size.height * scale)
               .toAlignedRect());
}

void HostWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());  // what lies outside is skipped before text is laid out
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    const double scale = displayScale();
    painter.scale(scale / kPixelsPerPoint, scale / kPixelsPerPoint);
    painter.setClipRect(QRectF(0, 0, kScreen.width * kPixelsPerPoint, kScreen.height * kPixelsPerPoint), Qt::IntersectClip);
    painter.fillRect(QRectF(0, 0, kScreen.width * kPixelsPerPoint, kScreen.height * kPixelsPerPoint), Qt::white);
    ViewRenderer::paintWindows(painter, kPixelsPerPoint);
}

void HostWindow::touch(HostInput::TouchPhase phase, QPointF position) {
    input_.touch(phase, toScreen(position));
}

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
    QPointF drag = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * kWheelNotchPoints * scale
                                                : QPointF(event->pixelDelta());
    if (drag.isNull()) return;
    const QPointF start = event->position();
    touch(HostInput::TouchPhase::began, start);
    touch(HostInput::TouchPhase::moved, start + drag);
    touch(HostInput::TouchPhase::ended, start + drag);
}

void HostWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace: input_.deleteBackward(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: input_.insertText("\n"); break;
        default: {
            const QString text = event->text();
            const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
            if (!printable || event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return;
            input_.insertText(text.toStdString());
        }
    }
}

void HostWindow::inputMethod(const QInputMethodEvent& event) {
    if (!event.commitString().isEmpty()) input_.insertText(event.commitString().toStdString());
    const bool composing = !event.preeditString().isEmpty();
    if (composing || composing_) input_.setMarkedText(event.preeditString().toStdString());
    composing_ = composing;
}

bool HostWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::InputMethodQuery: {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            query->setValue(Qt::ImEnabled, true);
            query->setValue(Qt::ImHints, int(Qt::ImhNone));
            query->accept();
            return true;
        }
        case QEvent::InputMethod:
            inputMethod(*static_cast<QInputMethodEvent*>(event));
            event->accept();
            return true;
        case QEvent::Close:
            if (onClose_) onClose_();
            break;
        default: break;
    }
    return QRasterWindow::event(event);
}

}  // namespace quenta
