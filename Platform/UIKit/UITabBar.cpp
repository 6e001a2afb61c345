/*
 * Divides the bar's width equally among its items and uses those same frames to place drawing,
 * badges and taps. A tap does not change the selection by itself: it calls the action set by the
 * owner, who answers with setSelectedIndex. Items are told which bar shows them, so a later change
 * to a title, image or badge can have the bar drawn again.
 */
#include "Platform/UIKit/UITabBar.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
constexpr double kUnboundedBadgeWidth = 1e6;
constexpr double kImageTop = 4;
constexpr double kTitleTop = 34;
constexpr double kTitleHeight = 13;
constexpr double kBadgePadding = 6;
constexpr UIColor kTabBarColour{0.12, 0.12, 0.13, 1};
constexpr UIColor kSelectedItemColour{1, 1, 1, 0.15};
constexpr UIColor kItemTitleColour{0.6, 0.6, 0.6, 1};
constexpr UIColor kSelectedTitleColour{1, 1, 1, 1};
constexpr UIColor kBadgeColour{0.9, 0.1, 0.1, 1};
const UIFont kItemTitleFont = UIFont::boldSystemFontOfSize(10);
const UIFont kBadgeFont = UIFont::boldSystemFontOfSize(13);
}  // namespace

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items) {
    // selected_ is left as it was and may lie past the new items, in which case no item is drawn
    // selected; callers set the index after the items.
    items_ = std::move(items);
    for (const auto& item : items_) item->setShownIn(weak_from_this());
    setNeedsDisplay();
}

void UITabBar::setSelectedIndex(std::optional<size_t> index) {
    selected_ = index;
    setNeedsDisplay();
}

Rect UITabBar::itemFrame(size_t index) const {
    if (index >= items_.size()) return {};
    const Rect bar = bounds();
    const double width = bar.size.width / static_cast<double>(items_.size());
    return {{bar.minX() + width * static_cast<double>(index), bar.minY()}, {width, bar.size.height}};
}

Rect UITabBar::badgeFrame(size_t index) const {
    if (index >= items_.size() || !items_[index]->badgeValue()) return {};
    const Rect item = itemFrame(index);
    // The huge bounds keep the text from wrapping or being cut while it is measured, so the result
    // is its natural width.
    const double textWidth = sizeWithFont(*items_[index]->badgeValue(), kBadgeFont, {kUnboundedBadgeWidth, kUnboundedBadgeWidth}, UILineBreakMode::clip).width;
    // At least as wide as high, so a single digit gives a circle, and at most as wide as the item.
    const double width = std::min(item.size.width, std::max(kBadgeHeight, textWidth + 2 * kBadgePadding));
    // Starts 7.5 points right of the item's centre unless that would push it over the item's right
    // edge. For an item from 0 to 64 a badge 18 wide starts at 39.5, while one 30 wide is pulled
    // back to 34.
    const double left = std::min(item.center().x + kImageSide / 4, item.maxX() - width);
    return {{left, item.minY() + 1}, {width, kBadgeHeight}};
}

void UITabBar::touchesEnded(const UITouch& touch) {
    const Point point = touch.locationInView(this);
    for (size_t index = 0; index < items_.size(); ++index) {
        if (itemFrame(index).contains(point)) {
            tapItem(index);
            return;
        }
    }
}

void UITabBar::drawContent(Canvas& canvas) const {
    if (backgroundImage_) {
        canvas.drawImage(*backgroundImage_, bounds());
    } else if (!backgroundColor()) {
        // The bar's own colour is painted only when neither a picture nor a background colour has
        // been set.
        canvas.fillRoundedRect(bounds(), 0, kTabBarColour);
    }
    for (size_t index = 0; index < items_.size(); ++index) {
        const UITabBarItem& item = *items_[index];
        const Rect box = itemFrame(index);
        const bool selected = selected_ == index;
        if (selected) canvas.fillRoundedRect(UIEdgeInsets{2, 2, 2, 2}.inset(box), 4, kSelectedItemColour);
        const auto& image = selected && item.selectedImage() ? item.selectedImage() : item.image();
        if (image) canvas.drawImage(*image, {{box.center().x - kImageSide / 2, box.minY() + kImageTop}, {kImageSide, kImageSide}});
        drawTextLine(canvas, item.title(),
                     {kItemTitleFont, selected ? kSelectedTitleColour : kItemTitleColour, UITextAlignment::center, UILineBreakMode::tailTruncation},
                     {{box.minX(), box.minY() + kTitleTop}, {box.size.width, kTitleHeight}});
        const Rect badge = badgeFrame(index);
        // An item without a badge value has an empty frame, so the dereference of badgeValue()
        // below is reached only when there is one.
        if (badge.size.isEmpty()) continue;
        canvas.fillRoundedRect(badge, kBadgeHeight / 2, kBadgeColour);
        drawTextLine(canvas, *item.badgeValue(),
                     {kBadgeFont, UIColor::white(1), UITextAlignment::center, UILineBreakMode::clip}, badge);
    }
}

}  // namespace quenta
