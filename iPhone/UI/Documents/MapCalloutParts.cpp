/*
 * Builds the small controls that sit in the map's callouts and switches them between idle and
 * busy. The constructors create and place the parts, and make() attaches them once a shared
 * pointer owns the parent. The tags set here let the tap handler tell the controls apart.
 */
#include "iPhone/UI/Documents/MapCalloutParts.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

MapNearbyButton::MapNearbyButton()
    : UIButton(Rect{0, 0, 63, 35}),
      text_(std::make_shared<UILabel>(Rect{27, 4, 36, 25})),
      spinner_(std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::white)) {
    setTag(kTag);
    setImage(UIImage::imageNamed("button_nearby.png"), UIControl::normal);
    text_->setText("附近");
    text_->setFont(UIFont::systemFontOfSize(14));
    text_->setTextColor(UIColor::white(1));
    text_->setBackgroundColor(std::nullopt);
    spinner_->setFrame({27, 5, 24, 24});
}

std::shared_ptr<MapNearbyButton> MapNearbyButton::make() {
    auto button = std::make_shared<MapNearbyButton>();
    button->addSubview(button->text_);
    button->addSubview(button->spinner_);
    return button;
}

void MapNearbyButton::setSearching(bool searching) {
    // Text and spinner both start at x = 27, so the text must be hidden while the spinner turns.
    text_->setHidden(searching);
    if (searching) {
        spinner_->startAnimating();
    } else {
        spinner_->stopAnimating();
    }
}

MapLookupHolder::MapLookupHolder()
    : UIView(Rect{0, 0, 24, 24}),
      spinner_(std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::white)),
      detail_(makeMapDetailButton()) {
    spinner_->setFrame({0, 1, 22, 22});
}

std::shared_ptr<MapLookupHolder> MapLookupHolder::make() {
    auto holder = std::make_shared<MapLookupHolder>();
    holder->addSubview(holder->spinner_);
    holder->addSubview(holder->detail_);
    return holder;
}

void MapLookupHolder::setLooking(bool looking) {
    const Rect frame = this->frame();
    // Only the size changes and the origin is kept. While looking, the detail button starts at 26,
    // clear of the spinner that ends at 22, and the width is 26 + 24 = 50.
    setFrame({frame.origin, {looking ? 50.0 : 24.0, 24}});
    detail_->setFrame({looking ? 26.0 : 0.0, 0, 24, 24});
    if (looking) {
        spinner_->startAnimating();
    } else {
        spinner_->stopAnimating();
    }
}

std::shared_ptr<UIButton> makeMapDetailButton() {
    auto button = std::make_shared<UIButton>(Rect{0, 0, 24, 24}, UIButton::ButtonType::detailDisclosure);
    // Must differ from MapNearbyButton::kTag, which the tap handler tests for.
    button->setTag(0);
    return button;
}

}  // namespace quenta
