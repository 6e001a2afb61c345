/*
 * Paints flat vector shapes on the caller's painter, in points from (0, 0) to the given size.
 * Outlined shapes build a path and pass it to strokeOrFill, while marks and tiles set the
 * painter's pen and brush and leave them set. Later painting covers earlier, so ticks, folds and
 * icons come after their ground. Glyphs go through Material, whose fonts must be loaded before
 * document or tile is called.
 */
#include "tools/quenta-images/Shapes.h"

#include <QPainter>
#include <QPainterPath>

#include "tools/quenta-images/Material.h"

namespace quenta::images::Shapes {
namespace {

// By 0.5, a one-point line centred on the result stays wholly inside the picture: at width 44 the
// path runs from 0.5 to 43.5 and its line covers 0 to 44.
QRectF inset(QSizeF size, double by) { return QRectF(QPointF(0, 0), size).adjusted(by, by, -by, -by); }

// The edge goes on last because half of its width lies over the fill, which would otherwise hide
// it.
void strokeOrFill(QPainter& painter, const QPainterPath& path, UIColor colour, std::optional<UIColor> edge) {
    painter.fillPath(path, toQColor(colour));
    if (edge) painter.strokePath(path, QPen(toQColor(*edge), 1));
}

// A white tick across the box, as thick as `width`.
void tick(QPainter& painter, QRectF box, double width) {
    // The points are fractions of the box, so the tick grows with it: in a box of 100 by 100 it
    // runs from (24, 52) down to (43, 71) and up to (78, 32).
    QPainterPath path;
    path.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
    path.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.71);
    path.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.32);
    painter.strokePath(path, QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

}  // namespace

void fill(QPainter& painter, QSizeF size, UIColor colour) { painter.fillRect(QRectF(QPointF(0, 0), size), toQColor(colour)); }

void bar(QPainter& painter, QSizeF size, UIColor colour, UIColor edge, bool edgeAtTop) {
    fill(painter, size, colour);
    painter.fillRect(QRectF(0, edgeAtTop ? 0 : size.height() - 1, size.width(), 1), toQColor(edge));
}

void panel(QPainter& painter, QSizeF size, double radius, UIColor colour, std::optional<UIColor> edge) {
    QPainterPath path;
    path.addRoundedRect(inset(size, 0.5), radius, radius);
    strokeOrFill(painter, path, colour, edge);
}

void panelEnd(QPainter& painter, QSizeF size, double radius, UIColor colour, UIColor edge, bool top) {
    // A rounded rectangle reaching past the open side, cut there, so neither corner nor border shows.
    const QRectF box(QPointF(0, 0), size);
    QPainterPath path;
    // The extra 2 points keep the curve out of sight despite the half-point inset: with radius 8
    // and `top`, the path ends 9.5 points below the picture and its lower corners begin 1.5 points
    // below it.
    const double past = radius + 2;
    path.addRoundedRect(top ? inset(size, 0.5).adjusted(0, 0, 0, past) : inset(size, 0.5).adjusted(0, -past, 0, 0), radius,
                        radius);
    painter.save();
    painter.setClipRect(box);
    strokeOrFill(painter, path, colour, edge);
    painter.restore();
}

void bubble(QPainter& painter, QSizeF size, UIColor colour, bool tailRight) {
    constexpr double kTail = 6, kRadius = 8;
    // The body gives up the tail's 6 points on one side only: at width 60 it spans 0.5 to 53.5
    // with the tail on the right, 6.5 to 59.5 with it on the left.
    const QRectF body = tailRight ? QRectF(0.5, 0.5, size.width() - kTail - 1, size.height() - 1)
                                  : QRectF(kTail + 0.5, 0.5, size.width() - kTail - 1, size.height() - 1);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath tail;
    // Measured from the top, not the middle: the tail spans 11 to 21, clear of the corner that
    // ends at 8.5, and keeps its shape when the bubble is stretched below it.
    const double y = 16;
    if (tailRight) {
        tail.moveTo(body.right() - 1, y - 5);
        tail.lineTo(size.width(), y);
        tail.lineTo(body.right() - 1, y + 5);
    } else {
        tail.moveTo(body.left() + 1, y - 5);
        tail.lineTo(0, y);
        tail.lineTo(body.left() + 1, y + 5);
    }
    tail.closeSubpath();
    // The tail starts one point inside the body, so the union is a single outline without a seam,
    // and a translucent colour is not laid twice where they overlap.
    painter.fillPath(path.united(tail), toQColor(colour));
}

void backButton(QPainter& painter, QSizeF size, UIColor colour, UIColor edge) {
    // The outline runs from 0.5 to h + 0.5, which leaves room for the edge line. At height 30, h
    // is 29 and the arrow's point sits at 15, the middle.
    const double h = size.height() - 1, point = 12;
    QPainterPath path;
    path.moveTo(0.5, h / 2 + 0.5);
    path.lineTo(point, 0.5);
    path.lineTo(size.width() - 5, 0.5);
    path.quadTo(size.width() - 0.5, 0.5, size.width() - 0.5, 5);
    path.lineTo(size.width() - 0.5, h - 4.5);
    path.quadTo(size.width() - 0.5, h + 0.5, size.width() - 5, h + 0.5);
    path.lineTo(point, h + 0.5);
    path.closeSubpath();
    strokeOrFill(painter, path, colour, edge);
}

void roundMark(QPainter& painter, QSizeF size, UIColor colour, bool ticked) {
    // The ring straddles this disc's outline, so the inset must exceed half the pen: at width 25
    // the inset is 2 and the pen 1.75, leaving 1.125 points outside the ring.
    const QRectF disc = inset(size, size.width() * 0.08);
    painter.setPen(QPen(toQColor(colour), std::max(1.0, size.width() * 0.07)));
    painter.setBrush(ticked ? QBrush(toQColor(colour)) : QBrush(Qt::white));
    painter.drawEllipse(disc);
    if (ticked) tick(painter, disc, size.width() * 0.11);
}

void checkBox(QPainter& painter, QSizeF size, UIColor colour, bool ticked) {
    const QRectF box = inset(size, size.width() * 0.12);
    painter.setPen(QPen(toQColor(colour), std::max(1.0, size.width() * 0.07)));
    painter.setBrush(ticked ? QBrush(toQColor(colour)) : QBrush(Qt::white));
    painter.drawRoundedRect(box, size.width() * 0.12, size.width() * 0.12);
    if (ticked) tick(painter, box, size.width() * 0.11);
}

void dot(QPainter& painter, QSizeF size, UIColor colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(colour));
    painter.drawEllipse(inset(size, 0.5));
}

