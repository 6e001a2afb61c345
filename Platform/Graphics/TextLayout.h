#pragma once

#include <memory>
#include <string_view>

#include <QTextLayout>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UITextAlignment.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

class QPainter;

namespace quenta {

// Text shaped with real fonts and broken into lines, in pixels at one scale: the one layout both
// the measurer and the drawing use, so a box sized by the measurer shows the whole text. Lines
// break at newlines and, where too wide, between words (anywhere inside a word longer than a line;
// anywhere at all with characterWrap). Only the whole lines that fit the height are kept (at least
// one); when text is left over, the last line is cut with an ellipsis (head, tail or middle) or,
// for the other modes, simply ends. Lines stand the phone's line height apart (UIFont::lineHeight),
// each drawn centred on its line. Directional embeddings and overrides in the text are laid out as
// isolates (withDirectionsIsolated).
class TextLayout {
public:
    TextLayout(std::string_view text, const UIFont& font, Size constraint, UILineBreakMode mode, double scale);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The widest kept line and the kept lines' height, in points (pixels rounded up, then ÷ scale).
    Size size() const;
    bool isTruncated() const { return truncated_; }
    // The caret before the UTF-16 unit at `index` of the text, on the kept lines: its x and its
    // line's top, in points.
    Point caretPosition(int index) const;
    // Draws the lines with the box's top-left corner at `origin` (pixels), each line placed in the
    // box's width as `alignment` says.
    void draw(QPainter& painter, QPointF origin, double boxWidth, UITextAlignment alignment) const;

private:
    double scale_;
    double lineHeight_;
    double glyphShift_;
    QTextLayout body_;
    int keptLines_ = 0;
    std::unique_ptr<QTextLayout> elidedLastLine_;  // replaces the body's last kept line
    bool truncated_ = false;
};

}  // namespace quenta
