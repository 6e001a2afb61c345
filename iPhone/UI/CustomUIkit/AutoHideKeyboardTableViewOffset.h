#pragma once

#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"

namespace quenta {

// The keyboard-closing table that keeps its bottom in view when its height changes: when it
// shrinks (the keyboard opens) the content moves up by as much, when it grows it moves back, never
// above the top. Resize it through this type (setFrame of a plain view does not adjust the offset).
class AutoHideKeyboardTableViewOffset : public AutoHideKeyboardTableView {
public:
    using AutoHideKeyboardTableView::AutoHideKeyboardTableView;

    void setFrame(Rect frame);
};

}  // namespace quenta
