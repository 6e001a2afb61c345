/*
 * Works out what a navigation bar shows from its top item and back item, then lays out, draws and
 * hit-tests it. leftButton picks either a back button or the top item's own button, and the frame
 * methods turn the buttons into rectangles that layout, drawing and touches share. Views supplied
 * by the items become subviews in layoutSubviews, while drawContent paints the rest. placedViews_
 * remembers which subviews came from the items, so that a later layout can take them out.
 */
#include "Platform/UIKit/UINavigationBar.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
constexpr double kButtonPadding = 10;
constexpr double kButtonCornerRadius = 5;
constexpr double kHairline = 0.5;
constexpr double kUnboundedTitleWidth = 1e6;
constexpr UIColor kNavigationBarColour{0.16, 0.4, 0.7, 1};
constexpr UIColor kTranslucentBarColour{0, 0, 0, 0.6};
constexpr UIColor kHairlineColour{0, 0, 0, 0.3};
constexpr UIColor kBarButtonColour{0, 0, 0, 0.2};
const UIFont kNavigationTitleFont = UIFont::boldSystemFontOfSize(18);
const UIFont kButtonFont = UIFont::boldSystemFontOfSize(13);

// An image button's picture, scaled down to the button's height when taller.
Size imageSize(const UIImage& image) {
    const Size size = image.size();
    if (size.height <= UINavigationBar::kButtonHeight) return size;
    // Both sides shrink by the same factor, so the picture keeps its shape; if the button height
    // were 30, an 80 by 60 picture would become 40 by 30.
    return {size.width * UINavigationBar::kButtonHeight / size.height, UINavigationBar::kButtonHeight};
}
}  // namespace

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items) {
    items_ = std::move(items);
    // weak_from_this is empty until a shared_ptr owns the bar, so items set before that would get
    // no bar.
    for (const auto& item : items_) item->setShownIn(weak_from_this());
    setNeedsLayout();
    setNeedsDisplay();
}

bool UINavigationBar::showsBackButton() const {
    const auto top = topItem();
    // A left button of the top item takes the back button's place. `top` is used without a check,
    // so there must be a top item whenever there is a back item.
    return backItem() && !top->hidesBackButton() && !top->leftBarButtonItem();
}

std::string UINavigationBar::backButtonTitle() const {
    const auto back = backItem();
    if (!back) return {};
    // An item set for this purpose wins even with an empty title; the generic title replaces only
    // an empty title of the back item itself.
    if (const auto& item = back->backBarButtonItem()) return item->title();
    return back->title().empty() ? kGenericBackTitle : back->title();
}

void UINavigationBar::tapBackButton() const {
    if (showsBackButton() && backAction_) backAction_();
}

std::shared_ptr<UIBarButtonItem> UINavigationBar::leftButton() const {
    if (showsBackButton()) {
        // Made anew on each call, for measuring and drawing; a tap on it goes through
        // tapBackButton, and pointers from two calls never match.
        return std::make_shared<UIBarButtonItem>(backButtonTitle(), UIBarButtonItem::Style::bordered, nullptr);
    }
    const auto top = topItem();
    return top ? top->leftBarButtonItem() : nullptr;
}

Rect UINavigationBar::buttonFrame(const std::shared_ptr<UIBarButtonItem>& button, bool atLeft) const {
    // An empty frame stands for no button, and drawContent counts it as taking no room.
    if (!button) return {};
    Size size{0, kButtonHeight};
    if (const auto& view = button->customView()) {
        // A custom view keeps its own size, whatever kButtonHeight is.
        size = view->bounds().size;
    } else if (const auto& image = button->image()) {
        size.width = imageSize(*image).width + 2 * kButtonPadding;
    } else {
        size.width = sizeWithFont(button->title(), kButtonFont, {kUnboundedTitleWidth, kUnboundedTitleWidth}, UILineBreakMode::clip).width +
                     2 * kButtonPadding;
    }
    const Rect bar = bounds();
    // The right button is set back by its own width, so its outer edge keeps the same margin as
    // the left one's.
    const double left = atLeft ? bar.minX() + kEdgeMargin : bar.maxX() - kEdgeMargin - size.width;
    return {{left, bar.minY() + (bar.size.height - size.height) / 2}, size};
}

Rect UINavigationBar::leftButtonFrame() const { return buttonFrame(leftButton(), true); }

Rect UINavigationBar::rightButtonFrame() const {
    const auto top = topItem();
    return buttonFrame(top ? top->rightBarButtonItem() : nullptr, false);
}

