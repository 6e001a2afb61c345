#pragma once

#include <memory>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta {

// Keeps a form's table clear of the on-screen keyboard. While the keyboard shows, the table ends at
// the keyboard's top edge (in the table's superview) and the row holding the field being edited is
// scrolled to the middle, or the table to its top when that field is in no row; when the keyboard
// hides, the table takes its superview's bounds again. Both follow the keyboard's animation. It
// observes from construction to destruction; the table is not retained. Main thread only.
class KeyboardFittedTable {
public:
    explicit KeyboardFittedTable(const std::shared_ptr<UITableView>& table);
    ~KeyboardFittedTable();
    KeyboardFittedTable(const KeyboardFittedTable&) = delete;
    KeyboardFittedTable& operator=(const KeyboardFittedTable&) = delete;

    // Brings the field being edited into view (the table's top when none is in a row).
    void scrollToFocus() const;

private:
    void keyboardWillShow(const Notification& notification) const;
    void keyboardWillHide(const Notification& notification) const;

    std::weak_ptr<UITableView> table_;
};

}  // namespace quenta
