/*
 * Passes frame and style to UITableView; everything else is inline in the header.
 */
#include "iPhone/UI/Activity/HVUIBroadboardView.h"

namespace quenta {

HVUIBroadboardView::HVUIBroadboardView(Rect frame, Style style) : UITableView(frame, style) {}

}  // namespace quenta
