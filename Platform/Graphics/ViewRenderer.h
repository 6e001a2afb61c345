#pragma once

#include <QImage>

#include "Platform/UIKit/Geometry.h"

class QPainter;

namespace quenta {

class UIView;

// Draws view trees with Qt: the same code paints the window's backing store and the images of
// tests and the gallery. Needs the Qt application (ensureGuiApplication). Main thread only.
namespace ViewRenderer {

// Paints the visible windows, back to front, the edit menu when shown, then any visible action
// sheets and alerts over a veil, on a painter that maps screen points to pixels at `scale` pixels
// per point.
void paintWindows(QPainter& painter, double scale);
// The visible windows, sheets and alerts over white, as an image of `screen` points × `scale`; a
// null image when a side would be empty or over the bitmap limit.
QImage renderScreen(Size screen, double scale);
// One view alone (its bounds at the origin) on a transparent image of its size × `scale`.
QImage renderView(const UIView& view, double scale);

}  // namespace ViewRenderer

}  // namespace quenta
