/*
 * Shows a laid-out hypertext by drawing its plain runs and pictures and laying buttons over its
 * links and places. setHypertext and fixSizeWithWidth both rebuild the buttons from the current
 * pieces and ask for a redraw. A tap travels back from the button's tag to the piece and from
 * there to the parsed item, which supplies the URL or the place.
 */
#include "iPhone/UI/Shared/HVHypertextView.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/HypertextTokens.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

HVHypertextView::HVHypertextView(Rect frame) : UIView(frame) { setBackgroundColor(std::nullopt); }

void HVHypertextView::setHypertext(std::shared_ptr<HVHypertext> hypertext) {
    // Compares pointers only, so a new layout made inside the same hypertext object is not noticed
    // here; fixSizeWithWidth is the call that rebuilds the buttons for it.
    if (hypertext == hypertext_) return;
    hypertext_ = std::move(hypertext);
    makeButtons();
    setNeedsDisplay();
}

Size HVHypertextView::fixSizeWithWidth(double width) {
    if (!hypertext_) return {};
    if (hypertext_->maxWidth() != width) hypertext_->wrapHypertextWithWidth(width);
    Rect frame = this->frame();
    frame.size = hypertext_->curSize();
    setFrame(frame);
    makeButtons();
    setNeedsDisplay();
    return hypertext_->curSize();
}

// Drops every subview, not just the buttons, so a view added here by other code would go too. The
// buttons must be rebuilt after each wrap, because their tags are positions in the piece list.
void HVHypertextView::makeButtons() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    if (!hypertext_) return;
    const auto& pieces = hypertext_->itemWrapArray();
    for (size_t index = 0; index < pieces.size(); ++index) {
        const auto& piece = pieces[index];
        const bool isLink = piece.type == HVHypertextItem::kLink;
        if (!isLink && piece.type != HVHypertextItem::kPlace) continue;
        auto button = std::make_shared<UIButton>(piece.rect);
        button->setTag(static_cast<int>(index));
        button->setTitle(piece.text, UIControl::normal);
        if (piece.color) button->setTitleColor(*piece.color, UIControl::normal);
        if (piece.font) button->titleLabel()->setFont(*piece.font);
        // As wide as its label measures the text: a run cut to fit its line may measure a fraction
        // narrower there, and the label would end the link in "…".
        Rect frame = piece.rect;
        frame.size.width = std::max(frame.size.width, button->titleLabel()->sizeThatFits({}).width);
        button->setFrame(frame);
        // The view owns the button and the button its handler, so a strong pointer here would form
        // a cycle and keep the view alive. shared_from_this also requires the view to be held by a
        // shared_ptr before a hypertext with links or places is set.
        std::weak_ptr<HVHypertextView> weakSelf = std::static_pointer_cast<HVHypertextView>(shared_from_this());
        button->addTarget(
            this,
            [weakSelf, isLink](UIControl& sender) {
                auto self = weakSelf.lock();
                if (!self) return;
                const auto& tapped = static_cast<const UIButton&>(sender);
                isLink ? self->urlClicked(tapped) : self->locationClick(tapped);
            },
            UIControl::touchUpInside);
        addSubview(button);
    }
}

// Two pieces cut from one link, say pieces 3 and 4 of item 1, lead to the same item and so to the
// same whole URL. Both indexes are checked against the current lists. The pointer refers into the
// hypertext's own items and holds only until its text changes.
const HVHypertextItem* HVHypertextView::itemOf(const UIButton& button) const {
    if (!hypertext_ || !hypertext_->itemArray() || button.tag() < 0) return nullptr;
    const auto& pieces = hypertext_->itemWrapArray();
    const auto& items = *hypertext_->itemArray();
    const auto index = static_cast<size_t>(button.tag());
    if (index >= pieces.size() || pieces[index].item >= items.size()) return nullptr;
    const HVHypertextItem& item = items[pieces[index].item];
    return item.url ? &item : nullptr;
}

void HVHypertextView::urlClicked(const UIButton& button) {
    // The parser makes links of http:// and ftp:// texts only; the host opens them as URLs.
    if (const auto* item = itemOf(button)) UIApplication::sharedApplication().openURL(*item->url);
}

void HVHypertextView::locationClick(const UIButton& button) {
    const auto* item = itemOf(button);
    if (!item) return;
    const auto place = HypertextTokens::placeOf(*item);
    // Without an opener, or when the item yields no place, the tap does nothing and no map screen
    // is made.
    if (!place || !openScreen_) return;
    auto map = ScreenNavigation::current().placeOnMap(place->name, place->latitude, place->longitude);
    if (!map) return;
    map->setHidesBottomBarWhenPushed(true);
    openScreen_(std::move(map));
}

void HVHypertextView::drawContent(Canvas& canvas) const {
    if (!hypertext_) return;
    for (const auto& piece : hypertext_->itemWrapArray()) {
        // Link and place pieces match neither branch, since their buttons show the text; drawing
        // them here as well would paint it twice.
        if (piece.type == HVHypertextItem::kText && piece.font) {
            TextStyle style;
            style.font = *piece.font;
            style.color = piece.color.value_or(hypertext_->textColor());
            style.lineBreakMode = UILineBreakMode::clip;
            // A little room to the right, so a run is never cut by a rounding of its measure.
            canvas.drawText(piece.text, style, {piece.rect.origin, {piece.rect.size.width + 1, piece.rect.size.height}});
        } else if ((piece.type == HVHypertextItem::kFace || piece.type == HVHypertextItem::kPin) && piece.image) {
            canvas.drawImage(*piece.image, piece.rect);
        }
    }
}

}  // namespace quenta
