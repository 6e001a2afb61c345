#pragma once

#include <QSizeF>

class QPainter;

// The application's own pictures: its logo, the launch picture, the backgrounds of the start
// screens and the pages of the newcomer guide (a picture and a Chinese caption saying what each
// part of the application does), drawn in the palette.
namespace quenta::images::Illustrations {

void logo(QPainter& painter, QSizeF size);
void splash(QPainter& painter, QSizeF size);
void startBackground(QPainter& painter, QSizeF size);
void guideBackground(QPainter& painter, QSizeF size);
// Page 1 to kGuidePages; the last one shows the button that leaves the guide.
void guidePage(QPainter& painter, QSizeF size, int page);
void noData(QPainter& painter, QSizeF size);

constexpr int kGuidePages = 5;

}  // namespace quenta::images::Illustrations
