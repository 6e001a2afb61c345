#pragma once

#include <string_view>

#include "Platform/UIKit/AffineTransform.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UITextAlignment.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {

class UIImage;

// How a run of text is drawn: the font and colour, and how its lines stand and break.
struct TextStyle {
    UIFont font = UIFont::systemFontOfSize(17);
    UIColor color = UIColor::rgba(0, 0, 0);
    UITextAlignment alignment = UITextAlignment::left;
    UILineBreakMode lineBreakMode = UILineBreakMode::tailTruncation;
};

// What views draw on, in points. Each view draws itself through these calls, so the same tree can
// be drawn by the software context (images without fonts) or by the window's painter (real text).
// save()/restore() bracket the transform and the clip.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    // Applies `transform` before the current one (to what is drawn from now on).
    virtual void concatenate(const AffineTransform& transform) = 0;
    // What is drawn until the matching endTransparencyLayer() is put together first and then laid
    // over the rest at `alpha` as one picture, so its overlapping parts do not show through each
    // other. Layers nest; each is ended before the save() around it is restored.
    virtual void beginTransparencyLayer(double alpha) = 0;
    virtual void endTransparencyLayer() = 0;
    // Narrows the clip to the rectangle with its corners rounded to `radius` points.
    virtual void clipToRoundedRect(Rect rect, double radius) = 0;
    // Whether the rectangle lies wholly outside the clip (as in a repaint of a dirty area), so
    // nothing drawn in it can show and views there may be skipped.
    virtual bool isOutsideClip(Rect) { return false; }
    // Whether the rectangle holds every pixel the clip lets drawing reach, so that an opaque fill
    // of it hides all that was drawn before; false when that cannot be told.
    virtual bool holdsClip(Rect) { return false; }

    virtual void fillRoundedRect(Rect rect, double radius, const UIColor& color) = 0;
    // Fills the rounded rectangle with colours running evenly from `top` at its top edge to
    // `bottom` at its bottom edge.
    virtual void fillRoundedRectWithVerticalGradient(Rect rect, double radius, const UIColor& top, const UIColor& bottom) = 0;
    // A line of `width` drawn inside the edge of the rounded rectangle.
    virtual void strokeRoundedRect(Rect rect, double radius, double width, const UIColor& color) = 0;
    // Draws the image as shown (orientation applied) into `rect`; a stretchable image keeps its caps
    // at their size and stretches the part between them.
    virtual void drawImage(const UIImage& image, Rect rect) = 0;
    // Lays the text out in the box as TextMeasurer does (lines no wider than the box, only whole
    // lines that fit its height, the last one cut as the style says) and draws it from the top.
    virtual void drawText(std::string_view text, const TextStyle& style, Rect rect) = 0;
};

// One line of text in the middle of the box's height, placed across it as the style aligns it:
// the titles of buttons, bars and sheets.
inline void drawTextLine(Canvas& canvas, std::string_view text, const TextStyle& style, Rect box) {
    const double lineHeight = TextMeasurer::current().lineHeight(style.font);
    canvas.drawText(text, style, {{box.minX(), box.minY() + (box.size.height - lineHeight) / 2}, {box.size.width, lineHeight}});
}

}  // namespace quenta
