#pragma once

#include "Platform/UIKit/Canvas.h"

namespace quenta {

// The round blue mark with a white arrow that offers a row's or a place's details: the drawing of
// the detail-disclosure button and of the table cell's detail-disclosure accessory.
constexpr double kDetailDisclosureSide = 22;

// Draws the mark in the middle of the box; pressed, it is darker.
void drawDetailDisclosureMark(Canvas& canvas, Rect box, bool pressed);

}  // namespace quenta
