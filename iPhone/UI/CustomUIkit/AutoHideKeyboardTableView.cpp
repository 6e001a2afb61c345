#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"

namespace quenta {

void AutoHideKeyboardTableView::setTableDelegate(const std::shared_ptr<AutoHideKeyboardTableViewDelegate>& delegate) {
    delegate_ = delegate;
    UITableView::setTableDelegate(delegate);
}

void AutoHideKeyboardTableView::touchesBegan(const UITouch& touch) {
    UITableView::touchesBegan(touch);
    const auto delegate = delegate_.lock();
    // Only while it is still the table's delegate (another may have been set as a plain one).
    if (delegate && delegate == tableDelegate() && delegate->closeKeyboard) delegate->closeKeyboard();
}

}  // namespace quenta
