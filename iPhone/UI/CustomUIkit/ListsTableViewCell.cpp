/*
 * Lets the base class lay out the row first, then replaces its text label's frame.
 */
#include "iPhone/UI/CustomUIkit/ListsTableViewCell.h"

namespace quenta {

void ListsTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    textLabel()->setFrame(Rect{65, 0, 190, 44});
}

}  // namespace quenta
