#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewDelegate.h"

namespace quenta {

// A table whose touches ask its delegate to close the keyboard, when the delegate set here (which
// is also the table's delegate) has closeKeyboard. The table handles each touch first as usual.
class AutoHideKeyboardTableView : public UITableView {
public:
    using UITableView::UITableView;

    void setTableDelegate(const std::shared_ptr<AutoHideKeyboardTableViewDelegate>& delegate);
    void touchesBegan(const UITouch& touch) override;

private:
    std::weak_ptr<AutoHideKeyboardTableViewDelegate> delegate_;
};

}  // namespace quenta
