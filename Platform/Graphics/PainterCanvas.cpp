#include "Platform/Graphics/PainterCanvas.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainterPath>

#include "Platform/Graphics/ImagePainting.h"
#include "Platform/Graphics/ScaledImageCache.h"
#include "Platform/Graphics/TextLayoutCache.h"

namespace quenta {

namespace {
QColor toQt(const UIColor& color) {
    const auto unit = [](double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; };
    return QColor::fromRgbF(static_cast<float>(unit(color.red)), static_cast<float>(unit(color.green)),
                            static_cast<float>(unit(color.blue)), static_cast<float>(unit(color.alpha)));
}

QPainterPath roundedPath(Rect rect, double radius) {
    QPainterPath path;
    const double r = std::clamp(std::isfinite(radius) ? radius : 0, 0.0, std::min(rect.size.width, rect.size.height) / 2);
    path.addRoundedRect(toQt(rect), r, r);
    return path;
}

void setHints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}
}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter, double scale) : base_(painter), scale_(scale > 0 ? scale : 1) {
    setHints(base_);
}

PainterCanvas::~PainterCanvas() {
    while (!layers_.empty()) endTransparencyLayer();
}

void PainterCanvas::beginTransparencyLayer(double alpha) {
    QPainter& outer = painter();
    const QPaintDevice* device = outer.device();
    if (!device) return;
    Layer layer{std::make_unique<QImage>(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied), nullptr,
                std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0};
    layer.image->fill(Qt::transparent);
    layer.painter = std::make_unique<QPainter>(layer.image.get());
    setHints(*layer.painter);
    layer.painter->setTransform(outer.transform());
    if (outer.hasClipping()) layer.painter->setClipPath(outer.clipPath());
    layers_.push_back(std::move(layer));
}

void PainterCanvas::endTransparencyLayer() {
    if (layers_.empty()) return;
    Layer layer = std::move(layers_.back());
    layers_.pop_back();
    layer.painter->end();
    QPainter& outer = painter();
    outer.save();
    outer.resetTransform();
    outer.setOpacity(layer.alpha);
    outer.drawImage(0, 0, *layer.image);
    outer.restore();
}

bool PainterCanvas::isOutsideClip(Rect rect) {
    return painter().hasClipping() && !painter().clipBoundingRect().intersects(toQt(rect));
}

bool PainterCanvas::holdsClip(Rect rect) {
    QPainter& target = painter();
    const QTransform toDevice = target.combinedTransform();
    if (toDevice.type() > QTransform::TxScale || !target.device()) return false;
    // Every device pixel the clip reaches, whole; without a clip, the whole device.
    const QRect reached = target.hasClipping() ? toDevice.mapRect(target.clipBoundingRect()).toAlignedRect()
                                               : QRect(0, 0, target.device()->width(), target.device()->height());
    return toDevice.mapRect(toQt(rect)).contains(QRectF(reached));
}

bool PainterCanvas::fillsWholePixels(Rect rect) {
    QPainter& target = painter();
    const QTransform toDevice = target.combinedTransform();
    if (shapedClip_ || !layers_.empty() || toDevice.type() > QTransform::TxScale) return false;
    const QRectF device = toDevice.mapRect(toQt(rect));
    constexpr double kTolerance = 1e-6;
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < kTolerance; };
    return whole(device.left()) && whole(device.top()) && whole(device.right()) && whole(device.bottom());
}

void PainterCanvas::save() { saved_.push_back({&painter(), painter().worldTransform(), false, shapedClip_}); }

void PainterCanvas::restore() {
    if (saved_.empty()) {
        painter().restore();
        return;
    }
    const Saved saved = saved_.back();
    saved_.pop_back();
    shapedClip_ = saved.shapedClip;
    if (saved.painterSaved) saved.painter->restore();
    saved.painter->setWorldTransform(saved.transform);
}

void PainterCanvas::translate(double dx, double dy) { painter().translate(dx, dy); }

void PainterCanvas::concatenate(const AffineTransform& t) {
    painter().setTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
}

void PainterCanvas::clipToRoundedRect(Rect rect, double radius) {
    // Only the transform has changed since the last save(): the painter's clip is kept now.
    if (!saved_.empty() && saved_.back().painter == &painter() && !saved_.back().painterSaved) {
        painter().save();
        saved_.back().painterSaved = true;
    }
    // The painter keeps a rectangle under no turn or slant on whole pixels; anything else is a shape.
    if (radius > 0 || painter().combinedTransform().type() > QTransform::TxScale) shapedClip_ = true;
    if (radius > 0) {
        painter().setClipPath(roundedPath(rect, radius), Qt::IntersectClip);
    } else {
        painter().setClipRect(toQt(rect), Qt::IntersectClip);
    }
}

