#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class Canvas;

// Posted on the default notification centre (object: the menu) when the shown menu is about to go.
inline constexpr const char* UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";

// An item of the edit menu: its title and the action sent to the first responder.
struct UIMenuItem {
    std::string title;
    std::string action;
    bool operator==(const UIMenuItem&) const = default;
};

// The shared edit menu shown over a target rectangle of a view. When shown it offers the items
// whose action the first responder can perform (UIView::canPerformAction), in order; with no such
// item it does not show. Choosing an item hides the menu (will-hide is posted) and sends the
// action to the first responder. It is drawn over the windows as a dark strip of its items' titles
// above the target, or below it where the part of the screen that shows the target (inside the
// clipping views around it, such as the table that scrolls it) leaves no room above: a message at
// the top of a table gets its menu inside the table, not over the bars above it. Items that would
// run past the screen's edges are set closer, then smaller, so all of them stay on the screen.
// Main thread only.
class UIMenuController {
public:
    static constexpr double kHeight = 36;
    static constexpr double kItemPadding = 12;
    static constexpr double kTargetGap = 4;

    static UIMenuController& sharedMenuController();

    const std::vector<UIMenuItem>& menuItems() const { return items_; }
    void setMenuItems(std::vector<UIMenuItem> items) { items_ = std::move(items); }
    // The rectangle, in the view's coordinates, that the menu points at.
    void setTargetRect(Rect rect, const std::shared_ptr<UIView>& view);
    Rect targetRect() const { return targetRect_; }
    std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }

    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible, bool animated);
    // The items shown now; none while hidden.
    const std::vector<UIMenuItem>& visibleItems() const { return shownItems_; }
    // A person's tap on the shown item at the index; out of range or hidden: nothing happens.
    void chooseItem(size_t index);

    // Where the shown menu, and its item at the index, lie on the screen; empty while hidden.
    Rect menuFrame() const;
    Rect itemFrame(size_t index) const;
    // The shown item at a screen point; none outside the items.
    std::optional<size_t> itemIndexAtPoint(Point point) const;
    // Draws the shown menu on a canvas in screen points.
    void draw(Canvas& canvas) const;

    // Hidden, without items or target, without notifying (tests).
    void reset();

private:
    UIMenuController() = default;
    // The target rectangle on the screen.
    Rect targetOnScreen() const;
    // Marks where the menu shows for drawing again (before and after a change).
    void markShown() const;

    std::vector<UIMenuItem> items_;
    std::vector<UIMenuItem> shownItems_;
    Rect targetRect_;
    std::weak_ptr<UIView> targetView_;
    bool visible_ = false;
};

}  // namespace quenta
