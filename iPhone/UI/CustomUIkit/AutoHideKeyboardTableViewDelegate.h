#pragma once

#include <functional>

#include "Platform/UIKit/UITableViewDataSource.h"

namespace quenta {

// The delegate of an AutoHideKeyboardTableView: a table delegate that may also close its screen's
// keyboard when the table is touched (optional, like every member).
struct AutoHideKeyboardTableViewDelegate : UITableViewDelegate {
    std::function<void()> closeKeyboard;
};

}  // namespace quenta
