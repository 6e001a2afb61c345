#include "iPhone/UI/Documents/MapCalloutParts.h"

#include "Platform/UIKit/Canvas.h"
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
    setFrame({frame.origin, {looking ? 50.0 : 24.0, 24}});
    detail_->setFrame({looking ? 26.0 : 0.0, 0, 24, 24});
    if (looking) {
        spinner_->startAnimating();
    } else {
        spinner_->stopAnimating();
    }
}

namespace {

// The round blue button with its arrow that opens what a callout names.
class MapDetailButton : public UIButton {
public:
    MapDetailButton() : UIButton(Rect{0, 0, 24, 24}, ButtonType::detailDisclosure) {}

protected:
    void drawContent(Canvas& canvas) const override {
        const Rect circle{1, 1, 22, 22};
        canvas.fillRoundedRect(circle, 11, isHighlighted() ? UIColor::rgba(0.1, 0.3, 0.6) : UIColor::rgba(0.15, 0.45, 0.85));
        drawTextLine(canvas, "›", {UIFont::boldSystemFontOfSize(20), UIColor::white(1), UITextAlignment::center, UILineBreakMode::clip},
                     circle);
    }
};

}  // namespace

std::shared_ptr<UIButton> makeMapDetailButton() {
    auto button = std::make_shared<MapDetailButton>();
    button->setTag(0);
    return button;
}

}  // namespace quenta
