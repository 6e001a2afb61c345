#pragma once

#include <QSizeF>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace quenta::images {

// One picture of Resources/Images: its name (written as "<name>.png" and "<name>@2x.png"), its
// size in points and how it is drawn on a painter whose unit is a point.
struct Picture {
    std::string name;
    QSizeF size;
    std::function<void(QPainter&, QSizeF)> draw;
};

// Every picture the screens name: those of the screens that exist and those the screens still to
// come will name, the faces and the file-type icons.
std::vector<Picture> catalogue();

}  // namespace quenta::images