void tickBadge(QPainter& painter, QSizeF size, UIColor colour) {
    // This call also turns the pen off, so the coloured disc gets no outline. At width 20 the
    // white starts at 0.5 and the colour at 2.4, which leaves a ring 1.9 points wide.
    dot(painter, size, UIColor{1, 1, 1, 1});
    const QRectF disc = inset(size, size.width() * 0.12);
    painter.setBrush(toQColor(colour));
    painter.drawEllipse(disc);
    tick(painter, disc, size.width() * 0.13);
}

void document(QPainter& painter, QSizeF size, UIColor colour, const QString& label, const std::string& icon) {
    const QRectF sheet = inset(size, 1);
    const double fold = sheet.width() * 0.32;
    QPainterPath page;
    page.moveTo(sheet.topLeft());
    page.lineTo(sheet.right() - fold, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + fold);
    page.lineTo(sheet.bottomRight());
    page.lineTo(sheet.bottomLeft());
    page.closeSubpath();
    painter.fillPath(page, toQColor(colour));
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    // The flap lies inside the page, below the cut corner, so translucent white shows as a lighter
    // tint of the sheet's own colour.
    painter.fillPath(corner, QColor(255, 255, 255, 110));
    // The band for the label or icon sits below the fold: on a sheet of 50 by 60 the fold ends at
    // 16 and the band runs from 25.2 to 55.2. An icon wins over a label when both are given.
    const QRectF lower(sheet.left(), sheet.top() + sheet.height() * 0.42, sheet.width(), sheet.height() * 0.5);
    if (!icon.empty()) {
        Material::icon(painter, lower.adjusted(sheet.width() * 0.15, 0, -sheet.width() * 0.15, 0), icon, UIColor{1, 1, 1, 1});
    } else {
        Material::text(painter, lower, label, sheet.width() * 0.3, UIColor{1, 1, 1, 1}, true);
    }
}

void tile(QPainter& painter, QSizeF size, UIColor colour, const std::string& icon, bool round) {
    const QRectF box = inset(size, 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(colour));
    if (round) {
        painter.drawEllipse(box);
    } else {
        painter.drawRoundedRect(box, box.width() * 0.2, box.width() * 0.2);
    }
    // The icon's square keeps 60% of the box, so even its corners, about 0.42 of the width from
    // the centre, stay inside a disc of radius 0.5.
    Material::icon(painter, box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2),
                   icon, UIColor{1, 1, 1, 1});
}

}  // namespace quenta::images::Shapes
