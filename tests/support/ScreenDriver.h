#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIView.h"

#include "Platform/UIKit/NSIndexPath.h"

namespace quenta {
class UIActionSheet;
class UIAlertView;
class UIScrollView;
class UITableView;
class UIToastView;
class UIViewController;
class UITextField;
class UITextView;
}  // namespace quenta

namespace quenta::test {

// Drives screens as a person would: every touch lands at the middle of the view on the screen and
// goes wherever hitTest sends it (the view must be in a visible window); the touch methods return
// whether it landed on the view or inside it. Time moves only through the test's manual clock.
class ScreenDriver {
public:
    bool tap(const UIView& view);
    bool doubleTap(const UIView& view);
    // Holds the finger down for `seconds` (by advancing the main loop's manual clock), then lifts.
    bool longPress(const UIView& view, double seconds = 0.6);
    // Types each character as a key of the keyboard, first tapping the field when it is not first
    // responder.
    void typeText(UITextField& field, std::string_view text);
    void typeText(UITextView& view, std::string_view text);
    void backspace(UITextField& field);
    void backspace(UITextView& view);
    // Drags the content until the offset is reached (a finger stays down until endDrag); past the
    // ends only a bouncing view follows.
    void drag(UIScrollView& scrollView, Point contentOffset);
    void endDrag(UIScrollView& scrollView);
    // A pinch ending at the scale.
    void pinch(UIScrollView& scrollView, double scale);

    // Scrolls the row into view and taps it; false when the row has no cell.
    bool selectRow(UITableView& table, NSIndexPath indexPath);
    // Scrolls the row into view, swipes across it and taps the delete button; false when the row
    // offers none.
    bool swipeDelete(UITableView& table, NSIndexPath indexPath);
    // In a table in editing mode: scrolls the row into view, taps its delete control and then the
    // delete button; false when the row shows no control.
    bool tapDeleteControl(UITableView& table, NSIndexPath indexPath);

    // The controller on top of the tab's stack in the key window's tab bar controller (the tab's
    // controller itself when it is no navigation controller); null for no such tab.
    std::shared_ptr<UIViewController> topViewController(size_t tab) const;
    // The controller presented last over the key window's root controller; null for none.
    std::shared_ptr<UIViewController> presented() const;
    // The alert on top; null for none.
    std::shared_ptr<UIAlertView> currentAlert() const;
    // What the alert on top reads: its title, its message, then its buttons' titles; empty for none.
    std::vector<std::string> currentAlertTexts() const;
    // Presses a button of the alert, or of the action sheet, on top; false when none is shown or
    // it has no such button.
    bool pressAlertButton(int32_t index);
    bool pressSheetButton(int32_t index);
    // The toasts shown now, the oldest first.
    std::vector<std::shared_ptr<UIToastView>> toasts() const;
    // What the application asked the host to open, and whether it asked to end the process.
    const std::vector<std::string>& openedURLs() const;
    bool terminateRequested() const;

private:
    static bool landsOn(const std::shared_ptr<UIView>& hit, const UIView& view);
    void focus(UIView& input);

    Point fingerAt_;
    bool dragging_ = false;
};

// Finding views in a tree (the root included), depth first, back to front.
template <typename View>
std::vector<std::shared_ptr<View>> findViews(const std::shared_ptr<UIView>& root) {
    std::vector<std::shared_ptr<View>> found;
    if (!root) return found;
    if (auto match = std::dynamic_pointer_cast<View>(root)) found.push_back(match);
    for (const auto& subview : root->subviews()) {
        auto below = findViews<View>(subview);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}
std::shared_ptr<UIView> findViewWithTag(const std::shared_ptr<UIView>& root, int tag);
// The first label, button (its current title), text field or text view showing the text.
std::shared_ptr<UIView> findViewWithText(const std::shared_ptr<UIView>& root, std::string_view text);
// What every label of the tree shows (a button's title label among them), in the order of findViews.
std::vector<std::string> labelTexts(const std::shared_ptr<UIView>& root);

}  // namespace quenta::test
