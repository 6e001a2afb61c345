/*
 * Builds a badge from a background image view and a label, then refits both to each new text. The
 * frame given at creation is kept in orgFrame_, and every resize starts from it and not from the
 * current frame, so repeated texts do not make the badge drift.
 */
#include "iPhone/UI/CustomUIkit/UIBadgeView.h"

#include "Platform/UIKit/TextMeasurer.h"

namespace quenta {
namespace {

constexpr double kBackgroundCap = 11;
const Size kTextBox{50, 15};

}  // namespace

std::shared_ptr<UIBadgeView> UIBadgeView::create(Rect frame, const std::string& bgImage) {
    auto badge = std::make_shared<UIBadgeView>(frame);
    const Rect inside{0, 0, frame.size.width, frame.size.height};
    badge->background_ = std::make_shared<UIImageView>(inside);
    badge->background_->setImage(UIImage::imageNamed(bgImage.empty() ? "unread_bg.png" : bgImage)
                                     ->stretchableImageWithLeftCapWidth(kBackgroundCap, kBackgroundCap));
    badge->textlbl_ = std::make_shared<UILabel>(inside);
    badge->textlbl_->setTextAlignment(UITextAlignment::center);
    badge->textlbl_->setBackgroundColor(std::nullopt);
    badge->textlbl_->setTextColor(UIColor::white(1));
    badge->textlbl_->setFont(UIFont::systemFontOfSize(12));
    badge->addSubview(badge->background_);
    badge->addSubview(badge->textlbl_);
    return badge;
}

UIBadgeView::UIBadgeView(Rect frame) : UIView(frame), orgFrame_(frame) {}

void UIBadgeView::setText(const std::string& text) {
    // Hiding leaves the label's old text and the frame as they were; the next non-empty text
    // replaces both.
    if (text.empty()) {
        setHidden(true);
        return;
    }
    setHidden(false);
    if (textlbl_) textlbl_->setText(text);
    const double width =
        sizeWithFont(text, UIFont::systemFontOfSize(12), kTextBox, UILineBreakMode::characterWrap).width + kTextPadding;
    // With an original x of 100 and width of 20, a text 30 wide gives width 36, excess 16 and x
    // 84, so the right edge stays at 120. A text 8 wide gives width 14 and keeps x at 100.
    const double excess = width - orgFrame_.size.width;
    const double x = excess > 0 ? orgFrame_.origin.x - excess : orgFrame_.origin.x;
    setFrame(Rect{x, orgFrame_.origin.y, width, orgFrame_.size.height});
    for (const auto& subview : subviews()) subview->setFrame(Rect{0, 0, width, orgFrame_.size.height});
}

}  // namespace quenta
