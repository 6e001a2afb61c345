/*
 * Measures and draws a label's text, with each setter storing its value and asking for a redraw.
 * displayedFont settles the font first, and sizeThatFits, isTextCut and drawContent all start from
 * it, so measuring and drawing agree on a shrunk font. drawContent then takes its height from
 * sizeThatFits and centres the block in the bounds.
 */
#include "Platform/UIKit/UILabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/UIKit/Canvas.h"

namespace quenta {

namespace {
constexpr double kUnbounded = std::numeric_limits<double>::max();
}

UILabel::UILabel(Rect frame) : UIView(frame) { setUserInteractionEnabled(false); }

void UILabel::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

void UILabel::setFont(UIFont font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void UILabel::setTextColor(UIColor color) {
    textColor_ = color;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(UITextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(int lines) {
    numberOfLines_ = lines > 0 ? lines : 0;
    setNeedsDisplay();
}

void UILabel::setLineBreakMode(UILineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    setNeedsDisplay();
}

void UILabel::setShadowColor(std::optional<UIColor> color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void UILabel::setShadowOffset(Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void UILabel::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

UIFont UILabel::displayedFont() const {
    // Shrinking applies to one-line labels only; with several lines, or no line limit, the font
    // stays as set.
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1) return font_;
    const double width = bounds().size.width;
    const auto& measurer = TextMeasurer::current();
    const auto oneLineWidth = [&](double size) {
        return measurer.measure(text_, UIFont(font_.family(), size, font_.weight()), {kUnbounded, kUnbounded},
                                UILineBreakMode::clip).width;
    };
    const double full = oneLineWidth(font_.pointSize());
    if (full <= width || full <= 0) return font_;
    // Widths grow in proportion to the size, so one step reaches the size that fits.
    const double fitting = std::max(minimumFontSize_, font_.pointSize() * width / full);
    // The cap keeps a minimum larger than the font's own size from enlarging the text.
    return {font_.family(), std::min(fitting, font_.pointSize()), font_.weight()};
}

Size UILabel::sizeThatFits(Size size) const {
    const auto& measurer = TextMeasurer::current();
    const UIFont font = displayedFont();
    // A width of zero or less means no limit.
    const double width = size.width > 0 ? size.width : kUnbounded;
    const double height = numberOfLines_ > 0 ? measurer.lineHeight(font) * numberOfLines_ : kUnbounded;
    const UILineBreakMode mode = numberOfLines_ == 1 ? UILineBreakMode::clip : lineBreakMode_;
    // One line is measured at its natural width and capped afterwards; with more lines the width
    // limit has to go into the measuring, since it decides where they wrap.
    const Size measured = measurer.measure(text_, font, {numberOfLines_ == 1 ? kUnbounded : width, height}, mode);
    return {std::min(measured.width, width), measured.height};
}

bool UILabel::isTextCut() const {
    if (text_.empty()) return false;
    const auto& measurer = TextMeasurer::current();
    const UIFont font = displayedFont();
    const Size box = bounds().size;
    const double lineHeight = measurer.lineHeight(font);
    if (numberOfLines_ == 1) {
        const Size line = measurer.measure(text_, font, {kUnbounded, kUnbounded}, UILineBreakMode::clip);
        // Text that measures taller than one line counts as cut even when its width fits.
        return line.width > box.width || line.height > lineHeight;
    }
    const double needed = measurer.measure(text_, font, {box.width, kUnbounded}, lineBreakMode_).height;
    // Only whole lines count as shown: at a line height of 20, a box 50 high shows two lines (40),
    // so text needing 60 is cut. A box 10 high still counts one line. The test on lineHeight
    // avoids dividing by zero.
    double shown = lineHeight > 0 ? std::max(1.0, std::floor(box.height / lineHeight)) * lineHeight : needed;
    if (numberOfLines_ > 0) shown = std::min(shown, numberOfLines_ * lineHeight);
    return needed > shown;
}

void UILabel::drawContent(Canvas& canvas) const {
    if (text_.empty()) return;
    const Rect box = bounds();
    // Lines that fit stand centred; a single line taller than the label stands centred too,
    // overflowing it evenly above and below.
    const UIFont font = displayedFont();
    const double fitting = sizeThatFits(box.size).height;
    // With lines of 20, three lines (60) in a box 50 high get 50, the box's height. One line in a
    // box 10 high keeps its 20 and starts at (10 - 20) / 2 = -5.
    const double height = std::max(std::min(fitting, box.size.height),
                                   std::min(TextMeasurer::current().lineHeight(font), fitting));
    const Rect lines{{box.minX(), box.minY() + (box.size.height - height) / 2}, {box.size.width, height}};
    TextStyle style{font, textColor_, textAlignment_, lineBreakMode_};
    if (shadowColor_) {
        TextStyle shadow = style;
        shadow.color = *shadowColor_;
        canvas.drawText(text_, shadow, lines.offsetBy(shadowOffset_.width, shadowOffset_.height));
    }
    canvas.drawText(text_, style, lines);
}

}  // namespace quenta
