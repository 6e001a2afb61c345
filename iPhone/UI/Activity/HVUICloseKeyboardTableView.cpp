/*
 * Lets the table handle a touch, then has the closer leave editing; the closer is held weakly, so
 * once it is gone only the table's handling remains.
 */
#include "iPhone/UI/Activity/HVUICloseKeyboardTableView.h"

#include "iPhone/UI/Activity/HVUIEditingScreen.h"
#include "iPhone/UI/Activity/HVUIStartSurveyTableViewCell.h"

namespace quenta {

void HVUICloseKeyboardTableView::touchesBegan(const UITouch& touch) {
    UITableView::touchesBegan(touch);
    if (const auto closer = closer_.lock()) closer->adjuctToViewModeWithDuration(HVUIEditingScreen::kLeaveDuration);
}

}  // namespace quenta
