/*
 * Builds the parts of a network-failure banner at fixed places and puts them into the view later.
 * The constructor only creates and styles them; attachParts adds them, and it runs from each
 * getter as well as when the banner joins a superview. Whichever comes first does the work and
 * later calls find it done, so an owner may set up the button before showing the banner.
 */
#include "iPhone/UI/Chat/HVUIStatusBarView.h"

#include <string>

namespace quenta {

namespace {
const UIColor kTextColour = UIColor::rgba(49 / 255.0, 49 / 255.0, 49 / 255.0);
const UIColor kHintColour = UIColor::rgba(88 / 255.0, 119 / 255.0, 133 / 255.0);

// The background has zero alpha, so the banner's picture shows through behind the text.
std::shared_ptr<UILabel> makeLabel(Rect frame, std::string text, double fontSize, UIColor colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(std::move(text));
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    return label;
}
}  // namespace

HVUIStatusBarView::HVUIStatusBarView(Rect frame)
    : UIView(frame),
      background_(std::make_shared<UIImageView>(makeRect(0, 0, frame.size.width, frame.size.height))),
      icon_(std::make_shared<UIImageView>(makeRect(15, 9, 11, 25))),
      titleLabel_(makeLabel(makeRect(41, 9, 180, 14), "当前网络不可用", 14, kTextColour)),
      detailLabel_(makeLabel(makeRect(41, 27, 180, 12), "请检查手机网3G络或WiFi网络设置", 11, kHintColour)),
      detailButton_(std::make_shared<UIButton>(makeRect(233, 11, 74, 26), UIButton::ButtonType::custom)) {
    // Caps of 10 keep the picture's left and top edges undistorted, and only the part beyond them
    // stretches to the banner's size.
    background_->setImage(UIImage::imageNamed("toptips_bg")->stretchableImageWithLeftCapWidth(10, 10));
    icon_->setImage(UIImage::imageNamed("toptips_ic_error"));
    detailButton_->setTitle("点击重试", UIControl::normal);
    detailButton_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    detailButton_->setTitleColor(kTextColour, UIControl::normal);
    detailButton_->setBackgroundImage(UIImage::imageNamed("toptips_btn"), UIControl::normal);
}

void HVUIStatusBarView::attachParts() {
    // The background stands for all five parts: they are added together, so finding it here means
    // the rest were added too.
    if (background_->superview().get() == this) return;
    // The order is the stacking order: the background goes first, or it would cover the others.
    for (const std::shared_ptr<UIView>& part :
         std::initializer_list<std::shared_ptr<UIView>>{background_, icon_, titleLabel_, detailLabel_, detailButton_}) {
        addSubview(part);
    }
}

const std::shared_ptr<UILabel>& HVUIStatusBarView::titleLabel() {
    attachParts();
    return titleLabel_;
}

const std::shared_ptr<UILabel>& HVUIStatusBarView::detailLabel() {
    attachParts();
    return detailLabel_;
}

const std::shared_ptr<UIButton>& HVUIStatusBarView::detailButton() {
    attachParts();
    return detailButton_;
}

}  // namespace quenta
