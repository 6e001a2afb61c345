#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"

#include <algorithm>

namespace quenta {

void AutoHideKeyboardTableViewOffset::setFrame(Rect frame) {
    const double oldHeight = this->frame().size.height;
    const Point oldOffset = contentOffset();
    const double contentHeight = contentSize().height;
    AutoHideKeyboardTableView::setFrame(frame);
    // The empty space below content shorter than the old view does not move.
    const double blank = contentHeight < oldHeight ? oldHeight - contentHeight : 0;
    const double newHeight = this->frame().size.height;
    setContentOffset(Point{oldOffset.x, std::max(0.0, oldOffset.y + (oldHeight - newHeight) - blank)}, false);
}

}  // namespace quenta
