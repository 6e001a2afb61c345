/*
 * Decides which items the edit menu offers, where it stands and how it is drawn. Showing filters
 * the set items through the first responder into shownItems_; hiding empties that list again. The
 * geometry is not stored: menuFrame, itemFrame, itemIndexAtPoint and draw work it out afresh from
 * the shown items, the target and the screen, so taps and drawing use the same rectangles. For the
 * same reason a change must mark the old area before it and the new area after it.
 */
#include "Platform/UIKit/UIMenuController.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
constexpr double kMenuCornerRadius = 6;
constexpr double kUnboundedItemTitleWidth = 1e6;
constexpr UIColor kMenuColour{0.1, 0.1, 0.1, 0.92};
constexpr UIColor kDividerColour{1, 1, 1, 0.3};
constexpr double kScreenMargin = 4;
constexpr double kMinimumPadding = 3;
const UIFont kItemFont = UIFont::systemFontOfSize(14);

double titleWidth(const std::string& title, const UIFont& font) {
    return sizeWithFont(title, font, {kUnboundedItemTitleWidth, kUnboundedItemTitleWidth}, UILineBreakMode::clip).width;
}

// How the items are set: at their own padding when they fit the screen's width, else with the
// padding shrunk, and below a minimum padding with a smaller font, so every item can be reached.
struct Layout {
    UIFont font;
    std::vector<double> widths;  // of each item, padding included
};

Layout layoutFor(const std::vector<UIMenuItem>& items) {
    const double available = UIScreen::mainScreen().bounds().size.width - 2 * kScreenMargin;
    std::vector<double> titles;
    for (const auto& item : items) titles.push_back(titleWidth(item.title, kItemFont));
    const double text = std::accumulate(titles.begin(), titles.end(), 0.0);
    // The number of paddings in the strip, two for each item.
    const double ends = 2.0 * static_cast<double>(items.size());
    UIFont font = kItemFont;
    double padding = UIMenuController::kItemPadding;
    if (text + ends * padding > available) {
        if (text + ends * kMinimumPadding <= available) {
            // Shares out the room left: on a screen 320 wide 312 are available, so four items with
            // 240 of text, too wide at a padding of 12, get (312 - 240) / 8 = 9.
            padding = (available - text) / ends;
        } else {
            padding = kMinimumPadding;
            // With 400 of text in the same strip, the font becomes floor(14 * (312 - 24) / 400) =
            // 10. Rounding down leaves the titles a little slack.
            font = UIFont::systemFontOfSize(std::floor(kItemFont.pointSize() * (available - ends * padding) / text));
            // The widths taken at the normal size no longer hold, so each title is measured again.
            for (size_t i = 0; i < items.size(); ++i) titles[i] = titleWidth(items[i].title, font);
        }
    }
    for (double& width : titles) width += 2 * padding;
    return {font, std::move(titles)};
}

// The items' frames side by side from the menu's left edge.
std::vector<Rect> itemFramesIn(const Rect& menu, const Layout& layout) {
    std::vector<Rect> frames;
    double left = menu.minX();
    for (const double width : layout.widths) {
        frames.push_back({{left, menu.minY()}, {width, UIMenuController::kHeight}});
        left += width;
    }
    return frames;
}
}  // namespace

UIMenuController& UIMenuController::sharedMenuController() {
    static UIMenuController menu;
    return menu;
}

void UIMenuController::setTargetRect(Rect rect, const std::shared_ptr<UIView>& view) {
    // menuFrame follows the target, so the old place can only be marked while the old target is
    // still set.
    markShown();
    targetRect_ = rect;
    targetView_ = view;
    markShown();
}

void UIMenuController::setMenuVisible(bool visible, bool) {
    if (!visible) {
        if (!visible_) return;
        // Posted while the menu still counts as visible, so observers can still read its items and
        // frame. A menu already hidden returned above and posts nothing.
        NotificationCenter::defaultCenter().post(Notification(UIMenuControllerWillHideMenuNotification, this, {}));
        // Has to come before visible_ is cleared, because markShown does nothing for a hidden
        // menu.
        markShown();
        visible_ = false;
        shownItems_.clear();
        return;
    }
    const auto responder = UIView::currentFirstResponder();
    std::vector<UIMenuItem> offered;
    for (const auto& item : items_) {
        // Without a first responder no item passes, and the menu does not come up.
        if (responder && responder->canPerformAction(item.action, this)) offered.push_back(item);
    }
    if (offered.empty()) return;
    markShown();
    shownItems_ = std::move(offered);
    visible_ = true;
    markShown();
}

