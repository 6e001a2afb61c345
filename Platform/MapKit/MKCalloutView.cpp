/*
 * Lays out and draws the bubble over a selected annotation. show() copies the texts, borrows the
 * accessory views and sets the frame from their sizes, so it has to run again whenever one of
 * these or the tip changes. clear() ends the loan, and show() starts with it so that a replaced
 * accessory does not stay behind.
 */
#include "Platform/MapKit/MKCalloutView.h"

#include <algorithm>

#include "Platform/MapKit/MKAnnotationView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {
namespace {

std::shared_ptr<UILabel> calloutLabel(UIFont font) {
    auto label = std::make_shared<UILabel>();
    label->setFont(font);
    label->setTextColor(UIColor::white(1));
    label->setBackgroundColor(std::nullopt);
    return label;
}

double textWidth(const UILabel& label) {
    // An empty label asks for no width, which leaves the other label or kMinTextWidth to decide.
    if (label.text().empty()) return 0;
    return label.sizeThatFits({MKCalloutView::kMaxTextWidth, 100}).width;
}

}  // namespace

MKCalloutView::MKCalloutView()
    : title_(calloutLabel(UIFont::boldSystemFontOfSize(16))), subtitle_(calloutLabel(UIFont::systemFontOfSize(12))) {}

std::shared_ptr<MKCalloutView> MKCalloutView::make() {
    auto callout = std::make_shared<MKCalloutView>();
    callout->addSubview(callout->title_);
    callout->addSubview(callout->subtitle_);
    return callout;
}

void MKCalloutView::clear() {
    if (left_) left_->removeFromSuperview();
    if (right_) right_->removeFromSuperview();
    left_ = nullptr;
    right_ = nullptr;
}

void MKCalloutView::show(const MKAnnotationView& view, Point tip) {
    clear();
    title_->setText(view.annotation()->title());
    subtitle_->setText(view.annotation()->subtitle().value_or(""));
    left_ = view.leftCalloutAccessoryView();
    right_ = view.rightCalloutAccessoryView();
    const Size leftSize = left_ ? left_->frame().size : Size{};
    const Size rightSize = right_ ? right_->frame().size : Size{};
    const double text = std::clamp(std::max(textWidth(*title_), textWidth(*subtitle_)), kMinTextWidth, kMaxTextWidth);
    // With no accessory taller than 36 the body is 36 + 14 = 50 points high.
    const double bodyHeight = std::max({leftSize.height, rightSize.height, 36.0}) + 2 * kPadding;
    // x moves rightwards past each part and its padding and ends as the full width. A left
    // accessory 30 wide and a text of 100 give 7 + 30 + 7 + 100 + 7 = 151.
    double x = kPadding;
    if (left_) {
        left_->setFrame({{x, (bodyHeight - leftSize.height) / 2}, leftSize});
        addSubview(left_);
        x += leftSize.width + kPadding;
    }
    const bool hasSubtitle = !subtitle_->text().empty();
    // In a body 50 high the title starts at y 4 with a subtitle below it at 25, or at y 14 when it
    // stands alone.
    title_->setFrame({x, hasSubtitle ? bodyHeight / 2 - 21 : bodyHeight / 2 - 11, text, 21});
    subtitle_->setFrame({x, bodyHeight / 2, text, 16});
    x += text + kPadding;
    if (right_) {
        right_->setFrame({{x, (bodyHeight - rightSize.height) / 2}, rightSize});
        addSubview(right_);
        x += rightSize.width + kPadding;
    }
    // The frame's bottom middle is the tip: the body and the arrow both lie above it.
    setFrame({tip.x - x / 2, tip.y - bodyHeight - kArrowHeight, x, bodyHeight + kArrowHeight});
    setNeedsDisplay();
}

void MKCalloutView::drawContent(Canvas& canvas) const {
    const Rect box = bounds();
    const UIColor colour = UIColor::white(0.12, 0.9);
    const double body = box.size.height - kArrowHeight;
    canvas.fillRoundedRect({0, 0, box.size.width, body}, 8, colour);
    // The arrow: narrowing steps down to the tip.
    for (int step = 0; step < static_cast<int>(kArrowHeight); ++step) {
        // Rows one point high shrink from 20 points wide at the body to 2 in the last row.
        const double half = kArrowHeight - step;
        canvas.fillRoundedRect({box.size.width / 2 - half, body + step, 2 * half, 1}, 0, colour);
    }
}

}  // namespace quenta
