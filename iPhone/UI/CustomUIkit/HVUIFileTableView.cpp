/*
 * Gives content lower than the table the full bounds, width included.
 */
#include "iPhone/UI/CustomUIkit/HVUIFileTableView.h"

namespace quenta {

void HVUIFileTableView::setContentSize(Size size) {
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

}  // namespace quenta