void UIMenuController::chooseItem(size_t index) {
    if (!visible_ || index >= shownItems_.size()) return;
    // A copy, since hiding clears shownItems_ and would leave a reference dangling.
    const std::string action = shownItems_[index].action;
    setMenuVisible(false, true);
    // Looked up after hiding, so the action goes to whichever view is first responder once the
    // will-hide observers have run.
    if (const auto responder = UIView::currentFirstResponder()) responder->performAction(action);
}

namespace {
// A rectangle of the view's bounds space on the screen.
Rect onScreen(const UIView& view, const Rect& rect) {
    const UIView* root = &view;
    while (const auto parent = root->superview()) root = parent.get();
    const auto inRoot = view.convertRectToView(rect, nullptr);
    if (!inRoot) return {};
    // Moves the rectangle from the root's bounds space to its frame's: with the frame at y 20 and
    // the bounds at 0, y 50 becomes 70.
    return inRoot->offsetBy(root->frame().minX() - root->bounds().minX(), root->frame().minY() - root->bounds().minY());
}

// The part of the screen where the view can be seen: inside every clipping view around it, such as
// the table that scrolls it.
Rect shownArea(const UIView& view) {
    Rect area = UIScreen::mainScreen().bounds();
    for (auto parent = view.superview(); parent; parent = parent->superview()) {
        // Each clipping ancestor can only narrow the area, so the order of the walk does not
        // matter.
        if (parent->clipsToBounds()) area = area.intersection(onScreen(*parent, parent->bounds()));
    }
    return area;
}
}  // namespace

Rect UIMenuController::targetOnScreen() const {
    const auto view = targetView_.lock();
    return view ? onScreen(*view, targetRect_) : targetRect_;
}

Rect UIMenuController::menuFrame() const {
    if (!visible_) return {};
    const std::vector<double> widths = layoutFor(shownItems_).widths;
    const double width = std::accumulate(widths.begin(), widths.end(), 0.0);
    const Rect screen = UIScreen::mainScreen().bounds();
    const Rect target = targetOnScreen();
    // Centred on the target, then kept within the margins: a menu 200 wide over a target centred
    // at x 60 would start at -40 and is moved to 4. The left margin is applied last and wins if
    // both cannot be kept.
    const double left = std::max(screen.minX() + kScreenMargin,
                                 std::min(target.center().x - width / 2, screen.maxX() - kScreenMargin - width));
    const auto view = targetView_.lock();
    const Rect area = view ? shownArea(*view) : screen;
    double top = target.minY() - kTargetGap - kHeight;
    // A target from y 30 to 60 in an area starting at 20 would put the menu at 30 - 4 - 36 = -10,
    // so it goes below, at 64. Taking the area's top into account keeps the menu inside when the
    // target has scrolled off above it.
    if (top < area.minY()) top = std::max(target.maxY(), area.minY()) + kTargetGap;
    return {{left, top}, {width, kHeight}};
}

Rect UIMenuController::itemFrame(size_t index) const {
    if (!visible_ || index >= shownItems_.size()) return {};
    // The layout has one width for each shown item, so the check above also covers this index.
    return itemFramesIn(menuFrame(), layoutFor(shownItems_))[index];
}

std::optional<size_t> UIMenuController::itemIndexAtPoint(Point point) const {
    if (!visible_) return std::nullopt;
    const auto frames = itemFramesIn(menuFrame(), layoutFor(shownItems_));
    for (size_t index = 0; index < frames.size(); ++index) {
        if (frames[index].contains(point)) return index;
    }
    return std::nullopt;
}

void UIMenuController::draw(Canvas& canvas) const {
    if (!visible_) return;
    const Rect menu = menuFrame();
    const Layout layout = layoutFor(shownItems_);
    canvas.fillRoundedRect(menu, kMenuCornerRadius, kMenuColour);
    const TextStyle title{layout.font, UIColor::white(1), UITextAlignment::center, UILineBreakMode::clip};
    const auto frames = itemFramesIn(menu, layout);
    for (size_t index = 0; index < frames.size(); ++index) {
        // The divider lies on an item's left edge, so the first item has none.
        if (index > 0) canvas.fillRoundedRect({frames[index].origin, {1, frames[index].size.height}}, 0, kDividerColour);
        drawTextLine(canvas, shownItems_[index].title, title, frames[index]);
    }
}

void UIMenuController::markShown() const {
    if (visible_) UIWindow::setScreenNeedsDisplay(menuFrame().outset(UIView::kDisplayMargin));
}

void UIMenuController::reset() {
    items_.clear();
    shownItems_.clear();
    targetRect_ = {};
    targetView_.reset();
    visible_ = false;
}

}  // namespace quenta
