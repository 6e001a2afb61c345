/*
 * Answers an editing change with a layout request alone, ignoring both arguments and not calling
 * the base class.
 */
#include "iPhone/UI/CustomUIkit/UIMultiSelectTableCell.h"

namespace quenta {

void UIMultiSelectTableCell::setEditing(bool, bool) { setNeedsLayout(); }

}  // namespace quenta