void PainterCanvas::fillRoundedRect(Rect rect, double radius, const UIColor& color) {
    if (rect.size.isEmpty() || isOutsideClip(rect)) return;
    if (radius > 0) {
        painter().fillPath(roundedPath(rect, radius), toQt(color));
    } else if (fillsWholePixels(rect)) {
        // Each pixel is covered whole, so smoothing the edges changes none of them; without it the
        // painter fills the rows at once instead of cutting the area into spans (which, for a tall
        // area, it hands to its thread pool).
        QPainter& target = painter();
        target.setRenderHint(QPainter::Antialiasing, false);
        target.fillRect(toQt(rect), toQt(color));
        target.setRenderHint(QPainter::Antialiasing);
    } else {
        painter().fillRect(toQt(rect), toQt(color));
    }
}

void PainterCanvas::fillRoundedRectWithVerticalGradient(Rect rect, double radius, const UIColor& top, const UIColor& bottom) {
    if (rect.size.isEmpty() || isOutsideClip(rect)) return;
    QLinearGradient gradient(0, rect.minY(), 0, rect.maxY());
    gradient.setColorAt(0, toQt(top));
    gradient.setColorAt(1, toQt(bottom));
    painter().fillPath(roundedPath(rect, radius), gradient);
}

void PainterCanvas::strokeRoundedRect(Rect rect, double radius, double width, const UIColor& color) {
    if (rect.size.isEmpty() || !(width > 0) || isOutsideClip(rect)) return;
    QPainterPath ring = roundedPath(rect, radius);
    ring.addPath(roundedPath(UIEdgeInsets{width, width, width, width}.inset(rect), std::max(0.0, radius - width)));
    ring.setFillRule(Qt::OddEvenFill);
    painter().fillPath(ring, toQt(color));
}

void PainterCanvas::drawImage(const UIImage& image, Rect rect) {
    if (rect.size.isEmpty() || isOutsideClip(rect)) return;
    QPainter& target = painter();
    // Where no turn or slant is in force, the picture lands on whole device pixels, so a copy
    // already scaled to them can be put down as it is.
    const QTransform toDevice = target.combinedTransform();
    const QRectF device = toDevice.mapRect(toQt(rect));
    static const QRectF kPixelRange(-1e7, -1e7, 2e7, 2e7);
    // Without a window or viewport the world transform is the whole transform: it alone is set aside
    // while the copy is put down (saving the painter's whole state would cost more than the copy).
    if (!target.viewTransformEnabled() && toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
        toDevice.m22() > 0 && kPixelRange.contains(device)) {
        const QPoint topLeft(static_cast<int>(std::lround(device.left())), static_cast<int>(std::lround(device.top())));
        const QSize pixels(static_cast<int>(std::lround(device.right())) - topLeft.x(),
                           static_cast<int>(std::lround(device.bottom())) - topLeft.y());
        if (const QImage copy = ScaledImageCache::shared().scaled(image, rect.size, pixels); !copy.isNull()) {
            // Pixel for pixel, smoothing has nothing to do; without it the painter blends the rows
            // at once instead of cutting the copy into spans (handed to its thread pool when tall).
            target.setWorldTransform(QTransform());
            target.setRenderHint(QPainter::SmoothPixmapTransform, false);
            target.drawImage(topLeft, copy);
            target.setRenderHint(QPainter::SmoothPixmapTransform);
            target.setWorldTransform(toDevice);
            return;
        }
        if (pixels.isEmpty()) return;
    }
    paintImage(target, image, rect);
}

void PainterCanvas::drawText(std::string_view text, const TextStyle& style, Rect rect) {
    if (text.empty() || isOutsideClip(rect)) return;
    const auto layout = TextLayoutCache::layout(text, style.font, rect.size, style.lineBreakMode, scale_);
    painter().save();
    painter().setPen(toQt(style.color));
    painter().scale(1 / scale_, 1 / scale_);
    layout->draw(painter(), QPointF(rect.minX() * scale_, rect.minY() * scale_), rect.size.width * scale_, style.alignment);
    painter().restore();
}

}  // namespace quenta
