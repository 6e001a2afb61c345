/*
 * Lays out and fills one selectable icon with its caption. create makes the picture, name line and
 * selection mark that the other methods use unchecked, so a control must come from it and not from
 * the bare constructor. setIconInfo then fills these parts, adding the tag line when an info first
 * needs one, and a tap passes through selfIconClick to the delegate.
 */
#include "iPhone/UI/CustomUIkit/HVUIIconControl.h"

namespace quenta {
namespace {

std::shared_ptr<UILabel> makeLine(Rect frame, double fontSize) {
    auto line = std::make_shared<UILabel>(frame);
    line->setBackgroundColor(std::nullopt);
    line->setFont(UIFont::systemFontOfSize(fontSize));
    line->setTextAlignment(UITextAlignment::center);
    line->setTextColor(UIColor::rgba(0.2, 0.2, 0.2));
    return line;
}

}  // namespace

std::shared_ptr<HVUIIconControl> HVUIIconControl::create(Rect frame, int imageType) {
    auto control = std::make_shared<HVUIIconControl>(frame);
    const double width = frame.size.width, height = frame.size.height;
    // The 78 is the picture's 62, a gap of 2 and the name's 14, centred as one block. At a height
    // of 110 the picture starts at 16 and the name at 80; a tag line would follow at 94, outside
    // the centred block.
    control->icon_ = HVUIImageControl::initWithFrameAndImageType(
        Rect{(width - kIconSide) / 2, (height - 78) / 2, kIconSide, kIconSide}, imageType);
    // Once it shows a picture the picture stops taking touches, so a tap reaches the control.
    control->icon_->setDisableWhenExist(true);
    control->icon_->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleTopMargin |
                                        flexibleBottomMargin);
    control->addSubview(control->icon_);
    const Rect picture = control->icon_->frame();
    control->iconName_ = makeLine(Rect{0, picture.origin.y + picture.size.height + 2, width, 14}, 12);
    control->addSubview(control->iconName_);
    control->selectMark_ = std::make_shared<UIImageView>(Rect{width - kMarkSide, height - kMarkSide, kMarkSide, kMarkSide});
    control->selectMark_->setImage(UIImage::imageNamed("multi_selected_total.png"));
    control->selectMark_->setHidden(true);
    control->addSubview(control->selectMark_);
    // The parts belong to the control, so its action may call it directly.
    control->addTarget(control.get(), [raw = control.get()](UIControl&) { raw->selfIconClick(); }, touchUpInside);
    return control;
}

HVUIIconControl::HVUIIconControl(Rect frame) : UIButton(frame) {}

const std::shared_ptr<UILabel>& HVUIIconControl::iconTag() {
    if (!iconTag_) {
        const Rect name = iconName_->frame();
        iconTag_ = makeLine(Rect{name.origin.x, name.origin.y + name.size.height, name.size.width, 12}, 10);
        addSubview(iconTag_);
    }
    return iconTag_;
}

void HVUIIconControl::setIconInfo(std::shared_ptr<IconInfo> info) {
    // Compares pointers, so an info changed in place and passed again is not redrawn. A null info
    // is stored but leaves the shown parts as they are.
    if (info == iconInfo_) return;
    iconInfo_ = std::move(info);
    if (!iconInfo_) return;
    icon_->setImageType(static_cast<int>(iconInfo_->iconType()));
    icon_->setResourceID(iconInfo_->iconResId().value_or(""));
    iconName_->setText(iconInfo_->iconName().value_or(""));
    if (iconInfo_->hasIconTag()) {
        iconTag()->setText(iconInfo_->iconTag().value_or(""));
    } else if (iconTag_) {
        // A reused control may still show the previous info's tag; the line is emptied and kept
        // for later.
        iconTag_->setText("");
    }
}

void HVUIIconControl::setSelected(bool selected) {
    UIButton::setSelected(selected);
    selectMark_->setHidden(!selected);
}

void HVUIIconControl::selfIconClick() {
    // The lock keeps the delegate alive during the call; if it is already gone, the tap does
    // nothing.
    if (auto delegate = delegate_.lock()) delegate->iconClick(*this);
}

}  // namespace quenta
