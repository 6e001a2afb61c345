#pragma once

#include <string>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIView.h"

namespace quenta::test {

// A label stand-in for screens built before the real label: one text in one style, drawn from the
// top of its bounds through the canvas and sized by the installed text metric.
class TextBox : public UIView {
public:
    TextBox(Rect frame, std::string text, TextStyle style) : UIView(frame), text_(std::move(text)), style_(style) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        setNeedsDisplay();
    }

    // One line as wide as the text needs.
    Size sizeThatFits(Size size) const override;

protected:
    void drawContent(Canvas& canvas) const override { canvas.drawText(text_, style_, bounds()); }

private:
    std::string text_;
    TextStyle style_;
};

}  // namespace quenta::test
