#pragma once

#include <QSizeF>
#include <QString>
#include <optional>
#include <string>

#include "Platform/UIKit/UIColor.h"

class QPainter;

// The drawn shapes of the pictures, each filling a picture of the given size in points. Shapes
// meant to stretch (bars, panels, buttons, bubbles) keep their corners inside the caps the
// screens give them and are flat between, so that they stretch as nine-patches.
namespace quenta::images::Shapes {

// The white of the marks and texts drawn on coloured shapes.
constexpr UIColor kWhite{1, 1, 1, 1};

void fill(QPainter& painter, QSizeF size, UIColor colour);
// A flat bar with a one-point line along its bottom (or top) edge.
void bar(QPainter& painter, QSizeF size, UIColor colour, UIColor edge, bool edgeAtTop);
// A rounded rectangle inset by half a point, with an optional one-point border.
void panel(QPainter& painter, QSizeF size, double radius, UIColor colour, std::optional<UIColor> edge = {});
// A piece of a stacked panel: a rectangle bordered on three sides, open at the bottom (`top`) or
// the top, its two closed corners rounded by `radius`.
void panelEnd(QPainter& painter, QSizeF size, double radius, UIColor colour, UIColor edge, bool top);
// A speech bubble whose tail points left (received) or right (sent).
void bubble(QPainter& painter, QSizeF size, UIColor colour, bool tailRight);
// A back button: a bar button whose left end is an arrow point.
void backButton(QPainter& painter, QSizeF size, UIColor colour, UIColor edge);
// A round selection mark: an empty ring, or a filled disc with a tick.
void roundMark(QPainter& painter, QSizeF size, UIColor colour, bool ticked);
// A square check box, empty or ticked.
void checkBox(QPainter& painter, QSizeF size, UIColor colour, bool ticked);
// A dot filling the picture.
void dot(QPainter& painter, QSizeF size, UIColor colour);
// A badge for the corner of a head picture or the end of a line: a disc of the colour with a white
// tick, in a white ring that parts it from what it lies on.
void tickBadge(QPainter& painter, QSizeF size, UIColor colour);
// A sheet of paper with a folded corner in the colour, a short label (such as "DOC") on it, or
// the named icon instead.
void document(QPainter& painter, QSizeF size, UIColor colour, const QString& label, const std::string& icon = {});
// The named icon in white on a rounded square (or a disc) of the colour.
void tile(QPainter& painter, QSizeF size, UIColor colour, const std::string& icon, bool round);

}  // namespace quenta::images::Shapes
