/*
 * Draws a rounded token and sizes it to its text. The same padding constants serve sizeThatFits
 * and layoutSubviews, so a cell given its fitting size has just the room the measured text needs,
 * unless the width cap cuts it. Selection changes both the label's colours and the gradient behind
 * it.
 */
#include "iPhone/UI/CustomUIkit/RQPickerTextFieldCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/TextMeasurer.h"

namespace quenta {
namespace {

constexpr double kLabelLeft = 8;
constexpr double kLabelTop = 3;
constexpr double kUnboundedExtent = 1e6;

UIColor rgb(int red, int green, int blue) { return UIColor::rgba(red / 255.0, green / 255.0, blue / 255.0); }

}  // namespace

std::shared_ptr<RQPickerTextFieldCell> RQPickerTextFieldCell::create(Rect frame) {
    auto cell = std::make_shared<RQPickerTextFieldCell>(frame);
    // The constructor does not attach the label, so a cell built without create shows no text.
    cell->addSubview(cell->label_);
    return cell;
}

RQPickerTextFieldCell::RQPickerTextFieldCell(Rect frame) : UIView(frame) {
    setBackgroundColor(std::nullopt);
    label_->setFont(UIFont::systemFontOfSize(14));
    label_->setTextColor(UIColor::rgba(0, 0, 0));
    label_->setLineBreakMode(UILineBreakMode::tailTruncation);
    label_->setBackgroundColor(std::nullopt);
}

void RQPickerTextFieldCell::setSelected(bool selected) {
    selected_ = selected;
    label_->setHighlighted(selected);
    label_->setTextColor(selected ? UIColor::white(1) : UIColor::rgba(0, 0, 0));
    setNeedsDisplay();
}

void RQPickerTextFieldCell::layoutSubviews() {
    const Rect box = bounds();
    label_->setFrame({{kLabelLeft, kLabelTop}, {box.size.width - 2 * kLabelLeft, box.size.height - 2 * kLabelTop}});
}

Size RQPickerTextFieldCell::sizeThatFits(Size) const {
    const Size text = sizeWithFont(label_->text(), label_->font(), {kUnboundedExtent, kUnboundedExtent},
                                   UILineBreakMode::tailTruncation);
    // A text 100 wide and 17 high gives 116 by 23; one 300 wide is capped at 250, which leaves the
    // label 234 and cuts the tail.
    return {std::min(text.width + 2 * kLabelLeft, kMaximumWidth), text.height + 2 * kLabelTop};
}

void RQPickerTextFieldCell::drawContent(Canvas& canvas) const {
    const Rect pill = UIEdgeInsets{1, 1, 1, 1}.inset(bounds());
    // Half the height makes the ends round: a cell 23 high has a pill 21 high, and 10.5 rounds to
    // 11.
    const double radius = std::round(pill.size.height / 2);
    if (selected_) {
        canvas.fillRoundedRectWithVerticalGradient(pill, radius, rgb(79, 144, 255), rgb(49, 90, 255));
    } else {
        canvas.fillRoundedRectWithVerticalGradient(pill, radius, rgb(221, 231, 248), rgb(188, 206, 241));
    }
}

}  // namespace quenta