void UINavigationBar::layoutSubviews() {
    // The wanted views are gathered before anything is removed, so a view that stays is not taken
    // out and added again.
    std::vector<std::pair<std::shared_ptr<UIView>, Rect>> wanted;
    if (const auto top = topItem()) {
        if (const auto left = leftButton(); left && left->customView()) wanted.emplace_back(left->customView(), leftButtonFrame());
        if (const auto& right = top->rightBarButtonItem(); right && right->customView()) {
            wanted.emplace_back(right->customView(), rightButtonFrame());
        }
        if (const auto& title = top->titleView()) {
            const Size size = title->bounds().size;
            const Point middle = bounds().center();
            wanted.emplace_back(title, Rect{{middle.x - size.width / 2, middle.y - size.height / 2}, size});
        }
    }
    for (const auto& view : placedViews_) {
        const bool stays = std::any_of(wanted.begin(), wanted.end(), [&](const auto& place) { return place.first == view; });
        // A view that has meanwhile moved to another parent is left there.
        if (!stays && view->superview().get() == this) view->removeFromSuperview();
    }
    placedViews_.clear();
    for (const auto& [view, frame] : wanted) {
        view->setFrame(frame);
        // The frame is refreshed at each layout, but a view already in the bar is not added twice.
        if (view->superview().get() != this) addSubview(view);
        placedViews_.push_back(view);
    }
}

void UINavigationBar::touchesEnded(const UITouch& touch) {
    const Point point = touch.locationInView(this);
    const auto top = topItem();
    // The left button is tested first and wins where the two frames overlap. Both branches use the
    // top item's buttons unchecked, so they need an empty frame to contain no point.
    if (leftButtonFrame().contains(point)) {
        if (showsBackButton()) {
            tapBackButton();
        } else {
            top->leftBarButtonItem()->tap();
        }
    } else if (rightButtonFrame().contains(point)) {
        top->rightBarButtonItem()->tap();
    }
}

namespace {
// A button without a view of its own: its image, or its title in a rounded box.
void drawButton(Canvas& canvas, const UIBarButtonItem& button, Rect frame) {
    // A custom view is a subview and draws itself.
    if (frame.size.isEmpty() || button.customView()) return;
    if (const auto& image = button.image()) {
        const Size size = imageSize(*image);
        canvas.drawImage(*image, {{frame.center().x - size.width / 2, frame.center().y - size.height / 2}, size});
        return;
    }
    // A plain button shows its title with no box behind it.
    if (button.style() != UIBarButtonItem::Style::plain) canvas.fillRoundedRect(frame, kButtonCornerRadius, kBarButtonColour);
    const UIColor colour = button.isEnabled() ? UIColor::white(1) : UIColor::white(1, 0.5);
    drawTextLine(canvas, button.title(), {kButtonFont, colour, UITextAlignment::center, UILineBreakMode::clip}, frame);
}
}  // namespace

void UINavigationBar::drawContent(Canvas& canvas) const {
    const Rect bar = bounds();
    if (backgroundImage_) {
        // The image takes the place of the bar's own colour; with no image but a background colour
        // set, neither is painted here.
        canvas.drawImage(*backgroundImage_, bar);
    } else if (!backgroundColor()) {
        canvas.fillRoundedRect(bar, 0, isTranslucent() ? kTranslucentBarColour : kNavigationBarColour);
    }
    canvas.fillRoundedRect({{bar.minX(), bar.maxY() - kHairline}, {bar.size.width, kHairline}}, 0, kHairlineColour);
    const auto top = topItem();
    if (!top) return;
    const Rect left = leftButtonFrame(), right = rightButtonFrame();
    if (const auto button = leftButton()) drawButton(canvas, *button, left);
    if (const auto& button = top->rightBarButtonItem()) drawButton(canvas, *button, right);
    if (top->titleView()) return;
    // Centred on the bar, as wide as the room the buttons leave on both sides.
    const double side = std::max(left.size.isEmpty() ? 0 : left.maxX() - bar.minX(), right.size.isEmpty() ? 0 : bar.maxX() - right.minX());
    // Taking the wider side twice keeps the title centred: on a bar 320 wide, with buttons taking
    // 70 and 50 and a margin of 5, it gets 320 - 2 * 75 = 170. Buttons that leave no room give 0
    // rather than a negative width.
    const double width = std::max(0.0, bar.size.width - 2 * (side + kEdgeMargin));
    drawTextLine(canvas, top->title(), {kNavigationTitleFont, UIColor::white(1), UITextAlignment::center, UILineBreakMode::tailTruncation},
                 {{bar.center().x - width / 2, bar.minY()}, {width, bar.size.height}});
}

}  // namespace quenta
