#pragma once

#include <optional>
#include <string>

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UITextAlignment.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A view that shows read-only text: one line by default, numberOfLines lines (0 = as many as
// needed), measured with the installed TextMeasurer.
class UILabel : public UIView {
public:
    explicit UILabel(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const UIFont& font() const { return font_; }
    void setFont(UIFont font);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(UIColor color);
    UITextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(UITextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);  // negative reads as 0
    UILineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(UILineBreakMode mode);
    // Shrinks the font (not below minimumFontSize) until one line fits the width.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size > 0 ? size : 0; }
    const std::optional<UIColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<UIColor> color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The font the text is shown in: the font, or the shrunk one when it must fit the width.
    UIFont displayedFont() const;
    // The text's size within the given size and the line limit.
    Size sizeThatFits(Size size) const override;
    // Whether the bounds show less than the whole text: its line is wider than the label, or it
    // needs more lines than the line limit and the height allow (a label lower than one line still
    // shows that line).
    bool isTextCut() const;

protected:
    // The text, centred vertically in the bounds, its shadow first when it has one.
    void drawContent(Canvas& canvas) const override;

private:
    std::string text_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::rgba(0, 0, 0);
    UITextAlignment textAlignment_ = UITextAlignment::left;
    int numberOfLines_ = 1;
    UILineBreakMode lineBreakMode_ = UILineBreakMode::tailTruncation;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumFontSize_ = 0;
    std::optional<UIColor> shadowColor_;
    Size shadowOffset_{0, -1};
    bool highlighted_ = false;
};

}  // namespace quenta
