/*
 * Resizes a table as keyboard notifications arrive. The constructor registers two handlers that
 * capture this, so the destructor has to remove them. Each handler locks the weak table and does
 * nothing once the table or its superview is gone. The show path ends in scrollToFocus(), which
 * can also be called on its own.
 */
#include "iPhone/UI/CustomUIkit/KeyboardFittedTable.h"

#include <algorithm>

#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace quenta {

KeyboardFittedTable::KeyboardFittedTable(const std::shared_ptr<UITableView>& table) : table_(table) {
    HVNotificationCenter::addObserver(this, [this](const Notification& note) { keyboardWillShow(note); }, UIKeyboardWillShowNotification);
    HVNotificationCenter::addObserver(this, [this](const Notification& note) { keyboardWillHide(note); }, UIKeyboardWillHideNotification);
}

KeyboardFittedTable::~KeyboardFittedTable() { HVNotificationCenter::removeObserver(this); }

void KeyboardFittedTable::keyboardWillShow(const Notification& notification) const {
    const auto table = table_.lock();
    const auto parent = table ? table->superview() : nullptr;
    const auto onScreen = UIKeyboard::endFrame(notification);
    if (!parent || !onScreen) return;
    // The table's frame is in its parent's coordinates, so the keyboard's is converted to them
    // first; if that gives nothing, the unconverted frame is used.
    const double top = parent->convertRectFromView(*onScreen, nullptr).value_or(*onScreen).minY();
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, 0, [&] {
        const Rect frame = table->frame();
        // Only the height changes: a table at y 64 with the keyboard's top at 264 becomes 200
        // high. A keyboard top above the table gives 0 instead of a negative height.
        table->setFrame({frame.origin, {frame.size.width, std::max(0.0, top - frame.minY())}});
    });
    scrollToFocus();
}

void KeyboardFittedTable::keyboardWillHide(const Notification& notification) const {
    const auto table = table_.lock();
    const auto parent = table ? table->superview() : nullptr;
    if (!parent) return;
    UIView::animateWithDuration(UIKeyboard::animationDuration(notification), 0, 0, [&] { table->setFrame(parent->bounds()); });
}

void KeyboardFittedTable::scrollToFocus() const {
    const auto table = table_.lock();
    if (!table) return;
    const auto field = UIView::currentFirstResponder();
    // A focused view outside this table yields no point and so no row, which leads to the scroll
    // to the top.
    const auto centre = field && field->isDescendantOfView(table.get())
                                ? field->convertPointToView(field->bounds().center(), table.get())
                                : std::nullopt;
    const auto row = centre ? table->indexPathForRowAtPoint(*centre) : std::nullopt;
    if (row) {
        table->scrollToRowAtIndexPath(*row, UITableView::ScrollPosition::middle, true);
    } else {
        table->setContentOffset({0, 0}, true);
    }
}

}  // namespace quenta
