/*
 * Builds the loading strip with its spinner already turning; the caller adds the returned view to
 * a screen.
 */
#include "iPhone/UI/Chat/ChatLoadingStrip.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta::ChatLoadingStrip {

std::shared_ptr<UIView> make(double top) {
    auto strip = std::make_shared<UIView>(Rect{0, top, 320, 44});
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner->setFrame(Rect{90, 10, 24, 24});
    spinner->startAnimating();
    strip->addSubview(spinner);
    auto label = std::make_shared<UILabel>(Rect{84, 12, 160, 20});
    label->setTextColor(UIColor::gray());
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextAlignment(UITextAlignment::center);
    // Clear because the label, spanning x 84 to 244, lies over the spinner at 90 to 114, which a
    // filled background would cover.
    label->setBackgroundColor(std::nullopt);
    label->setText(kText);
    strip->addSubview(label);
    return strip;
}

}  // namespace quenta::ChatLoadingStrip
