/*
 * Lays out a label and a picture once, in the constructor, from the width of the given frame.
 * Later size changes are left to the autoresizing masks, and setTipText changes nothing but the
 * label's text.
 */
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"

#include <algorithm>

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

HVUINoDataTipView::HVUINoDataTipView(Rect frame) : UIView(frame) {
    const double width = frame.size.width;
    setAutoresizingMask(flexibleWidth | flexibleHeight);

    // The label holds its two lines also where the font's lines are higher than 15 points.
    const UIFont font = UIFont::boldSystemFontOfSize(12);
    // A line height of 14 keeps the 30 points; one of 18 gives 36.
    const double height = std::max(30.0, 2 * TextMeasurer::current().lineHeight(font));
    tipLabel_ = std::make_shared<UILabel>(Rect{{0, 17}, {width, height}});
    tipLabel_->setAutoresizingMask(flexibleWidth);
    tipLabel_->setFont(font);
    tipLabel_->setNumberOfLines(2);
    tipLabel_->setTextAlignment(UITextAlignment::center);
    tipLabel_->setTextColor(UIColor::rgba(213 / 255.0, 213 / 255.0, 213 / 255.0));
    tipLabel_->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    addSubview(tipLabel_);

    // Centred through its left edge: a width of 320 gives (320 - 155) / 2 = 82.5.
    pictureView_ = std::make_shared<UIImageView>(Rect{{(width - kPictureSize.width) / 2, 155}, kPictureSize});
    pictureView_->setImage(UIImage::imageNamed("nodata.png"));
    // The margins take up a change of the superview's size; the picture keeps its own.
    pictureView_->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleTopMargin | flexibleBottomMargin);
    addSubview(pictureView_);
}

void HVUINoDataTipView::setTipText(const std::string& text) { tipLabel_->setText(text); }

}  // namespace quenta
